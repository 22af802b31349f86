// The blocks of the claim forms, read alike in 3.00.00 and 3.00.01.
#include <gtest/gtest.h>

#include "binding_fixtures.h"
#include "xml/exceptions.h"

namespace vexo::tiss {
namespace {

using namespace testing;

// A fixture built once for each version in kVersoes. Each test binds a document and reads the
// blocks of the first guide in its batch.
class Componentes300 : public ::testing::TestWithParam<const char*> {
protected:
  // GetParam gives the version text of the current instance, such as "3.00.01". It is used both to
  // build inline messages and to relabel fixtures.
  std::string versao = GetParam();

  // Wraps the guide text in a batch of the version, binds it into bound and casts the first guide
  // to I. The cast yields null when the guide is of another kind, and at(0) throws when the batch
  // holds no guides.
  template <class I>
  std::shared_ptr<I> Guia(const std::string& guias) {
    bound = BindText(Lote(versao, guias));
    return std::dynamic_pointer_cast<I>(bound.LoteGuias()->Guias().at(0));
  }
  // Works like Guia but over a fixture relabelled to the version. Every call replaces bound, so
  // handles from an earlier call belong to a tree that bound no longer holds.
  template <class I>
  std::shared_ptr<I> GuiaFixture(const char* fixture) {
    bound = BindFixture(fixture, versao);
    return std::dynamic_pointer_cast<I>(bound.LoteGuias()->Guias().at(0));
  }

  // A member, so that the bound tree outlives the handles the helpers return, and so that a test
  // can compare its Tree() before and after reads.
  Bound bound;
};

// Runs every TEST_P below twice, with "3.00.00" and with "3.00.01".
INSTANTIATE_TEST_SUITE_P(Versoes, Componentes300, ::testing::ValuesIn(kVersoes));

// The fixture's contractor carries only a CPF, so the other two code choices have no node. Both
// versions report the v3_00_00 class.
TEST_P(Componentes300, ConsultationContractorIsOneOfItsCodesAndItsCnesFollowsTheGroup) {
  auto contratado = GuiaFixture<IGuiaConsulta>("guia_consulta.xml")->ContratadoExecutante();
  EXPECT_EQ(contratado->Cpf().Value(), "11144477735");
  EXPECT_FALSE(contratado->CodigoPrestadorNaOperadora().HasNode());
  EXPECT_FALSE(contratado->Cnpj().HasNode());
  EXPECT_EQ(contratado->Nome().Value(), "Clinica Sol");
  EXPECT_EQ(contratado->CNES().Value(), "1234567");
  EXPECT_EQ(ClassOf(contratado), "v3_00_00.TContratadoExecutanteConsulta");
}

TEST_P(Componentes300, FeesPlaceOfCareReadsItsCodeBlock) {
  auto local = GuiaFixture<IGuiaHonorarios>("guia_honorarios.xml")->LocalContratado();
  EXPECT_EQ(local->Cnpj().Value(), "11222333000181");
  EXPECT_FALSE(local->CodigoPrestadorNaOperadora().HasNode());
  EXPECT_FALSE(local->Cpf().HasNode());
  // A handle without a node still reports its own name.
  EXPECT_EQ(local->Cpf().Name(), "Cpf");
  EXPECT_EQ(local->Nome().Value(), "Hospital Lua");
  EXPECT_EQ(local->CNES().Value(), "7654321");
}

// An upper-case CNES element inside localContratado is not the one CNES() reads, so the handle
// finds no node.
TEST_P(Componentes300, FeesPlaceOfCareCnesIsLowerCase) {
  auto local = Guia<IGuiaHonorarios>(
                   "<ans:guiaHonorarioIndividual><ans:localContratado><ans:CNES>1</ans:CNES></ans:localContratado>"
                   "</ans:guiaHonorarioIndividual>")
                   ->LocalContratado();
  EXPECT_FALSE(local->CNES().HasNode());
}

// Reading the code inserts an implicit codigoContratado element before nomeContratado, which
// Children marks with "?". The returned handle still reports no node.
TEST_P(Componentes300, ReadingTheCodeOfAPlaceWithoutCodeBlockInsertsTheBlock) {
  auto local = Guia<IGuiaHonorarios>(
                   "<ans:guiaHonorarioIndividual><ans:localContratado><ans:nomeContratado>X</ans:nomeContratado>"
                   "</ans:localContratado></ans:guiaHonorarioIndividual>")
                   ->LocalContratado();
  xml::Node<std::string> codigo = local->CodigoPrestadorNaOperadora();
  EXPECT_FALSE(codigo.HasNode());
  EXPECT_EQ(Children(local->Node()), "codigoContratado? nomeContratado");
}

// The SP/SADT executor holds its provider fields flat. ContratadoExecutante returns an adapter
// with no node of its own that reads code and name from the executor, and the same object comes
// back on a second call.
TEST_P(Componentes300, SpSadtExecutorPresentsItsFlatProviderThroughAnAdapter) {
  auto executante = GuiaFixture<IGuiaSpSadt>("guia_sp_sadt.xml")->DadosExecutante();
  EXPECT_TRUE(executante->HasNode());
  auto contratado = executante->ContratadoExecutante();
  EXPECT_FALSE(contratado->HasNode());
  EXPECT_EQ(contratado->CodigoPrestadorNaOperadora().Value(), "1234");
  EXPECT_EQ(contratado->Nome().Value(), "Clinica Sol");
  EXPECT_FALSE(contratado->Cpf().HasNode());
  EXPECT_FALSE(contratado->Cnpj().HasNode());
  EXPECT_EQ(contratado->Cnpj().Name(), "Cnpj");
  EXPECT_EQ(executante->ContratadoExecutante(), contratado);
  EXPECT_EQ(executante->CNES().Value(), "1234567");
  EXPECT_EQ(ClassOf(contratado), "v3_00_00.TDadosExecutanteContratadoExecutante");
}

// Unlike the SP/SADT case, the summary form's executor has a provider element of its own, so the
// contractor has a node and a different class.
TEST_P(Componentes300, SummaryExecutorHoldsARealProviderBlock) {
  auto executante = GuiaFixture<IGuiaResumoInternacao>("guia_resumo_internacao.xml")->DadosExecutante();
  auto contratado = executante->ContratadoExecutante();
  EXPECT_TRUE(contratado->HasNode());
  EXPECT_EQ(contratado->Cnpj().Value(), "11222333000181");
  EXPECT_EQ(executante->CNES().Value(), "7654321");
  EXPECT_EQ(ClassOf(contratado), "v3_00_00.TContratadoDados");
}

// before is taken after the second bind, so it is the SP/SADT tree. For each missing operation the
// handle has no node, converts to "", and its Value raises EInexistentBinding naming it. The final
// comparison checks that these reads left that tree unchanged.
TEST_P(Componentes300, CareDataOperationsThisVersionLacksAreAbsent) {
  auto consulta = GuiaFixture<IGuiaConsulta>("guia_consulta.xml")->DadosAtendimento();
  auto sadt = GuiaFixture<IGuiaSpSadt>("guia_sp_sadt.xml")->DadosAtendimento();
  const std::string before = bound.Tree();
  for (const auto& handle : {consulta->CoberturaEspecial(), consulta->RegimeAtendimento(), consulta->SaudeOcupacional(),
                             sadt->RegimeAtendimento(), sadt->SaudeOcupacional()}) {
    EXPECT_FALSE(handle.HasNode()) << handle.Name();
    EXPECT_EQ(static_cast<std::string>(handle), "") << handle.Name();
    EXPECT_EQ(Raised<xml::EInexistentBinding>([&] { handle.Value(); }),
              "Binding \"" + handle.Name() + "\" not exists.");
  }
  EXPECT_EQ(consulta->CoberturaEspecial().Name(), "CoberturaEspecial");
  EXPECT_EQ(sadt->SaudeOcupacional().Name(), "SaudeOcupacional");
  EXPECT_EQ(consulta->DataAtendimento().Value(), xml::EncodeDate(2014, 3, 1));
  EXPECT_EQ(bound.Tree(), before);
}

// MotivoEncerramento reads motivoSaida, here 41, and ignores the motivoEncerramento element
// holding 99.
TEST_P(Componentes300, SpSadtEndOfCareIsMotivoSaida) {
  auto atendimento = Guia<IGuiaSpSadt>(
                         "<ans:guiaSP-SADT><ans:dadosAtendimento><ans:motivoSaida>41</ans:motivoSaida>"
                         "<ans:motivoEncerramento>99</ans:motivoEncerramento></ans:dadosAtendimento></ans:guiaSP-SADT>")
                         ->DadosAtendimento();
  EXPECT_EQ(atendimento->MotivoEncerramento().Value(), "41");
}

// The plan, company, phone and holder are read at form level. So Plano gives "Ouro", not the
// "errado" nested inside dadosBeneficiario.
TEST_P(Componentes300, DentalBeneficiaryReadsPlanCompanyPhoneAndHolderFromTheForm) {
  auto beneficiario = Guia<IGuiaOdonto>(
                          "<ans:guiaOdonto><ans:dadosBeneficiario><ans:numeroCarteira>5</ans:numeroCarteira>"
                          "<ans:planoBeneficiario>errado</ans:planoBeneficiario></ans:dadosBeneficiario>"
                          "<ans:planoBeneficiario>Ouro</ans:planoBeneficiario><ans:nomeEmpresa>ACME</ans:nomeEmpresa>"
                          "<ans:numeroTelefone>555</ans:numeroTelefone><ans:nomeTitular>Ze</ans:nomeTitular>"
                          "</ans:guiaOdonto>")
                          ->DadosBeneficiario();
  EXPECT_EQ(beneficiario->NumeroCarteira().Value(), "5");
  EXPECT_EQ(beneficiario->Plano().Value(), "Ouro");
  EXPECT_EQ(beneficiario->NomeEmpresa().Value(), "ACME");
  EXPECT_EQ(beneficiario->NumeroTelefone().Value(), "555");
  EXPECT_EQ(beneficiario->NomeTitular().Value(), "Ze");
  // Through the base interface the same four answer alike.
  std::shared_ptr<IDadosBeneficiario> base = beneficiario;
  EXPECT_EQ(base->NumeroCarteira().Value(), "5");
  EXPECT_EQ(ClassOf(beneficiario), "v3_00_00.TDadosBeneficiarioOdonto");
}

// The fixture lists three diagnoses, and indices 0 and 2 give A01 and C03 in document order.
TEST_P(Componentes300, DischargeDiagnosesAreListedInDocumentOrder) {
  auto saida = GuiaFixture<IGuiaResumoInternacao>("guia_resumo_internacao.xml")->DadosSaidaInternacao();
  auto diagnosticos = saida->Diagnosticos();
  ASSERT_EQ(diagnosticos->Count(), 3);
  EXPECT_EQ(diagnosticos->GetItem(0).Value(), "A01");
  EXPECT_EQ(diagnosticos->GetItem(2).Value(), "C03");
  EXPECT_EQ(saida->IndicadorAcidente().Value(), "9");
}

// Times compare against EncodeTime values, for example 8:30 and 17:00, and dates against
// EncodeDate.
TEST_P(Componentes300, SummaryHospitalisationHasTimesAndDeclarations) {
  auto internacao = GuiaFixture<IGuiaResumoInternacao>("guia_resumo_internacao.xml")->DadosInternacao();
  EXPECT_EQ(internacao->HoraInicioFaturamento().Value(), xml::EncodeTime(8, 30, 0, 0));
  EXPECT_EQ(internacao->HoraFinalFaturamento().Value(), xml::EncodeTime(17, 0, 0, 0));
  EXPECT_EQ(internacao->DataFinalFaturamento().Value(), xml::EncodeDate(2014, 2, 5));
  EXPECT_EQ(internacao->CaraterAtendimento().Value(), "2");
  EXPECT_EQ(internacao->TipoFaturamento().Value(), "4");
  EXPECT_EQ(internacao->TipoInternacao().Value(), "1");
  ASSERT_EQ(internacao->Declaracoes()->Count(), 1);
  auto declaracao = internacao->Declaracoes()->GetItem(0);
  EXPECT_EQ(declaracao->DeclaracaoNascido().Value(), "12345678901");
  EXPECT_FALSE(declaracao->IndicadorDORN().HasNode());
}

// The fees form lacks the character of care. The handle has no node yet keeps its name, as in the
// absent operations above.
TEST_P(Componentes300, FeesHospitalisationHasNoTimesAndNoCharacterOfCare) {
  auto internacao = GuiaFixture<IGuiaHonorarios>("guia_honorarios.xml")->DadosInternacao();
  EXPECT_EQ(internacao->DataInicioFaturamento().Value(), xml::EncodeDate(2014, 2, 1));
  EXPECT_FALSE(internacao->CaraterAtendimento().HasNode());
  EXPECT_EQ(internacao->CaraterAtendimento().Name(), "CaraterAtendimento");
}

}  // namespace
}  // namespace vexo::tiss
