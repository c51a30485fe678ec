#include "SngpcReader.h"

#include "SngpcValues.h"
#include "common/Cp1252Literal.h"
#include "common/Text.h"

#include <fstream>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>
#include <memory>
#include <mutex>

namespace rmnra {
namespace {

using Reason = SngpcFileRefused::Reason;

constexpr const char* kNamespace = "urn:sngpc-schema";
constexpr const char* kRoot = "mensagemSNGPC";
constexpr const char* kCompounded = "corpo/insumos/saidaInsumoVendaAoConsumidor";
constexpr const char* kReadyMade = "corpo/medicamentos/saidaMedicamentoVendaAoConsumidor";

// No network, no DTD loaded or validated, no entity substituted (no XML_PARSE_NOENT, no
// XML_PARSE_DTDLOAD): an SNGPC file needs none of them, and each is a way out of the file.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

std::string text(const char* utf8) {
    return sngpc::cp1252Lossy(utf8);
}

std::string str(const xmlChar* s) {
    return s ? reinterpret_cast<const char*>(s) : "";
}

std::string digitsOf(const std::string& s) {
    std::string d;
    for (char c : s)
        if (c >= '0' && c <= '9')
            d += c;
    return d;
}

// The first error libxml2 reported, kept for the message when reading stops.
struct FirstError {
    bool set = false;
    int code = 0;
    int line = 0;
    std::string entity; // the name of an undeclared entity, when that was the error
};

void keepFirstError(void* arg, xmlErrorPtr error) {
    auto* first = static_cast<FirstError*>(arg);
    if (first->set || !error || error->level < XML_ERR_ERROR)
        return;
    first->set = true;
    first->code = error->code;
    first->line = error->line;
    if (error->str1)
        first->entity = error->str1;
}

bool entityError(int code) {
    switch (code) {
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_WAR_UNDECLARED_ENTITY:
    case XML_ERR_UNPARSED_ENTITY:
    case XML_ERR_ENTITY_LOOP:
    case XML_ERR_ENTITY_BOUNDARY:
    case XML_ERR_EXT_ENTITY_STANDALONE:
    case XML_ERR_ENTITY_IS_EXTERNAL:
    case XML_ERR_ENTITY_IS_PARAMETER:
    case XML_ERR_ENTITYREF_NO_NAME:
    case XML_ERR_ENTITYREF_SEMICOL_MISSING:
        return true;
    default:
        return false;
    }
}

struct ReaderDeleter {
    void operator()(xmlTextReader* r) const { xmlFreeTextReader(r); }
};
using ReaderPtr = std::unique_ptr<xmlTextReader, ReaderDeleter>;

// Walks the document once, keeping the path of the SNGPC elements below the root and the
// text of the element being read; a sale is built while its element is open.
class DocumentWalk {
public:
    DocumentWalk(std::string name, std::string cnpj)
        : cnpj_(digitsOf(cnpj)), displayName_(std::move(name)) {
        file_.name = displayName_;
    }

    SngpcFile run(xmlTextReader* reader) {
        xmlTextReaderSetStructuredErrorHandler(reader, keepFirstError, &error_);
        int status;
        while ((status = xmlTextReaderRead(reader)) == 1)
            node(reader);
        if (status < 0 || error_.set)
            refuseBroken();
        if (!rootSeen_)
            refuse(Reason::NotSngpc, "não tem o elemento " + std::string(kRoot) + ".");
        if (!headerChecked_)
            checkPharmacy();
        return std::move(file_);
    }

private:
    [[noreturn]] void refuse(Reason reason, const std::string& why) const {
        throw SngpcFileRefused(reason,
                               "O arquivo "_cp1252 + displayName_ + " " + text(why.c_str()));
    }

    [[noreturn]] void refuseBroken() const {
        const std::string where =
            error_.line > 0 ? " (linha " + std::to_string(error_.line) + ")" : "";
        if (entityError(error_.code))
            refuse(Reason::DtdOrEntity,
                   "usa uma entidade" +
                       (error_.entity.empty() ? "" : " (&" + error_.entity + ";)") + where +
                       ": os arquivos do SNGPC não usam entidades, e elas não são resolvidas.");
        refuse(Reason::NotXml, "não é um XML válido" + where + ".");
    }

    void node(xmlTextReader* reader) {
        switch (xmlTextReaderNodeType(reader)) {
        case XML_READER_TYPE_DOCUMENT_TYPE:
            refuse(Reason::DtdOrEntity,
                   "declara um DTD (<!DOCTYPE>): os arquivos do SNGPC não usam DTD nem entidades, "
                   "e o arquivo não é lido com eles.");
        case XML_READER_TYPE_ENTITY_REFERENCE:
        case XML_READER_TYPE_ENTITY:
            refuse(Reason::DtdOrEntity,
                   "usa a entidade &" + str(xmlTextReaderConstName(reader)) +
                       ";: os arquivos do SNGPC não usam entidades, e elas não são resolvidas.");
        case XML_READER_TYPE_ELEMENT: {
            const bool empty = xmlTextReaderIsEmptyElement(reader) == 1;
            open(reader);
            if (empty)
                close();
            break;
        }
        case XML_READER_TYPE_END_ELEMENT:
            close();
            break;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
            text_ += str(xmlTextReaderConstValue(reader));
            break;
        default:
            break;
        }
    }

    void open(xmlTextReader* reader) {
        const std::string local = str(xmlTextReaderConstLocalName(reader));
        const std::string ns = str(xmlTextReaderConstNamespaceUri(reader));
        if (!rootSeen_) {
            if (local != kRoot || ns != kNamespace)
                refuse(Reason::NotSngpc,
                       "não é uma movimentação do SNGPC: o elemento raiz é " +
                           (local.empty() ? std::string("?") : local) +
                           (ns.empty() ? " sem espaço de nomes" : " no espaço de nomes " + ns) +
                           ", e não " + kRoot + " em " + kNamespace + ".");
            rootSeen_ = true;
            return;
        }
        lengths_.push_back(path_.size());
        // An element of another namespace is no SNGPC element: it and all below it are
        // passed over under a name no path matches.
        const std::string part = ns == kNamespace ? local : "?";
        path_ += path_.empty() ? part : "/" + part;
        text_.clear();
        line_ = xmlTextReaderGetParserLineNumber(reader);
        opened();
    }

    void close() {
        if (lengths_.empty())
            return; // the root
        // A value is one line: it goes into findings printed one per line.
        std::string value = trimmed(text(text_.c_str()), sngpc::kBlanks);
        for (char& ch : value)
            if (ch == '\n' || ch == '\r' || ch == '\t')
                ch = ' ';
        closed(value);
        text_.clear();
        path_.resize(lengths_.back());
        lengths_.pop_back();
    }

    // After a header (or at the end of a file without one) the CNPJ is known: a file of
    // another pharmacy is refused before its sales are read.
    void checkPharmacy() {
        headerChecked_ = true;
        const std::string issuer = digitsOf(file_.cnpj);
        if (file_.cnpj.empty())
            refuse(Reason::OtherPharmacy, "não informa o CNPJ do emissor (cnpjEmissor).");
        if (issuer != cnpj_)
            refuse(Reason::OtherPharmacy, "é da empresa de CNPJ " + formatCnpj(issuer) +
                                              ", e não da farmácia (CNPJ " + formatCnpj(cnpj_) +
                                              ").");
    }

    static bool under(const std::string& path, const char* prefix, std::string& rest) {
        const std::string p = std::string(prefix) + "/";
        if (path.compare(0, p.size(), p) != 0)
            return false;
        rest = path.substr(p.size());
        return true;
    }

    void opened() {
        if (path_ == kCompounded || path_ == kReadyMade) {
            sale_ = SngpcSale{};
            sale_->compounded = path_ == kCompounded;
            sale_->line = line_;
        } else if (sale_ &&
                   path_ == std::string(kCompounded) + "/substanciaInsumoVendaAoConsumidor") {
            sale_->substances.emplace_back();
        } else if (sale_ && path_ == std::string(kReadyMade) + "/medicamentoVenda") {
            sale_->medicines.emplace_back();
        } else if (path_ == "corpo" && !headerChecked_) {
            checkPharmacy();
        }
    }

    static SngpcDate date(const std::string& t) { return {t, sngpc::dateOf(t)}; }
    static SngpcNumber number(const std::string& t) { return {t, sngpc::decimalOf(t)}; }

    void closed(const std::string& value) {
        if (path_ == "cabecalho/cnpjEmissor")
            file_.cnpj = value;
        else if (path_ == "cabecalho/dataInicio")
            file_.periodStart = date(value);
        else if (path_ == "cabecalho/dataFim")
            file_.periodEnd = date(value);
        else if (path_ == "cabecalho")
            checkPharmacy();
        else if (sale_ && (path_ == kCompounded || path_ == kReadyMade)) {
            file_.sales.push_back(std::move(*sale_));
            sale_.reset();
        } else if (std::string rest; sale_ && under(path_, kCompounded, rest))
            compoundedField(rest, value);
        else if (sale_ && under(path_, kReadyMade, rest))
            readyMadeField(rest, value);
    }

    void prescriberField(const std::string& field, const std::string& value) {
        SngpcPrescriber& p = sale_->prescriber;
        if (field == "nomePrescritor")
            p.name = value;
        else if (field == "numeroRegistroProfissional")
            p.registration = value;
        else if (field == "conselhoProfissional")
            p.council = value;
        else if (field == "UFConselho")
            p.state = value;
    }

    void compoundedField(const std::string& f, const std::string& value) {
        std::string rest;
        if (f == "tipoReceituarioInsumo")
            sale_->prescriptionType = number(value);
        else if (f == "numeroNotificacaoInsumo")
            sale_->notification = value;
        else if (f == "dataPrescricaoInsumo")
            sale_->prescriptionDate = date(value);
        else if (f == "dataVendaInsumo")
            sale_->saleDate = date(value);
        else if (under(f, "prescritorInsumo", rest))
            prescriberField(rest, value);
        else if (under(f, "substanciaInsumoVendaAoConsumidor", rest) &&
                 !sale_->substances.empty()) {
            SngpcSubstance& s = sale_->substances.back();
            if (rest == "insumoVendaAoConsumidor/codigoInsumo")
                s.dcbCode = value;
            else if (rest == "quantidadeDeInsumoPorUnidadeFarmacotecnica")
                s.dosePerUnit = number(value);
            else if (rest == "unidadeDeMedidaDoInsumo")
                s.doseUnit = number(value);
            else if (rest == "unidadeFarmacotecnica")
                s.unitForm = number(value);
            else if (rest == "quantidadeDeUnidadesFarmacotecnicas")
                s.unitCount = number(value);
        }
    }

    void readyMadeField(const std::string& f, const std::string& value) {
        std::string rest;
        if (f == "tipoReceituarioMedicamento")
            sale_->prescriptionType = number(value);
        else if (f == "numeroNotificacaoMedicamento")
            sale_->notification = value;
        else if (f == "dataPrescricaoMedicamento")
            sale_->prescriptionDate = date(value);
        else if (f == "dataVendaMedicamento")
            sale_->saleDate = date(value);
        else if (under(f, "prescritorMedicamento", rest))
            prescriberField(rest, value);
        else if (under(f, "medicamentoVenda", rest) && !sale_->medicines.empty()) {
            SngpcMedicine& m = sale_->medicines.back();
            if (rest == "registroMSMedicamento")
                m.registration = value;
            else if (rest == "quantidadeMedicamento")
                m.quantity = number(value);
        }
    }

    std::string cnpj_;
    std::string displayName_;
    SngpcFile file_;
    FirstError error_;
    bool rootSeen_ = false;
    bool headerChecked_ = false;
    std::string path_;            // "corpo/insumos/...", below the root
    std::vector<size_t> lengths_; // path_'s length before each open element
    std::string text_;            // UTF-8 text of the element being read
    long line_ = 0;
    std::optional<SngpcSale> sale_;
};

void initialiseLibxml() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

std::string tooLargeMessage(const std::string& name, std::uintmax_t size) {
    return "O arquivo "_cp1252 + name + " tem " + std::to_string(size) +
           " bytes, mais que o limite de "_cp1252 +
           std::to_string(kMaxSngpcFileBytes / (1024 * 1024)) +
           " MB para os arquivos de um mês do SNGPC."_cp1252;
}

// libxml2 pulls the file through readChunk, so no code of libxml2 opens a file or a URL; a
// file that grows past the limit while it is read stops being read.
struct FileSource {
    std::ifstream in;
    std::size_t total = 0;
};

int readChunk(void* context, char* buffer, int length) {
    auto* source = static_cast<FileSource*>(context);
    source->in.read(buffer, length);
    if (source->in.bad())
        return -1;
    source->total += static_cast<std::size_t>(source->in.gcount());
    if (source->total > kMaxSngpcFileBytes)
        return -1;
    return static_cast<int>(source->in.gcount());
}

int closeNothing(void*) {
    return 0;
}

} // namespace

SngpcFile readSngpcBytes(const std::string& bytes, const std::string& name,
                         const std::string& pharmacyCnpj) {
    if (bytes.size() > kMaxSngpcFileBytes)
        throw SngpcFileRefused(Reason::TooLarge, tooLargeMessage(name, bytes.size()));
    initialiseLibxml();
    ReaderPtr reader(xmlReaderForMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                        nullptr, kParseOptions));
    if (!reader)
        throw SngpcFileRefused(Reason::NotXml,
                               "O arquivo "_cp1252 + name + " não é um XML válido."_cp1252);
    return DocumentWalk(name, pharmacyCnpj).run(reader.get());
}

SngpcFile readSngpcFile(const std::filesystem::path& path, const std::string& pharmacyCnpj,
                        const std::string& givenName) {
    const std::string name =
        givenName.empty() ? sngpc::cp1252Lossy(path.filename().string()) : givenName;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    FileSource source{std::ifstream(path, std::ios::binary)};
    if (ec || !source.in)
        throw SngpcFileRefused(Reason::CannotOpen,
                               "Não foi possível abrir o arquivo "_cp1252 + name + ".");
    if (size > kMaxSngpcFileBytes)
        throw SngpcFileRefused(Reason::TooLarge, tooLargeMessage(name, size));
    initialiseLibxml();
    ReaderPtr reader(
        xmlReaderForIO(readChunk, closeNothing, &source, nullptr, nullptr, kParseOptions));
    if (!reader)
        throw SngpcFileRefused(Reason::NotXml,
                               "O arquivo "_cp1252 + name + " não é um XML válido."_cp1252);
    return DocumentWalk(name, pharmacyCnpj).run(reader.get());
}

} // namespace rmnra
