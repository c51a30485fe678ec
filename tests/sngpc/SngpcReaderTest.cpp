// The SNGPC reader over hand-written files: what it reads, what it keeps as unreadable
// text, and each file it refuses.

#include "sngpc/SngpcReader.h"

#include "common/Cp1252Literal.h"
#include "support/TempDir.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace rmnra {
namespace {

const std::string kCnpj = "11222333000181";

std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(RMNRA_SOURCE_DIR) / "tests/sngpc/files" / name;
}

TEST(SngpcReader, ReadsHeaderAndBothKindsOfSale) {
    const SngpcFile f = readSngpcFile(fixture("exact.xml"), "11.222.333/0001-81");
    EXPECT_EQ(f.name, "exact.xml");
    EXPECT_EQ(f.cnpj, kCnpj);
    EXPECT_EQ(f.periodStart.value, (Date{2026, 10, 1}));
    EXPECT_EQ(f.periodEnd.value, (Date{2026, 10, 31}));
    ASSERT_EQ(f.sales.size(), 2u);

    // Ready-made sales come first in the file (medicamentos before insumos).
    const SngpcSale& ready = f.sales[0];
    EXPECT_FALSE(ready.compounded);
    EXPECT_EQ(ready.notification, "SP0000002");
    ASSERT_EQ(ready.medicines.size(), 1u);
    EXPECT_EQ(ready.medicines[0].registration, "1234567890123");
    EXPECT_EQ(ready.medicines[0].quantity.value, 2.0);
    EXPECT_EQ(ready.saleDate.value, (Date{2026, 10, 6}));

    const SngpcSale& compounded = f.sales[1];
    EXPECT_TRUE(compounded.compounded);
    EXPECT_EQ(compounded.prescriptionType.value, 4.0);
    EXPECT_EQ(compounded.notification, "SP0000001");
    EXPECT_EQ(compounded.prescriptionDate.value, (Date{2026, 10, 1}));
    EXPECT_EQ(compounded.saleDate.value, (Date{2026, 10, 5}));
    EXPECT_EQ(compounded.prescriber.name, "José Araújo"_cp1252); // ISO-8859-1 to Windows-1252
    EXPECT_EQ(compounded.prescriber.registration, "12345");
    EXPECT_EQ(compounded.prescriber.council, "CRM");
    EXPECT_EQ(compounded.prescriber.state, "SP");
    ASSERT_EQ(compounded.substances.size(), 1u);
    const SngpcSubstance& s = compounded.substances[0];
    EXPECT_EQ(s.dcbCode, "06093");
    EXPECT_EQ(s.dosePerUnit.value, 0.01);
    EXPECT_EQ(s.doseUnit.value, 1.0);
    EXPECT_EQ(s.unitForm.value, 2.0);
    EXPECT_EQ(s.unitCount.value, 30.0);
    EXPECT_GT(compounded.line, ready.line);
}

TEST(SngpcReader, KeepsUnreadableFieldsAsText) {
    const SngpcFile f = readSngpcFile(fixture("unreadable.xml"), kCnpj);
    ASSERT_EQ(f.sales.size(), 2u);
    const SngpcSale& s = f.sales[1];
    EXPECT_TRUE(s.prescriptionDate.unreadable());
    EXPECT_EQ(s.prescriptionDate.text, "2026-13-40");
    EXPECT_TRUE(s.substances[0].unitCount.unreadable());
    EXPECT_EQ(s.substances[0].unitCount.text, "1,2,3");
    EXPECT_FALSE(s.saleDate.unreadable());
}

TEST(SngpcReader, TakesPrefixesEscapesAndPassesOverOtherNamespaces) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<s:mensagemSNGPC xmlns:s=\"urn:sngpc-schema\" xmlns:o=\"urn:outro\">"
        "<s:cabecalho><s:cnpjEmissor> 11222333000181 </s:cnpjEmissor>"
        "<s:dataInicio>2026-10-01</s:dataInicio><s:dataFim>2026-10-31Z</s:dataFim></s:cabecalho>"
        "<s:corpo><s:insumos><s:saidaInsumoVendaAoConsumidor>"
        "<s:numeroNotificacaoInsumo><![CDATA[SP1]]></s:numeroNotificacaoInsumo>"
        "<s:prescritorInsumo><s:nomePrescritor>A &amp; B &#x20AC; &#x4E2D;</s:nomePrescritor>"
        "<s:numeroRegistroProfissional>12\r\n34</s:numeroRegistroProfissional>"
        "</s:prescritorInsumo>"
        "<o:dataVendaInsumo>2026-10-09</o:dataVendaInsumo>"
        "<s:substanciaInsumoVendaAoConsumidor/>"
        "<s:dataVendaInsumo>2026-10-05</s:dataVendaInsumo>"
        "</s:saidaInsumoVendaAoConsumidor></s:insumos></s:corpo></s:mensagemSNGPC>";
    const SngpcFile f = readSngpcBytes(xml, "memoria.xml", kCnpj);
    EXPECT_EQ(f.periodEnd.value, (Date{2026, 10, 31}));
    ASSERT_EQ(f.sales.size(), 1u);
    EXPECT_EQ(f.sales[0].notification, "SP1");
    EXPECT_EQ(f.sales[0].prescriber.name, "A & B € ?"_cp1252);
    EXPECT_EQ(f.sales[0].saleDate.value, (Date{2026, 10, 5}));
    EXPECT_EQ(f.sales[0].prescriber.registration, "12 34"); // a value is one line
    EXPECT_EQ(f.sales[0].substances.size(), 1u); // an empty element is still one substance
}

struct Refusal {
    const char* file;
    SngpcFileRefused::Reason reason;
    const char* inMessage;

    friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.file; }
};

class SngpcRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(SngpcRefusal, RefusesWithAPortugueseMessage) {
    const Refusal& r = GetParam();
    try {
        readSngpcFile(fixture(r.file), kCnpj);
        FAIL() << r.file << " was read";
    } catch (const SngpcFileRefused& e) {
        EXPECT_EQ(e.reason(), r.reason) << e.what();
        EXPECT_NE(std::string(e.what()).find(r.file), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(r.inMessage), std::string::npos) << e.what();
    }
}

using R = SngpcFileRefused::Reason;
INSTANTIATE_TEST_SUITE_P(
    Files, SngpcRefusal,
    testing::Values(Refusal{"not-xml.xml", R::NotXml, "XML v\xE1lido"},
                    Refusal{"wrong-root.xml", R::NotSngpc, "mensagemSNGPCInventario"},
                    Refusal{"wrong-namespace.xml", R::NotSngpc, "urn:outro-schema"},
                    Refusal{"no-namespace.xml", R::NotSngpc, "sem espa\xE7o de nomes"},
                    Refusal{"other-pharmacy.xml", R::OtherPharmacy, "99.888.777/0001-66"},
                    Refusal{"doctype.xml", R::DtdOrEntity, "DTD"},
                    Refusal{"external-entity.xml", R::DtdOrEntity, "DTD"},
                    Refusal{"undeclared-entity.xml", R::DtdOrEntity, "&xxe;"},
                    Refusal{"missing.xml", R::CannotOpen, "abrir"}),
    [](const testing::TestParamInfo<Refusal>& info) {
        std::string name;
        for (const char* c = info.param.file; *c && *c != '.'; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

// An external DTD, an external parameter entity and an external general entity, all named
// by a FIFO: a reader that opened any of them would wait on it for ever.
TEST(SngpcReader, NeverOpensAnExternalDtdOrEntity) {
    test::TempDir dir;
    const std::string fifo = (dir.path() / "entidade").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string root = "<mensagemSNGPC xmlns=\"urn:sngpc-schema\"/>";
    const std::string documents[] = {
        "<!DOCTYPE mensagemSNGPC SYSTEM \"file://" + fifo + "\">" + root,
        "<!DOCTYPE mensagemSNGPC [<!ENTITY % pe SYSTEM \"file://" + fifo + "\"> %pe;]>" + root,
        "<!DOCTYPE mensagemSNGPC [<!ENTITY xxe SYSTEM \"file://" + fifo +
            "\">]><mensagemSNGPC xmlns=\"urn:sngpc-schema\">&xxe;</mensagemSNGPC>",
    };
    for (const std::string& doc : documents) {
        dir.write("externo.xml", doc);
        auto reading = std::async(std::launch::async, [&] {
            try {
                readSngpcFile(dir.path() / "externo.xml", kCnpj);
                return std::optional<R>();
            } catch (const SngpcFileRefused& e) {
                return std::optional<R>(e.reason());
            }
        });
        if (reading.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
            const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK); // lets the reader go
            if (fd >= 0)
                close(fd);
            ADD_FAILURE() << "the reader opened the entity of: " << doc;
        }
        EXPECT_EQ(reading.get(), R::DtdOrEntity) << doc;
    }
}

TEST(SngpcReader, RefusesAFileLargerThanAMonthBeforeReadingIt) {
    test::TempDir dir;
    const auto path = dir.path() / "enorme.xml";
    {
        std::ofstream out(path, std::ios::binary);
        out << "<?xml version=\"1.0\"?>";
    }
    std::filesystem::resize_file(path, kMaxSngpcFileBytes + 1); // sparse: nothing written
    try {
        readSngpcFile(path, kCnpj);
        FAIL() << "read";
    } catch (const SngpcFileRefused& e) {
        EXPECT_EQ(e.reason(), R::TooLarge);
        EXPECT_NE(std::string(e.what()).find("64 MB"), std::string::npos) << e.what();
    }
    EXPECT_THROW(readSngpcBytes(std::string(kMaxSngpcFileBytes + 1, ' '), "x.xml", kCnpj),
                 SngpcFileRefused);
}

TEST(SngpcReader, RefusesAHeaderWithoutCnpjAndEmptyOrForeignText) {
    const std::string noCnpj = "<mensagemSNGPC xmlns=\"urn:sngpc-schema\"><cabecalho>"
                               "<dataInicio>2026-10-01</dataInicio></cabecalho><corpo/>"
                               "</mensagemSNGPC>";
    EXPECT_THROW(readSngpcBytes(noCnpj, "a.xml", kCnpj), SngpcFileRefused);
    EXPECT_THROW(readSngpcBytes("", "b.xml", kCnpj), SngpcFileRefused);
    EXPECT_THROW(readSngpcBytes("{\"json\": true}", "c.xml", kCnpj), SngpcFileRefused);
}

} // namespace
} // namespace rmnra
