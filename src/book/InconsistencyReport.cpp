#include "InconsistencyReport.h"

#include "common/Cp1252Literal.h"
#include "common/SuiteFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace rmnra {
namespace {

// Reads a whole decimal integer (optional sign); the text unchanged when it is no number.
std::string asInteger(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (i == text.size() || text.size() - i > 18)
        return text;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return text;
        value = value * 10 + (text[i] - '0');
    }
    return std::to_string(negative ? -value : value);
}

} // namespace

InconsistencyReport::InconsistencyReport(Date today) : today_(today) {
    lines_ = {"RELATÓRIO DE ERROS DE CONSISTÊNCIA"_cp1252, std::string(34, '='), "  "};
}

std::string InconsistencyReport::problemLine(const BookRow& row, const std::string& label,
                                             const std::string& remainder) {
    return rowKey(row) + " \"" + label + "\" " + remainder;
}

std::string InconsistencyReport::rowKey(const BookRow& row) {
    return row.ESTACAO + "." + asInteger(row.NPEDIDO) + "." + asInteger(row.NFORMULA);
}

void InconsistencyReport::add(const BookRow& row, const char* label, const char* remainder) {
    lines_.push_back(problemLine(row, label, remainder));
    ++errors_;
}

void InconsistencyReport::addProblem(const std::string& line) {
    lines_.push_back(line);
    ++errors_;
}

int InconsistencyReport::check(const BookRow& row) {
    const int before = errors_;
    if (row.DCB.empty())
        add(row, "DCB", "não encontrado"_cp1252);
    if (row.DESCRICAO.empty())
        add(row, "Descrição"_cp1252, "não encontrada"_cp1252);
    if (row.MEDICAMENTO.empty())
        add(row, "Medicamento", "não encontrado"_cp1252);
    if (row.APRESENTACAO.empty())
        add(row, "Apresentação"_cp1252, "não encontrada"_cp1252);
    if (row.NUMERONOTIFICACAO.empty())
        add(row, "Nº Notificação"_cp1252, "não encontrado"_cp1252);
    if (row.DATA && *row.DATA > today_)
        add(row, "Data Prescrição"_cp1252, "maior que a data atual.");
    if (!row.DATA)
        add(row, "Data Prescrição"_cp1252, "não informada."_cp1252);
    if (row.MEDICO.empty())
        add(row, "Médico"_cp1252, "não encontrado"_cp1252);
    if (row.CRM.empty())
        add(row, "CRM", "não encontrado"_cp1252);
    if (!row.QDE_PRESCRICAO.empty() && row.QDE_PRESCRICAO[0] == '0')
        add(row, "Qde. Prescrita", "não encontrada"_cp1252);
    if (!row.QDE_DISPENSADA.empty() && row.QDE_DISPENSADA[0] == '0')
        add(row, "Qde. Dispensada", "não encontrada"_cp1252);
    return errors_ - before;
}

std::string consistencyReportPath(const BookKind& kind) {
    return suiteFolder() + kind.consistencyFile;
}

void writeReportFile(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\r\n";
    // Written whole beside the file and then renamed over it: a full disk leaves the earlier
    // report as it was instead of a cut one that reads as complete. The temporary name is the
    // process's own, as every user of the workstation writes the same report at once.
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close(); // the buffered bytes reach the disk here, and may not fit
    }
    std::error_code renameError;
    if (out)
        std::filesystem::rename(temporary, path, renameError);
    if (!out || renameError) {
        const int error = renameError ? renameError.value() : errno;
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        // Every user of the workstation writes the report into the suite folder.
        const std::string hint =
            error == EACCES || error == EPERM
                ? ". O usuário precisa poder gravar na pasta da suíte (no pacote, a pasta "
                  "/var/lib/orvantis é do grupo users: adduser NOME users)."_cp1252
                : "";
        throw std::runtime_error("Não foi possível gravar o arquivo \""_cp1252 + path +
                                 "\": " + std::strerror(error) + hint);
    }
}

std::vector<std::string> readReportFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("Não foi possível ler o arquivo \""_cp1252 + path +
                                 "\": " + std::strerror(errno));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace rmnra
