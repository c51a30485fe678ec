#include "FilingTable.h"

#include "common/Cp1252Literal.h"
#include "data/Schema.h"
#include "data/fb/Attachment.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

namespace rmnra {
namespace {

constexpr long kUniqueKeyViolation = 335544665L; // isc_unique_key_violation
constexpr long kNoDuplicate = 335544349L;        // isc_no_dup (unique index)
constexpr long kNoPrivilege = 335544352L;        // isc_no_priv
constexpr long kNoDdlPrivilege = 335545094L;     // isc_dyn_no_priv: not the owner, no admin

const char* const kTables[] = {"RMNRA_ENTREGA", "RMNRA_ENTREGA_CABECALHO", "RMNRA_ENTREGA_LINHA"};

// The book's columns as the suite's RMNRB2 declares them.
std::string bookColumnsDdl() {
    std::string ddl;
    for (const ColumnDef& c : tableNamed("RMNRB2").columns) {
        ddl += ",\n  " + c.name + " " + c.type;
        if (c.textWidth())
            ddl += " CHARACTER SET NONE";
    }
    return ddl;
}

std::vector<std::string> makeStatements() {
    return {
        "CREATE SEQUENCE RMNRA_ENTREGA_ID",
        // SEQUENCIA numbers the filings of one month; the unique key makes two workstations
        // filing the same month at once collide at the insert, whatever each read before.
        // ANTERIOR_SHA256 links the pharmacy's filings: one successor per filing.
        "CREATE TABLE RMNRA_ENTREGA (\n"
        "  ID BIGINT NOT NULL,\n"
        "  CNPJ VARCHAR(14) CHARACTER SET NONE NOT NULL,\n"
        "  LISTA VARCHAR(2) CHARACTER SET NONE NOT NULL,\n"
        "  MES SMALLINT NOT NULL,\n"
        "  EXERCICIO SMALLINT NOT NULL,\n"
        "  SEQUENCIA INTEGER NOT NULL,\n"
        "  SUBSTITUI BIGINT,\n"
        "  MOTIVO VARCHAR(200) CHARACTER SET NONE,\n"
        "  ENTREGUE_EM DATE NOT NULL,\n"
        "  PROTOCOLO VARCHAR(60) CHARACTER SET NONE NOT NULL,\n"
        "  USUARIO VARCHAR(40) CHARACTER SET NONE NOT NULL,\n"
        "  ESTACAO VARCHAR(40) CHARACTER SET NONE NOT NULL,\n"
        "  REGISTRADO_EM TIMESTAMP NOT NULL,\n"
        "  VERSAO VARCHAR(20) CHARACTER SET NONE NOT NULL,\n"
        "  LINHAS INTEGER NOT NULL,\n"
        "  PDF BLOB SUB_TYPE 0 NOT NULL,\n"
        "  PDF_SHA256 CHAR(64) CHARACTER SET NONE NOT NULL,\n"
        "  LINHAS_SHA256 CHAR(64) CHARACTER SET NONE NOT NULL,\n"
        "  ANTERIOR_SHA256 VARCHAR(64) CHARACTER SET NONE NOT NULL,\n"
        "  SHA256 CHAR(64) CHARACTER SET NONE NOT NULL,\n"
        "  CONSTRAINT RMNRA_ENTREGA_PK PRIMARY KEY (ID),\n"
        "  CONSTRAINT RMNRA_ENTREGA_DO_MES UNIQUE (CNPJ, LISTA, MES, EXERCICIO, SEQUENCIA),\n"
        "  CONSTRAINT RMNRA_ENTREGA_CADEIA UNIQUE (CNPJ, ANTERIOR_SHA256),\n"
        "  CONSTRAINT RMNRA_ENTREGA_SUBSTITUIDA UNIQUE (SUBSTITUI),\n"
        "  CONSTRAINT RMNRA_ENTREGA_ANTERIOR FOREIGN KEY (SUBSTITUI) REFERENCES RMNRA_ENTREGA "
        "(ID),\n"
        "  CONSTRAINT RMNRA_ENTREGA_MOTIVO CHECK ((SEQUENCIA = 1 AND SUBSTITUI IS NULL) OR\n"
        "    (SEQUENCIA > 1 AND SUBSTITUI IS NOT NULL AND TRIM(MOTIVO) <> '')),\n"
        "  CONSTRAINT RMNRA_ENTREGA_PROTOCOLO CHECK (TRIM(PROTOCOLO) <> ''),\n"
        "  CONSTRAINT RMNRA_ENTREGA_LISTA CHECK (LISTA IN ('A', 'B2')),\n"
        "  CONSTRAINT RMNRA_ENTREGA_MES_VALIDO CHECK (MES BETWEEN 1 AND 12)\n"
        ")",
        "CREATE TABLE RMNRA_ENTREGA_CABECALHO (\n"
        "  ENTREGA_ID BIGINT NOT NULL,\n"
        "  ORDEM INTEGER NOT NULL,\n"
        "  CAMPO VARCHAR(31) CHARACTER SET NONE NOT NULL,\n"
        "  VALOR VARCHAR(255) CHARACTER SET NONE,\n"
        "  CONSTRAINT RMNRA_ENTREGA_CABECALHO_PK PRIMARY KEY (ENTREGA_ID, ORDEM),\n"
        "  CONSTRAINT RMNRA_ENTREGA_CABECALHO_FK FOREIGN KEY (ENTREGA_ID)\n"
        "    REFERENCES RMNRA_ENTREGA (ID)\n"
        ")",
        "CREATE TABLE RMNRA_ENTREGA_LINHA (\n"
        "  ENTREGA_ID BIGINT NOT NULL,\n"
        "  ORDEM INTEGER NOT NULL" +
            bookColumnsDdl() +
            ",\n"
            "  CONSTRAINT RMNRA_ENTREGA_LINHA_PK PRIMARY KEY (ENTREGA_ID, ORDEM),\n"
            "  CONSTRAINT RMNRA_ENTREGA_LINHA_FK FOREIGN KEY (ENTREGA_ID)\n"
            "    REFERENCES RMNRA_ENTREGA (ID)\n"
            ")",
        // R08 looks the month's numbers up in the filed books' rows.
        "CREATE INDEX RMNRA_ENTREGA_LINHA_NUMERO ON RMNRA_ENTREGA_LINHA (NUMERONOTIFICACAO)",
        // Every user of the suite files and reads; nobody but the owner may change a filing.
        "GRANT USAGE ON SEQUENCE RMNRA_ENTREGA_ID TO PUBLIC",
        "GRANT SELECT, INSERT, REFERENCES ON RMNRA_ENTREGA TO PUBLIC",
        "GRANT SELECT, INSERT, REFERENCES ON RMNRA_ENTREGA_CABECALHO TO PUBLIC",
        "GRANT SELECT, INSERT, REFERENCES ON RMNRA_ENTREGA_LINHA TO PUBLIC",
    };
}

bool isPrivilegeRefusal(const fb::Error& e) {
    return e.hasCode(kNoDdlPrivilege) || e.hasCode(kNoPrivilege) || e.sqlState() == "28000";
}

bool isUniqueViolation(const fb::Error& e) {
    return e.hasCode(kUniqueKeyViolation) || e.hasCode(kNoDuplicate);
}

const char* const kRecordColumns =
    "ID, CNPJ, LISTA, MES, EXERCICIO, SEQUENCIA, SUBSTITUI, MOTIVO, ENTREGUE_EM, PROTOCOLO, "
    "USUARIO, ESTACAO, REGISTRADO_EM, VERSAO, LINHAS, PDF_SHA256, LINHAS_SHA256, "
    "ANTERIOR_SHA256, SHA256";

FilingRecord recordOf(const fb::Row& r) {
    FilingRecord f;
    f.id = r[0].integer();
    f.cnpj = r[1].textOr();
    f.list = r[2].textOr();
    f.month = int(r[3].integerOr());
    f.year = int(r[4].integerOr());
    f.sequence = int(r[5].integerOr());
    if (!r[6].isNull())
        f.supersedes = r[6].integer();
    f.reason = r[7].textOr();
    f.handedIn = r[8].date();
    f.protocol = r[9].textOr();
    f.user = r[10].textOr();
    f.workstation = r[11].textOr();
    f.recordedAt = r[12].timestamp();
    f.version = r[13].textOr();
    f.rowCount = int(r[14].integerOr());
    f.pdfDigest = r[15].textOr();
    f.rowsDigest = r[16].textOr();
    f.previousDigest = r[17].textOr();
    f.digest = r[18].textOr();
    return f;
}

std::vector<FilingRecord> recordsOf(const std::vector<fb::Row>& rows) {
    std::vector<FilingRecord> records;
    for (const fb::Row& r : rows)
        records.push_back(recordOf(r));
    return records;
}

fb::Value optionalText(const std::string& text) {
    return text.empty() ? fb::Value() : fb::Value(text);
}

} // namespace

const std::vector<std::string>& filingTableStatements() {
    static const std::vector<std::string> statements = makeStatements();
    return statements;
}

std::string filingTablesScript() {
    std::string script =
        "-- The tables of RMNRA's filing record, in the suite's main database.\n"
        "-- The program creates them the first time it records a filing; a technician runs\n"
        "-- this file (isql-fb, as the database owner or SYSDBA) where the program's user may\n"
        "-- not create tables.\n\n";
    for (const std::string& s : filingTableStatements())
        script += s + ";\n\n";
    return script + "COMMIT;\n";
}

FilingTablesNotCreatable::FilingTablesNotCreatable(const std::string& serverMessage)
    : std::runtime_error(
          "O usuário do banco de dados não tem permissão para criar as tabelas do registro de "
          "entregas (RMNRA_ENTREGA). Peça ao técnico que execute o arquivo "_cp1252 +
          std::string(kFilingTablesFile) +
          " (em /usr/share/rmnra) como dono do banco de dados ou SYSDBA.\n"_cp1252 +
          serverMessage) {}

bool filingTablesExist(fb::Transaction& tx) {
    std::vector<fb::Value> names(std::begin(kTables), std::end(kTables));
    const auto rows = tx.query("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN "
                               "(?, ?, ?)",
                               names);
    return rows.at(0).at(0).integerOr() == int64_t(std::size(kTables));
}

bool filingTablesExist(fb::Attachment& main) {
    fb::Transaction tx = main.startTransaction(fb::TransactionOptions::readOnly());
    const bool exist = filingTablesExist(tx);
    tx.commit();
    return exist;
}

void ensureFilingTables(fb::Attachment& main) {
    if (filingTablesExist(main))
        return;
    try {
        // DDL in one transaction: either every table is there afterwards, or none.
        fb::Transaction tx = main.startTransaction();
        for (const std::string& s : filingTableStatements())
            tx.execute(s);
        tx.commit();
    } catch (const fb::Error& e) {
        if (filingTablesExist(main)) // another workstation created them meanwhile
            return;
        if (isPrivilegeRefusal(e))
            throw FilingTablesNotCreatable(e.what());
        throw;
    }
}

int64_t insertFiling(fb::Transaction& tx, const StoredFiling& filing) {
    const FilingRecord& f = filing.record;
    try {
        const fb::Row id =
            tx.prepare("INSERT INTO RMNRA_ENTREGA (ID, CNPJ, LISTA, MES, EXERCICIO, "
                       "SEQUENCIA, SUBSTITUI, MOTIVO, ENTREGUE_EM, PROTOCOLO, USUARIO, "
                       "ESTACAO, REGISTRADO_EM, VERSAO, LINHAS, PDF, PDF_SHA256, "
                       "LINHAS_SHA256, ANTERIOR_SHA256, SHA256) VALUES (NEXT VALUE FOR "
                       "RMNRA_ENTREGA_ID, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?) RETURNING ID")
                .executeReturning({
                    f.cnpj,
                    f.list,
                    f.month,
                    f.year,
                    f.sequence,
                    f.supersedes ? fb::Value(*f.supersedes) : fb::Value(),
                    optionalText(f.reason),
                    f.handedIn,
                    f.protocol,
                    f.user,
                    f.workstation,
                    f.recordedAt,
                    f.version,
                    int64_t(filing.rows.size()),
                    fb::BlobBytes{filing.pdf},
                    f.pdfDigest,
                    f.rowsDigest,
                    f.previousDigest,
                    f.digest,
                });
        const int64_t filingId = id.at(0).integer();
        fb::Statement header =
            tx.prepare("INSERT INTO RMNRA_ENTREGA_CABECALHO (ENTREGA_ID, ORDEM, CAMPO, VALOR) "
                       "VALUES (?, ?, ?, ?)");
        for (size_t i = 0; i < filing.header.size(); ++i)
            header.execute(
                {filingId, int64_t(i + 1), filing.header[i].first, filing.header[i].second});
        std::string placeholders = "?, ?";
        for (size_t i = 0; i < kBookFields.size(); ++i)
            placeholders += ", ?";
        fb::Statement row = tx.prepare("INSERT INTO RMNRA_ENTREGA_LINHA (ENTREGA_ID, ORDEM, " +
                                       bookColumnList() + ") VALUES (" + placeholders + ")");
        for (size_t i = 0; i < filing.rows.size(); ++i) {
            const BookRow r = cutToColumns(filing.rows[i]);
            std::vector<fb::Value> values{filingId, int64_t(i + 1)};
            for (const BookField& field : kBookFields)
                values.push_back(field.text ? fb::Value(r.*field.text)
                                 : r.DATA   ? fb::Value(*r.DATA)
                                            : fb::Value());
            row.execute(values);
        }
        return filingId;
    } catch (const fb::Error& e) {
        if (isUniqueViolation(e))
            throw FilingCollision(e.what());
        throw;
    }
}

std::vector<FilingRecord> listFilings(fb::Transaction& tx, const std::string& cnpj,
                                      const std::string& list) {
    if (!filingTablesExist(tx))
        return {};
    const std::string sql = std::string("SELECT ") + kRecordColumns +
                            " FROM RMNRA_ENTREGA WHERE CNPJ = ?" +
                            (list.empty() ? "" : " AND LISTA = ?") + " ORDER BY ID";
    std::vector<fb::Value> params{cnpj};
    if (!list.empty())
        params.push_back(list);
    return recordsOf(tx.query(sql, params));
}

std::optional<StoredFiling> readFiling(fb::Transaction& tx, int64_t id) {
    if (!filingTablesExist(tx))
        return std::nullopt;
    fb::Statement select = tx.prepare(std::string("SELECT ") + kRecordColumns +
                                      ", PDF FROM RMNRA_ENTREGA WHERE ID = ?");
    select.setReadsBlobs(true);
    const auto found = select.fetchAll({id});
    if (found.empty())
        return std::nullopt;
    StoredFiling filing;
    filing.record = recordOf(found[0]);
    filing.pdf = found[0].back().blobBytes().bytes;
    for (const fb::Row& r : tx.query("SELECT CAMPO, VALOR FROM RMNRA_ENTREGA_CABECALHO WHERE "
                                     "ENTREGA_ID = ? ORDER BY ORDEM",
                                     {id}))
        filing.header.emplace_back(r[0].textOr(), r[1].textOr());
    for (const fb::Row& r : tx.query("SELECT " + bookColumnList() +
                                         " FROM RMNRA_ENTREGA_LINHA WHERE ENTREGA_ID = ? ORDER "
                                         "BY ORDEM",
                                     {id})) {
        BookRow b;
        for (size_t i = 0; i < kBookFields.size(); ++i) {
            if (kBookFields[i].text)
                b.*kBookFields[i].text = r[i].textOr();
            else if (r[i].isDate())
                b.DATA = r[i].date();
        }
        filing.rows.push_back(std::move(b));
    }
    return filing;
}

std::optional<FilingRecord> currentFiling(fb::Transaction& tx, const std::string& cnpj,
                                          const std::string& list, int month, int year) {
    if (!filingTablesExist(tx))
        return std::nullopt;
    const auto rows = tx.query(std::string("SELECT FIRST 1 ") + kRecordColumns +
                                   " FROM RMNRA_ENTREGA WHERE CNPJ = ? AND LISTA = ? AND MES = ? "
                                   "AND EXERCICIO = ? ORDER BY SEQUENCIA DESC",
                               {cnpj, list, month, year});
    if (rows.empty())
        return std::nullopt;
    return recordOf(rows[0]);
}

std::optional<FilingRecord> lastFiling(fb::Transaction& tx, const std::string& cnpj) {
    if (!filingTablesExist(tx))
        return std::nullopt;
    const auto rows = tx.query(std::string("SELECT FIRST 1 ") + kRecordColumns +
                                   " FROM RMNRA_ENTREGA WHERE CNPJ = ? ORDER BY ID DESC",
                               {cnpj});
    if (rows.empty())
        return std::nullopt;
    return recordOf(rows[0]);
}

} // namespace rmnra
