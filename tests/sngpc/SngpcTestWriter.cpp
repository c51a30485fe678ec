#include "SngpcTestWriter.h"

#include "common/Cp1252.h"

namespace rmnra::sngpctest {
namespace {

// Windows-1252 text as ISO-8859-1 character data.
std::string latin1(const std::string& cp1252) {
    std::string out;
    for (char c : cp1252) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (byte >= 0x80 && byte <= 0x9F)
            out += "&#" + std::to_string(static_cast<unsigned>(cp1252CodePoint(byte))) + ";";
        else
            out += c;
    }
    return out;
}

class Xml {
public:
    void open(const std::string& name) {
        indent();
        out_ += "<" + name + ">\n";
        ++depth_;
    }
    void close(const std::string& name) {
        --depth_;
        indent();
        out_ += "</" + name + ">\n";
    }
    void leaf(const std::string& name, const std::string& value) {
        indent();
        out_ += "<" + name + ">" + latin1(value) + "</" + name + ">\n";
    }
    void raw(const std::string& text) { out_ += text; }
    std::string text() const { return out_; }

private:
    void indent() { out_ += std::string(2 * static_cast<size_t>(depth_), ' '); }
    std::string out_;
    int depth_ = 0;
};

void prescriber(Xml& x, const std::string& tag, const WrittenSale& s) {
    x.open(tag);
    x.leaf("nomePrescritor", s.prescriberName);
    x.leaf("numeroRegistroProfissional", s.registration);
    x.leaf("conselhoProfissional", s.council);
    x.leaf("UFConselho", s.state);
    x.close(tag);
}

void buyer(Xml& x, const std::string& tag) {
    x.open(tag);
    x.leaf("nomeComprador", "Comprador de Teste");
    x.leaf("tipoDocumento", "2");
    x.leaf("numeroDocumento", "4455667");
    x.leaf("orgaoExpedidor", "SSP");
    x.leaf("UFEmissaoDocumento", "SP");
    x.close(tag);
}

void compounded(Xml& x, const WrittenSale& s) {
    x.open("saidaInsumoVendaAoConsumidor");
    x.leaf("tipoReceituarioInsumo", s.type);
    x.leaf("numeroNotificacaoInsumo", s.number);
    x.leaf("dataPrescricaoInsumo", s.prescriptionDate);
    prescriber(x, "prescritorInsumo", s);
    x.leaf("usoInsumo", "1");
    buyer(x, "compradorInsumo");
    for (const WrittenSubstance& sub : s.substances) {
        x.open("substanciaInsumoVendaAoConsumidor");
        x.leaf("usoProlongado", "N");
        x.open("insumoVendaAoConsumidor");
        x.leaf("codigoInsumo", sub.code);
        x.leaf("numeroLoteInsumo", "LT-01");
        x.leaf("insumoCNPJFornecedor", "99888777000166");
        x.close("insumoVendaAoConsumidor");
        x.leaf("quantidadeDeInsumoPorUnidadeFarmacotecnica", sub.dose);
        x.leaf("unidadeDeMedidaDoInsumo", sub.doseUnit);
        x.leaf("unidadeFarmacotecnica", sub.form);
        x.leaf("quantidadeDeUnidadesFarmacotecnicas", sub.count);
        x.close("substanciaInsumoVendaAoConsumidor");
    }
    x.leaf("dataVendaInsumo", s.saleDate);
    x.close("saidaInsumoVendaAoConsumidor");
}

void readyMade(Xml& x, const WrittenSale& s) {
    x.open("saidaMedicamentoVendaAoConsumidor");
    x.leaf("tipoReceituarioMedicamento", s.type);
    x.leaf("numeroNotificacaoMedicamento", s.number);
    x.leaf("dataPrescricaoMedicamento", s.prescriptionDate);
    prescriber(x, "prescritorMedicamento", s);
    x.leaf("usoMedicamento", "1");
    buyer(x, "compradorMedicamento");
    for (const WrittenMedicine& m : s.medicines) {
        x.open("medicamentoVenda");
        x.leaf("usoProlongado", "N");
        x.leaf("registroMSMedicamento", m.registration);
        x.leaf("numeroLoteMedicamento", "A-77");
        x.leaf("quantidadeMedicamento", m.quantity);
        x.leaf("unidadeMedidaMedicamento", "1");
        x.close("medicamentoVenda");
    }
    x.leaf("dataVendaMedicamento", s.saleDate);
    x.close("saidaMedicamentoVendaAoConsumidor");
}

} // namespace

std::string sngpcXml(const WrittenFile& file) {
    Xml x;
    x.raw("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
          "<mensagemSNGPC xmlns=\"urn:sngpc-schema\">\n");
    x.open("cabecalho");
    x.leaf("cnpjEmissor", file.cnpj);
    x.leaf("cpfTransmissor", "12345678909");
    x.leaf("dataInicio", file.start);
    x.leaf("dataFim", file.end);
    x.close("cabecalho");
    x.open("corpo");
    x.open("medicamentos");
    for (const WrittenSale& s : file.sales)
        if (!s.compounded)
            readyMade(x, s);
    x.close("medicamentos");
    x.open("insumos");
    // An entry of stock, which the check passes over.
    x.open("entradaInsumos");
    x.open("notaFiscalEntradaInsumo");
    x.leaf("numeroNotaFiscal", "123");
    x.leaf("tipoOperacaoNotaFiscal", "1");
    x.leaf("dataNotaFiscal", file.start);
    x.leaf("cnpjOrigem", "99888777000166");
    x.leaf("cnpjDestino", file.cnpj);
    x.close("notaFiscalEntradaInsumo");
    x.leaf("dataRecebimentoInsumo", file.start);
    x.close("entradaInsumos");
    for (const WrittenSale& s : file.sales)
        if (s.compounded)
            compounded(x, s);
    x.close("insumos");
    x.close("corpo");
    x.raw("</mensagemSNGPC>\n");
    return x.text();
}

} // namespace rmnra::sngpctest
