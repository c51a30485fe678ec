#include "RecordFiling.h"

#include "CanonicalForm.h"
#include "FilingTexts.h"
#include "Sha256.h"
#include "common/Cp1252Literal.h"
#include "common/Text.h"
#include "data/fb/Attachment.h"
#include "data/fb/Transaction.h"

namespace rmnra {
namespace {

// How often a filing that lost the chain to another month's filing is tried again.
constexpr int kChainAttempts = 5;

constexpr size_t kProtocolWidth = 60;
constexpr size_t kReasonWidth = 200;
constexpr size_t kNameWidth = 40;
constexpr size_t kVersionWidth = 20;

bool isBlank(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string listText(const std::string& list) {
    return " (lista " + list + ")";
}

void checkRequest(const FilingRequest& r) {
    if (isBlank(r.protocol))
        throw FilingRefused("Informe o número do protocolo da entrega.");
    if (r.protocol.size() > kProtocolWidth)
        throw FilingRefused("O protocolo tem mais de " + std::to_string(kProtocolWidth) +
                            " caracteres.");
    if (r.reason.size() > kReasonWidth)
        throw FilingRefused("O motivo tem mais de " + std::to_string(kReasonWidth) +
                            " caracteres.");
    if (r.list != "A" && r.list != "B2")
        throw FilingRefused("Lista desconhecida: " + r.list + ".");
    if (r.month < 1 || r.month > 12 || !r.handedIn.isValid())
        throw FilingRefused("Mês ou data de entrega inválidos."_cp1252);
}

std::string alreadyFiled(const FilingRequest& r, const FilingRecord& current) {
    return "O livro de " + filedMonthName(r.month, r.year) + listText(r.list) +
           " já foi entregue em "_cp1252 + comparisonDate(current.handedIn) + ", protocolo " +
           current.protocol + ". Para registrar a entrega de novo, informe o motivo.";
}

} // namespace

FilingHeader filingHeaderOf(const RegistrationFields& registration) {
    FilingHeader header;
    for (const RegistrationField& f : kRegistrationFields)
        header.emplace_back(f.name, registration.*f.member);
    return header;
}

FilingRecord recordFilingIn(fb::Transaction& tx, const FilingRequest& request) {
    checkRequest(request);
    StoredFiling filing;
    FilingRecord& r = filing.record;
    r.cnpj = request.cnpj;
    r.list = request.list;
    r.month = request.month;
    r.year = request.year;
    r.handedIn = request.handedIn;
    r.protocol = request.protocol;
    r.user = cutTo(request.user, kNameWidth);
    r.workstation = cutTo(request.workstation, kNameWidth);
    r.version = cutTo(request.version, kVersionWidth);
    r.recordedAt = request.recordedAt;
    r.recordedAt.time.fraction = 0;
    if (auto current = currentFiling(tx, r.cnpj, r.list, r.month, r.year)) {
        if (isBlank(request.reason))
            throw FilingRefused(alreadyFiled(request, *current));
        r.sequence = current->sequence + 1;
        r.supersedes = current->id;
        r.reason = request.reason;
    }
    const auto last = lastFiling(tx, r.cnpj);
    r.previousDigest = last ? last->digest : std::string();
    filing.rows = request.rows;
    r.rowCount = int(filing.rows.size());
    r.rowsDigest = rowsDigest(filing.rows);
    filing.pdf = request.pdf;
    r.pdfDigest = sha256Hex(filing.pdf);
    filing.header = request.header;
    r.digest = filingDigest(r, filing.header);
    r.id = insertFiling(tx, filing);
    return r;
}

FilingRecord recordFiling(fb::Attachment& main, const FilingRequest& request,
                          const std::function<void(fb::Transaction&)>& alsoInTransaction) {
    return recordFilingOf(main, request, [&](fb::Transaction& tx, FilingRequest&) {
        if (alsoInTransaction)
            alsoInTransaction(tx);
    });
}

void refuseBeforePreparing(fb::Attachment& main, const FilingRequest& request) {
    checkRequest(request);
    fb::Transaction read = main.startTransaction(fb::TransactionOptions::readOnly());
    const auto current =
        currentFiling(read, request.cnpj, request.list, request.month, request.year);
    read.commit();
    if (current && isBlank(request.reason))
        throw FilingRefused(alreadyFiled(request, *current));
}

FilingRecord
recordFilingOf(fb::Attachment& main, const FilingRequest& request,
               const std::function<void(fb::Transaction&, FilingRequest&)>& completeInTransaction) {
    ensureFilingTables(main);
    for (int attempt = 1;; ++attempt) {
        std::optional<FilingRecord> before;
        {
            fb::Transaction read = main.startTransaction(fb::TransactionOptions::readOnly());
            before = currentFiling(read, request.cnpj, request.list, request.month, request.year);
            read.commit();
        }
        try {
            fb::Transaction tx = main.startTransaction();
            FilingRequest complete = request;
            if (completeInTransaction)
                completeInTransaction(tx, complete);
            FilingRecord stored = recordFilingIn(tx, complete);
            tx.commit();
            return stored;
        } catch (const FilingCollision&) {
            fb::Transaction read = main.startTransaction(fb::TransactionOptions::readOnly());
            const auto now =
                currentFiling(read, request.cnpj, request.list, request.month, request.year);
            read.commit();
            const bool sameMonth = now && (!before || now->id != before->id);
            if (sameMonth)
                throw FilingRefused("Outra estação registrou a entrega do livro de "_cp1252 +
                                    filedMonthName(request.month, request.year) +
                                    listText(request.list) + " ao mesmo tempo (protocolo " +
                                    now->protocol + ", por " + now->user +
                                    "); esta entrega não foi registrada."_cp1252);
            if (attempt >= kChainAttempts)
                throw FilingRefused("Outras entregas foram registradas ao mesmo tempo; tente "
                                    "de novo. Esta entrega não foi registrada."_cp1252);
        }
    }
}

} // namespace rmnra
