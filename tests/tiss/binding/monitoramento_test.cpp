// Monitoring files of the monitoring standard 1.00.00 to 1.06.00, read through the model's interfaces,
// and what every monitoring version shares: the guide's diagnoses, the operator block's variants and
// the visitor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tiss/binding/factory.h"
#include "xml/codec.h"
#include "xml/datetime.h"
#include "xml/exceptions.h"
#include "xml/node.h"
#include "xml/writer.h"
#include "xml/xml.h"

namespace vexo::tiss {
namespace {

// Every test here starts from guias_1_05_00.xml in the monitoring folder under the directory the
// build supplies as QUELVAR_FIXTURES_DIR, read through ReadAnsiFile.
std::string Fixture(const std::string& name) {
  return xml::ReadAnsiFile(std::string(QUELVAR_FIXTURES_DIR) + "/tiss/monitoramento/" + name);
}

// Replaces only the first occurrence of from. When from is missing, it records a nonfatal failure
// that prints the missing text and returns the text unchanged. A fixture edit that loses an anchor
// therefore shows up as a failure, rather than as a test run quietly on the unaltered file.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Rewrites only the header's version, which the fixture must hold as 1.05.00. The trailing '<' in
// both patterns keeps the match to the whole value, so relabelling to "1.00.01" yields
// "<ans:versaoPadrao>1.00.01<".
std::string Relabelled(const std::string& text, const std::string& versao) {
  return Replaced(text, "<ans:versaoPadrao>1.05.00<", "<ans:versaoPadrao>" + versao + "<");
}

// Keeps the parsed document next to the bound file. Bindings edit this tree in place, and Written
// serializes it to show what reading or writing did.
struct Bound {
  std::shared_ptr<xml::IXml> xml;
  std::shared_ptr<IMonitoramento> monitoramento;

  // Walks down from the file on each call, so two calls are two separate descents; the adapter
  // test relies on this to show that the same object comes back.
  std::shared_ptr<IGuiaMonitoramento> Guia(int index) const {
    return monitoramento->OperadoraParaAns()->GuiasMonitoramento()->GetItem(index);
  }
  std::string Written() const { return xml::TXmlMappingWriter().Write(xml->DocumentNode()); }
};

// The factory picks the class from the document itself, version included. The cast gives null for
// anything that is not a monitoring file, and the check is nonfatal, so the Bound is returned
// either way.
Bound Bind(const std::string& text) {
  Bound b;
  b.xml = xml::TXml::Create(text);
  b.monitoramento = std::dynamic_pointer_cast<IMonitoramento>(TArquivoTissFactory().GetNewArquivoTiss(b.xml));
  EXPECT_NE(b.monitoramento, nullptr);
  return b;
}

// Yields an empty name for null or for a binding outside TXmlBinding, so a mismatch shows in the
// comparison instead of as a crash.
std::string ClassOf(const std::shared_ptr<xml::IXmlBinding>& binding) {
  auto object = std::dynamic_pointer_cast<xml::TXmlBinding>(binding);
  return object ? object->ClassName() : "";
}

// Codes come out in list order; a diagnosis element without a value contributes an empty string.
std::vector<std::string> Codes(const TComplexList<IDiagnosticoCid>& list) {
  std::vector<std::string> codes;
  for (const auto& item : list->AsReadOnlyList()) codes.push_back(item->DiagnosticoCid().ValueOrDefault());
  return codes;
}

// The nine monitoring-standard versions. Relabelled writes each one into the same fixture, so the
// versions are compared on identical content.
const char* const kVersoesPadrao[] = {"1.00.00", "1.00.01", "1.01.00", "1.02.00", "1.03.00",
                                      "1.04.00", "1.04.01", "1.05.00", "1.06.00"};

TEST(MonitoringStandard, ReadsHeaderGuidesAndEpilogue) {
  Bound b = Bind(Fixture("guias_1_05_00.xml"));
  EXPECT_EQ(b.monitoramento->Versao(), "1.05.00");
  EXPECT_EQ(b.monitoramento->TipoArquivo(), taMonitoramento);
  auto cabecalho = b.monitoramento->Cabecalho();
  auto transacao = cabecalho->IdentificacaoTransacao();
  EXPECT_EQ(transacao->TipoTransacao().ValueOrDefault(), "MONITORAMENTO");
  EXPECT_EQ(transacao->NumeroLote().ValueOrDefault(), "L105");
  EXPECT_EQ(transacao->CompetenciaLote().ValueOrDefault(), "202301");
  // Dates are compared as encoded date values, so the check does not depend on how the file spells
  // them.
  EXPECT_EQ(transacao->DataRegistroTransacao().ValueOrDefault(), xml::EncodeDate(2023, 2, 10));
  EXPECT_EQ(transacao->HoraRegistroTransacao().ValueOrDefault(), "08:30:00");
  EXPECT_EQ(cabecalho->RegistroANS().ValueOrDefault(), "123456");
  EXPECT_EQ(cabecalho->Versao().ValueOrDefault(), "1.05.00");
  EXPECT_EQ(b.monitoramento->Epilogo()->Hash().ValueOrDefault(), "0123456789abcdef0123456789abcdef");
  // The file's own Hash answers with the epilogue's value.
  EXPECT_EQ(b.monitoramento->Hash().ValueOrDefault(), "0123456789abcdef0123456789abcdef");

  auto operadora = b.monitoramento->OperadoraParaAns();
  // The fixture carries guides, so the no-movement flag is absent.
  EXPECT_FALSE(operadora->SemMovimentoIncluso().HasNode());
  // ASSERT stops the test here because b.Guia(1) below would index past a shorter list.
  ASSERT_EQ(operadora->GuiasMonitoramento()->Count(), 2);
  auto guia = b.Guia(0);
  EXPECT_EQ(guia->TipoRegistro().ValueOrDefault(), "1");
  EXPECT_EQ(guia->FormaEnvio().ValueOrDefault(), "1");
  EXPECT_EQ(guia->NumeroGuiaPrestador().ValueOrDefault(), "P-1");
  EXPECT_EQ(guia->NumeroGuiaOperadora().ValueOrDefault(), "OP-1");
  EXPECT_EQ(guia->DataRealizacao().ValueOrDefault(), xml::EncodeDate(2023, 1, 5));
  EXPECT_EQ(guia->TipoAtendimento().ValueOrDefault(), "04");
  auto executante = guia->ContratadoExecutante();
  EXPECT_EQ(executante->CNES().ValueOrDefault(), "1234567");
  EXPECT_EQ(executante->IdentificadorExecutante().ValueOrDefault(), "1");
  EXPECT_EQ(executante->CodigoCnpjCpf().ValueOrDefault(), "12345678000199");
  EXPECT_EQ(executante->MunicipioExecutante().ValueOrDefault(), "355030");
  EXPECT_EQ(guia->Beneficiario()->NumeroRegistroPlano().ValueOrDefault(), "PLANO1");
  auto valores = guia->ValoresGuia();
  EXPECT_DOUBLE_EQ(valores->ValorTotalInformado().ValueOrDefault(), 150.5);
  EXPECT_DOUBLE_EQ(valores->ValorGlosaGuia().ValueOrDefault(), 10.5);
  EXPECT_DOUBLE_EQ(valores->ValorTotalCoParticipacao().ValueOrDefault(), 12.25);
  EXPECT_EQ(b.Guia(1)->NumeroGuiaOperadora().ValueOrDefault(), "OP-2");
}

// None of the standard's versions has the paper flag. ValueOrDefault answers an empty string for
// it, while Value throws EInexistentBinding whose tag is the operation's name, not an XML element
// name.
TEST(MonitoringStandard, HasNoPaperFlag) {
  Bound b = Bind(Fixture("guias_1_05_00.xml"));
  xml::Node<std::string> papel = b.Guia(0)->IndicadorEnvioPapel();
  EXPECT_FALSE(papel.HasNode());
  EXPECT_EQ(papel.ValueOrDefault(), "");
  try {
    // Reaching the next line means Value returned instead of throwing.
    papel.Value();
    ADD_FAILURE() << "read an element the standard lacks";
  } catch (const xml::EInexistentBinding& e) {
    EXPECT_EQ(e.Tag(), "IndicadorEnvioPapel");
  }
}

TEST(MonitoringStandard, EveryVersionBindsTheSameFileAlikeWithClassesOfItsOwn) {
  for (const char* versao : kVersoesPadrao) {
    SCOPED_TRACE(versao);
    Bound b = Bind(Relabelled(Fixture("guias_1_05_00.xml"), versao));
    // Replaced changes one dot per call, hence the two calls: "1.04.01" becomes "1_04.01", then
    // "1_04_01", and with the prefix "v1_04_01". Every listed version has exactly two dots, so
    // neither call records a failure.
    const std::string unit = "v" + Replaced(Replaced(versao, ".", "_"), ".", "_");
    EXPECT_EQ(b.monitoramento->Versao(), versao);
    // Each version binds with classes from its own unit, named as unit plus class, while the
    // values read stay the same.
    EXPECT_EQ(ClassOf(b.monitoramento), unit + ".TMonitoramento");
    auto guia = b.Guia(1);
    EXPECT_EQ(ClassOf(guia), unit + ".TGuiaMonitoramento");
    auto identificacao = guia->Beneficiario()->IdentificacaoBeneficiario();
    EXPECT_EQ(ClassOf(identificacao->DadosSemCartao()), unit + ".TDadosSemCartaoMonitoramento");
    EXPECT_EQ(ClassOf(b.monitoramento->Epilogo()), unit + ".TEpilogo");
    EXPECT_EQ(identificacao->DadosSemCartao()->Sexo().ValueOrDefault(), "3");
    EXPECT_EQ(Codes(b.Guia(0)->DiagnosticosCid10()), (std::vector<std::string>{"J11", "R51", "R05"}));
  }
}

TEST(MonitoringStandard, BeneficiaryWithoutCardIsReadFromTheIdentificationItself) {
  Bound b = Bind(Fixture("guias_1_05_00.xml"));
  // Guide 0 identifies its beneficiary with a card and guide 1 without one; both go through the
  // same adapter.
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    auto identificacao = b.Guia(index)->Beneficiario()->IdentificacaoBeneficiario();
    auto adapter = identificacao->DadosSemCartao();
    // Made once and kept; a second way down gives the same identification and so the same adapter.
    EXPECT_EQ(identificacao->DadosSemCartao(), adapter);
    EXPECT_EQ(b.Guia(index)->Beneficiario()->IdentificacaoBeneficiario()->DadosSemCartao(), adapter);
    // The adapter has no element of its own, yet its operations find their elements, which sit
    // directly under the identification.
    EXPECT_FALSE(adapter->HasNode());
    EXPECT_TRUE(adapter->Sexo().HasNode());
    // The adapter's handle is the identification's own.
    auto own = std::dynamic_pointer_cast<xml::TXmlBinding>(identificacao);
    EXPECT_EQ(adapter->Sexo().Binding(), own->BindingNode<std::string>("ans:sexo").Binding());
  }
  // A card does not hide the other data: guide 0 still answers sex and birth date through the
  // adapter.
  auto comCartao = b.Guia(0)->Beneficiario()->IdentificacaoBeneficiario();
  EXPECT_EQ(comCartao->NumeroCartaoNacionalSaude().ValueOrDefault(), "898001234567890");
  EXPECT_EQ(comCartao->DadosSemCartao()->Sexo().ValueOrDefault(), "1");
  EXPECT_EQ(comCartao->DadosSemCartao()->DataNascimento().ValueOrDefault(), xml::EncodeDate(1980, 5, 17));
  auto semCartao = b.Guia(1)->Beneficiario()->IdentificacaoBeneficiario();
  EXPECT_FALSE(semCartao->NumeroCartaoNacionalSaude().HasNode());
  EXPECT_EQ(semCartao->DadosSemCartao()->Sexo().ValueOrDefault(), "3");
  EXPECT_EQ(semCartao->DadosSemCartao()->DataNascimento().ValueOrDefault(), xml::EncodeDate(1975, 12, 1));
  EXPECT_EQ(semCartao->DadosSemCartao()->MunicipioResidencia().ValueOrDefault(), "330455");
}

// The 1.04 elements in the fixture's first guide (CPF, forms of payment, regime, occupational health,
// units of measure) are reachable through no operation and disturb none.
TEST(MonitoringStandard, ProceduresReadCodeToothAndPackageDetailsPastElementsOfLaterSchemas) {
  Bound b = Bind(Fixture("guias_1_05_00.xml"));
  auto procedimento = b.Guia(0)->Procedimentos()->GetItem(0);
  EXPECT_EQ(procedimento->Identificacao()->CodigoTabela().ValueOrDefault(), "22");
  EXPECT_EQ(procedimento->Identificacao()->Procedimento()->CodigoProcedimento().ValueOrDefault(), "10101012");
  // Guide 0 names its procedure by code, so the group is absent; it has no tooth or region either.
  EXPECT_FALSE(procedimento->Identificacao()->Procedimento()->GrupoProcedimento().HasNode());
  EXPECT_FALSE(procedimento->DenteRegiao()->HasNode());
  EXPECT_DOUBLE_EQ(procedimento->QuantidadeInformada().ValueOrDefault(), 1);
  EXPECT_DOUBLE_EQ(procedimento->ValorInformado().ValueOrDefault(), 150.5);
  EXPECT_DOUBLE_EQ(procedimento->QuantidadePaga().ValueOrDefault(), 1);
  EXPECT_DOUBLE_EQ(procedimento->ValorPagoProc().ValueOrDefault(), 140);
  EXPECT_DOUBLE_EQ(procedimento->ValorCoParticipacao().ValueOrDefault(), 12.25);
  EXPECT_FALSE(procedimento->CNPJFornecedor().HasNode());
  // Package details read as a list of two, the second with a fractional quantity.
  auto pacotes = procedimento->DetalhePacote()->AsReadOnlyList();
  ASSERT_EQ(pacotes.size(), 2u);
  EXPECT_EQ(pacotes[0]->CodigoProcedimento().ValueOrDefault(), "40301010");
  EXPECT_DOUBLE_EQ(pacotes[0]->Quantidade().ValueOrDefault(), 2);
  EXPECT_EQ(pacotes[1]->CodigoTabela().ValueOrDefault(), "19");
  EXPECT_DOUBLE_EQ(pacotes[1]->Quantidade().ValueOrDefault(), 1.5);

  // The dental guide is the reverse: a procedure group and no code, a tooth without a region, and
  // no package details, which give an empty list rather than an error.
  auto odonto = b.Guia(1)->Procedimentos()->GetItem(0);
  EXPECT_EQ(odonto->Identificacao()->Procedimento()->GrupoProcedimento().ValueOrDefault(), "071");
  EXPECT_FALSE(odonto->Identificacao()->Procedimento()->CodigoProcedimento().HasNode());
  EXPECT_EQ(odonto->DenteRegiao()->CodigoDente().ValueOrDefault(), "11");
  EXPECT_FALSE(odonto->DenteRegiao()->CodigoRegiao().HasNode());
  EXPECT_EQ(odonto->DenteFace().ValueOrDefault(), "O");
  EXPECT_EQ(odonto->DetalhePacote()->Count(), 0);
}

// ---- diagnoses ----------------------------------------------------------------------------------

TEST(MonitoringDiagnoses, EveryCodeOfTheGroupIsAnItemAndReadingInsertsNothing) {
  Bound b = Bind(Fixture("guias_1_05_00.xml"));
  // Snapshot taken before any reading, so that the end of the test can prove that reading the
  // diagnoses, guide 1's absent group included, adds nothing to the tree.
  const std::string before = b.Written();
  auto diagnosticos = b.Guia(0)->DiagnosticosCid10();
  EXPECT_EQ(diagnosticos->Count(), 3);
  EXPECT_EQ(Codes(diagnosticos), (std::vector<std::string>{"J11", "R51", "R05"}));
  EXPECT_EQ(diagnosticos->GetItem(2)->DiagnosticoCid().ValueOrDefault(), "R05");
  // Guide 1 has no diagnosis group, and its list is empty.
  EXPECT_EQ(b.Guia(1)->DiagnosticosCid10()->Count(), 0);
  EXPECT_EQ(b.Written(), before);
}

TEST(MonitoringDiagnoses, CodesOfEveryGroupAreReadInDocumentOrder) {
  const std::string group = "        <ans:diagnosticosCID10>\n          <ans:diagnosticoCID>J11</ans:diagnosticoCID>";
  // A one-code group is put directly in front of the existing one, which is found by its opening
  // tag, indentation and first code. The guide then holds two groups, with A01 first.
  Bound b = Bind(Replaced(Fixture("guias_1_05_00.xml"), group,
                          "        <ans:diagnosticosCID10><ans:diagnosticoCID>A01</ans:diagnosticoCID>"
                          "</ans:diagnosticosCID10>\n" +
                              group));
  auto diagnosticos = b.Guia(0)->DiagnosticosCid10();
  EXPECT_EQ(Codes(diagnosticos), (std::vector<std::string>{"A01", "J11", "R51", "R05"}));
  EXPECT_EQ(diagnosticos->GetItem(3)->DiagnosticoCid().ValueOrDefault(), "R05");
  // With four items, -1 and 4 are the nearest indexes on either side of the range, and both must
  // throw.
  for (int outside : {-1, 4}) EXPECT_THROW(diagnosticos->GetItem(outside), EListIndexOutOfBounds) << outside;
}

TEST(MonitoringDiagnoses, ChangesGoToTheGroupAndAFirstCodeCreatesItAtItsPlace) {
  Bound b = Bind(Fixture("guias_1_05_00.xml"));
  auto diagnosticos = b.Guia(0)->DiagnosticosCid10();
  // Trace on J11, R51, R05: Add appends Z00, giving J11, R51, R05, Z00; Delete(1) drops R51;
  // Remove of item 0 drops J11. What remains is R05, Z00, read back through a fresh descent.
  diagnosticos->Add()->DiagnosticoCid().SetValue("Z00");
  diagnosticos->Delete(1);
  diagnosticos->Remove(diagnosticos->GetItem(0));
  EXPECT_EQ(Codes(b.Guia(0)->DiagnosticosCid10()), (std::vector<std::string>{"R05", "Z00"}));

  // Guide 1 has no group, so this first Add must create the group as well as the code.
  b.Guia(1)->DiagnosticosCid10()->Add()->DiagnosticoCid().SetValue("A00");
  EXPECT_EQ(Codes(b.Guia(1)->DiagnosticosCid10()), (std::vector<std::string>{"A00"}));
  const std::string written = b.Written();
  const size_t processamento = written.find("<ans:dataProcessamentoGuia>2023-01-26");
  const size_t grupo = written.find("<ans:diagnosticosCID10><ans:diagnosticoCID>A00</ans:diagnosticoCID>");
  // The search for valoresGuia starts at the processing date, so it finds the first one after that
  // date rather than an earlier guide's. The new group must fall between the two.
  const size_t valores = written.find("<ans:valoresGuia>", processamento);
  ASSERT_NE(grupo, std::string::npos) << written;
  EXPECT_LT(processamento, grupo);
  EXPECT_LT(grupo, valores);
}

// ---- the operator block -------------------------------------------------------------------------

TEST(MonitoringOperatorBlock, ReadsTheNoMovementFlagOrTheGuidesOnly) {
  const std::string guias = Fixture("guias_1_05_00.xml");
  // Everything from the start of operadoraParaANS up to the close of Mensagem is swapped out,
  // while the header and epilogue are kept.
  const size_t from = guias.find("<ans:operadoraParaANS>");
  const size_t to = guias.find("</ans:Mensagem>");
  auto withBody = [&](const std::string& body) { return guias.substr(0, from) + body + guias.substr(to); };
  struct Case {
    const char* name;
    std::string body;
    bool operadora;
    const char* semMovimento;  // null: absent
  };
  // Four operator-block variants without guides, and a reply block in which operadoraParaANS is
  // missing altogether.
  const Case cases[] = {
      {"no movement",
       "<ans:operadoraParaANS><ans:semMovimentoInclusao>5016</ans:semMovimentoInclusao>"
       "</ans:operadoraParaANS>",
       true, "5016"},
      {"direct supply only",
       "<ans:operadoraParaANS><ans:fornecimentoDiretoMonitoramento><ans:tipoRegistro>1"
       "</ans:tipoRegistro></ans:fornecimentoDiretoMonitoramento></ans:operadoraParaANS>",
       true, nullptr},
      {"other remuneration only",
       "<ans:operadoraParaANS><ans:outraRemuneracaoMonitoramento/>"
       "</ans:operadoraParaANS>",
       true, nullptr},
      {"pre-established value only",
       "<ans:operadoraParaANS><ans:valorPreestabelecidoMonitoramento/>"
       "</ans:operadoraParaANS>",
       true, nullptr},
      {"the regulator's reply", "<ans:ansParaOperadora><ans:arquivoRejeitado/></ans:ansParaOperadora>", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bound b = Bind(withBody(c.body));
    auto operadora = b.monitoramento->OperadoraParaAns();
    // Even where the element is missing, OperadoraParaAns answers with an object that reports no
    // node, no guides and no flag, instead of null.
    EXPECT_EQ(operadora->HasNode(), c.operadora);
    EXPECT_EQ(operadora->GuiasMonitoramento()->Count(), 0);
    EXPECT_EQ(operadora->SemMovimentoIncluso().HasNode(), c.semMovimento != nullptr);
    if (c.semMovimento) {
      EXPECT_EQ(operadora->SemMovimentoIncluso().ValueOrDefault(), c.semMovimento);
    }
  }
}

// ---- visitor ------------------------------------------------------------------------------------

struct RecordingVisitor : IArquivoTissVisitor {
  // Records each call in order. The monitoring, quality and guide overloads record "null" when
  // handed a null pointer.
  std::vector<std::string> calls;
  void Visit(const std::shared_ptr<IMensagemTiss>&) override { calls.push_back("mensagem"); }
  void Visit(const std::shared_ptr<ILoteGuias>&) override { calls.push_back("lote"); }
  void Visit(const std::shared_ptr<IGuiaConsulta>&) override { calls.push_back("consulta"); }
  void Visit(const std::shared_ptr<IGuiaSpSadt>&) override { calls.push_back("spsadt"); }
  void Visit(const std::shared_ptr<IGuiaResumoInternacao>&) override { calls.push_back("internacao"); }
  void Visit(const std::shared_ptr<IGuiaHonorarios>&) override { calls.push_back("honorarios"); }
  void Visit(const std::shared_ptr<IGuiaOdonto>&) override { calls.push_back("odonto"); }
  void Visit(const std::shared_ptr<IMonitoramento>& m) override { calls.push_back(m ? "monitoramento" : "null"); }
  void Visit(const std::shared_ptr<IMonitoramentoQualidade>& q) override { calls.push_back(q ? "qualidade" : "null"); }
  void Visit(const std::shared_ptr<IGuiaMonitoramento>& g) override {
    // A guide is recorded with its operator number, so the test can tell which guide visited.
    calls.push_back(g ? "guia " + g->NumeroGuiaOperadora().ValueOrDefault() : "null");
  }
};

TEST(MonitoringVisitor, TheFileAndEachGuideHandOnlyThemselvesToTheVisitor) {
  Bound b = Bind(Fixture("guias_1_05_00.xml"));
  RecordingVisitor visitor;
  b.monitoramento->Accept(visitor);
  // The file visits only itself and does not walk its guides.
  EXPECT_EQ(visitor.calls, (std::vector<std::string>{"monitoramento"}));
  visitor.calls.clear();
  b.Guia(1)->Accept(visitor);
  EXPECT_EQ(visitor.calls, (std::vector<std::string>{"guia OP-2"}));
}

}  // namespace
}  // namespace vexo::tiss
