// One small file per supported monitoring and quality-monitoring version: each binds with its own
// version's root and reads, through every operation of the model, without a binding error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface_sweep.h"
#include "tiss/binding/factory.h"
#include "xml/codec.h"
#include "xml/schema.h"
#include "xml/xml.h"

namespace vexo::tiss {
namespace {

// Each row is one fixture and what binding it must produce. pacotes and coParticipacao vary by
// version: 3.01.00 reads no package detail, and only 3.03.x and every 1.x row read
// co-participation.
struct Case {
  const char* file;
  const char* versao;
  TEnumTipoArquivoTiss tipo;
  int pacotes;          // package details of the guide's procedure the version reads
  bool coParticipacao;  // whether the version reads the co-participation values
  const char* schema;   // a published schema that takes the file as it is; null when none does
};

// Quality files exist only for 3.03.x, and their pacotes and coParticipacao are never checked. A
// null schema excludes that row from the validation test only.
constexpr Case kCases[] = {
    {"monitoramento_3_01_00.xml", "3.01.00", taMonitoramento, 0, false, nullptr},
    {"monitoramento_3_02_00.xml", "3.02.00", taMonitoramento, 1, false, "tissMonitoramentoV3_02_00.xsd"},
    {"monitoramento_3_02_01.xml", "3.02.01", taMonitoramento, 1, false, "tissMonitoramentoV3_02_01.xsd"},
    {"monitoramento_3_02_02.xml", "3.02.02", taMonitoramento, 1, false, "tissMonitoramentoV3_02_02.xsd"},
    {"monitoramento_3_03_00.xml", "3.03.00", taMonitoramento, 1, true, nullptr},
    {"monitoramento_3_03_01.xml", "3.03.01", taMonitoramento, 1, true, "tissMonitoramentoV3_03_01.xsd"},
    {"monitoramento_3_03_02.xml", "3.03.02", taMonitoramento, 1, true, "tissMonitoramentoV3_03_02.xsd"},
    {"monitoramento_3_03_03.xml", "3.03.03", taMonitoramento, 1, true, "tissMonitoramentoV3_03_03.xsd"},
    {"qualidade_3_03_00.xml", "3.03.00", taMonitoramentoQualidade, 0, false, nullptr},
    {"qualidade_3_03_01.xml", "3.03.01", taMonitoramentoQualidade, 0, false, "tissMonitoramentoQualidadeV3_03_01.xsd"},
    {"qualidade_3_03_02.xml", "3.03.02", taMonitoramentoQualidade, 0, false, "tissMonitoramentoQualidadeV3_03_02.xsd"},
    {"qualidade_3_03_03.xml", "3.03.03", taMonitoramentoQualidade, 0, false, "tissMonitoramentoQualidadeV3_03_03.xsd"},
    {"monitoramento_1_00_00.xml", "1.00.00", taMonitoramento, 1, true, "tissMonitoramentoV1_00_00.xsd"},
    {"monitoramento_1_00_01.xml", "1.00.01", taMonitoramento, 1, true, "tissMonitoramentoV1_00_01.xsd"},
    {"monitoramento_1_01_00.xml", "1.01.00", taMonitoramento, 1, true, "tissMonitoramentoV1_01_00.xsd"},
    {"monitoramento_1_02_00.xml", "1.02.00", taMonitoramento, 1, true, nullptr},
    {"monitoramento_1_03_00.xml", "1.03.00", taMonitoramento, 1, true, nullptr},
    {"monitoramento_1_04_00.xml", "1.04.00", taMonitoramento, 1, true, nullptr},
    {"monitoramento_1_04_01.xml", "1.04.01", taMonitoramento, 1, true, "tissMonitoramentoV1_04_01.xsd"},
    {"monitoramento_1_05_00.xml", "1.05.00", taMonitoramento, 1, true, "tissMonitoramentoV1_06_00.xsd"},
    {"monitoramento_1_06_00.xml", "1.06.00", taMonitoramento, 1, true, "tissMonitoramentoV1_06_00.xsd"},
};

// For each file, the factory picks the binding from the document itself, and the version, kind and
// hash are checked. A Present-mode sweep over the model must then record no failures. For
// monitoring files only, the single guide's contents are also read back.
TEST(MonitoringSmoke, EachVersionsFileBindsAndReadsWithoutError) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    auto xml =
        xml::TXml::Create(xml::ReadAnsiFile(std::string(QUELVAR_FIXTURES_DIR) + "/tiss/monitoramento/smoke/" + c.file));
    std::shared_ptr<IArquivoTiss> arquivo = TArquivoTissFactory().GetNewArquivoTiss(xml);
    ASSERT_NE(arquivo, nullptr);
    EXPECT_EQ(arquivo->Versao(), c.versao);
    EXPECT_EQ(arquivo->TipoArquivo(), c.tipo);
    EXPECT_EQ(arquivo->Hash().ValueOrDefault(), "0123456789abcdef0123456789abcdef");

    sweep::TSweep s(sweep::TSweep::TMode::Present);
    s.Run(arquivo);
    EXPECT_EQ(s.Failures(), std::vector<std::string>{});

    // A quality file must bind to the quality interface and not to IMonitoramento. The continue
    // skips the guide checks, which apply only to monitoring files.
    if (c.tipo == taMonitoramentoQualidade) {
      EXPECT_NE(std::dynamic_pointer_cast<IMonitoramentoQualidade>(arquivo), nullptr);
      EXPECT_EQ(std::dynamic_pointer_cast<IMonitoramento>(arquivo), nullptr);
      continue;
    }
    auto monitoramento = std::dynamic_pointer_cast<IMonitoramento>(arquivo);
    ASSERT_NE(monitoramento, nullptr);
    auto guias = monitoramento->OperadoraParaAns()->GuiasMonitoramento();
    ASSERT_EQ(guias->Count(), 1);
    auto guia = guias->GetItem(0);
    // The fixture's guide number embeds its version, e.g. "OP-3.02.00" for the 3.02.00 row.
    EXPECT_EQ(guia->NumeroGuiaOperadora().ValueOrDefault(), std::string("OP-") + c.versao);
    std::vector<std::string> codes;
    for (const auto& d : guia->DiagnosticosCid10()->AsReadOnlyList()) codes.push_back(d->DiagnosticoCid());
    EXPECT_EQ(codes, (std::vector<std::string>{"J11", "R51"}));
    auto semCartao = guia->Beneficiario()->IdentificacaoBeneficiario()->DadosSemCartao();
    EXPECT_EQ(semCartao->Sexo().ValueOrDefault(), "3");
    EXPECT_EQ(semCartao->MunicipioResidencia().ValueOrDefault(), "330455");
    auto procedimento = guia->Procedimentos()->GetItem(0);
    EXPECT_DOUBLE_EQ(procedimento->ValorInformado().ValueOrDefault(), 80);
    EXPECT_DOUBLE_EQ(procedimento->QuantidadeInformada().ValueOrDefault(), 1);
    // Expects 1 package detail for every monitoring row except 3.01.00, which expects 0.
    EXPECT_EQ(procedimento->DetalhePacote()->Count(), c.pacotes);
    // Co-participation must be present on both the procedure and the guide totals exactly where
    // the row says so. A version that does not read it must show no node at either place.
    EXPECT_EQ(procedimento->ValorCoParticipacao().HasNode(), c.coParticipacao);
    EXPECT_EQ(guia->ValoresGuia()->ValorTotalCoParticipacao().HasNode(), c.coParticipacao);
  }
}

// The 1.05.00 file against the 1.06.00 schema, whose version list also names 1.05.00. The versions
// without a published schema that compiles (3.01.00, 3.03.00, 1.02.00 to 1.04.00) share their content
// with a neighbour that has one, but for 3.01.00's order of informed value and quantity.
TEST(MonitoringSmoke, EachFileIsValidAgainstThePublishedSchemaThatTakesIt) {
  // Rows without a schema are skipped. Each other file is validated against a fresh collection
  // holding only its schema, and errors are formatted as "line: reason" so a mismatch shows where
  // it occurred.
  for (const Case& c : kCases) {
    if (!c.schema) continue;
    SCOPED_TRACE(c.file);
    auto schemas = xml::TXmlSchemaCollection::Create();
    schemas->Add(std::string(QUELVAR_SHARED_DIR) + "/tiss-schemas/" + c.schema);
    std::vector<std::string> errors;
    for (const xml::TSchemaError& e : schemas->Validate(
             xml::ReadAnsiFile(std::string(QUELVAR_FIXTURES_DIR) + "/tiss/monitoramento/smoke/" + c.file)))
      errors.push_back(std::to_string(e.Line) + ": " + e.Reason);
    EXPECT_EQ(errors, std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace vexo::tiss
