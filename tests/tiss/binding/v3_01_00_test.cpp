// TISS 3.01.00, message side: what the schema changed against 3.00.00, read through the interfaces.
#include <gtest/gtest.h>

#include "lote_v3.h"
#include "xml/exceptions.h"

namespace vexo::tiss {
namespace {

using namespace testing;

// One fees-form professional written in the 3.01.00 way: the contractor code sits directly in
// "codigoContratado", with no code block around it. The tests below expect it read back as
// CodigoPrestadorNaOperadora "PR-9", next to grau "01", council "6", number "77", UF "35" and CBO
// "225125".
const std::string kProfissional =
    "<ans:profissionais><ans:grauParticipacao>01</ans:grauParticipacao>"
    "<ans:codigoContratado>PR-9</ans:codigoContratado><ans:nomeProfissional>ANA</ans:nomeProfissional>"
    "<ans:conselhoProfissional>6</ans:conselhoProfissional><ans:numeroConselhoProfissional>77</"
    "ans:numeroConselhoProfissional>"
    "<ans:UF>35</ans:UF><ans:CBO>225125</ans:CBO></ans:profissionais>";

// Builds a "guiaHonorarios" with a header, then the beneficiary text spliced in after it, then one
// realized procedure dated 2014-01-02 worth 10.00 that holds the given professionals. Passing ""
// as beneficiario leaves the form with no beneficiary element at all.
std::string GuiaHonorarios(const std::string& beneficiario, const std::string& profissionais = kProfissional) {
  return "<ans:guiaHonorarios><ans:cabecalhoGuia><ans:numeroGuiaPrestador>H-1</ans:numeroGuiaPrestador>"
         "</ans:cabecalhoGuia>" +
         beneficiario +
         "<ans:procedimentosRealizados><ans:procedimentoRealizado><ans:dataExecucao>2014-01-02</ans:dataExecucao>"
         "<ans:valorTotal>10.00</ans:valorTotal>" +
         profissionais + "</ans:procedimentoRealizado></ans:procedimentosRealizados></ans:guiaHonorarios>";
}

// Walks fees forms, then the first form, its realized procedures and the first procedure.
// GetItem(0) and GetProcedimento(0) assume one of each exists, which every caller ensures by
// building the message with GuiaHonorarios.
std::shared_ptr<IProcedimento> PrimeiroProcedimentoHonorarios(const Bound& b) {
  return b.GuiasTiss()->GuiasHonorarios()->GetItem(0)->ProcedimentosRealizados()->GetProcedimento(0);
}

// The first case wraps the beneficiary fields in a "beneficiario" block and expects them read. The
// second writes the same fields loose under the form, as 3.00.00 did. There the block and every
// field must answer no node, and the card number defaults to "".
TEST(Mensagem301, TheFeesBeneficiaryIsABlockAndTheFlatLayoutOf3_00_00IsNotRead) {
  struct Case {
    std::string beneficiario;
    bool hasNode;
    std::string carteira;
  } cases[] = {
      {"<ans:beneficiario><ans:numeroCarteira>0099</ans:numeroCarteira><ans:nomeBeneficiario>MARIA</"
       "ans:nomeBeneficiario>"
       "<ans:atendimentoRN>S</ans:atendimentoRN></ans:beneficiario>",
       true, "0099"},
      {"<ans:numeroCarteira>0099</ans:numeroCarteira><ans:nomeBeneficiario>MARIA</ans:nomeBeneficiario>"
       "<ans:atendimentoRN>S</ans:atendimentoRN>",
       false, ""},
  };
  // Each case binds its own message, and streaming c.beneficiario into the expectation shows which
  // input failed.
  for (const Case& c : cases) {
    Bound b = BindText(Lote("3.01.00", GuiaHonorarios(c.beneficiario)));
    auto beneficiario = b.GuiasTiss()->GuiasHonorarios()->GetItem(0)->DadosBeneficiario();
    // The class is the same in both cases, so the loose layout is told apart only by HasNode,
    // never by a null object.
    EXPECT_EQ(ClassOf(beneficiario), "v3_01_00.TDadosBeneficiarioHonorarios");
    EXPECT_EQ(beneficiario->HasNode(), c.hasNode) << c.beneficiario;
    EXPECT_EQ(beneficiario->NumeroCarteira().HasNode(), c.hasNode);
    EXPECT_EQ(beneficiario->NomeBeneficiario().HasNode(), c.hasNode);
    EXPECT_EQ(beneficiario->AtendimentoRN().HasNode(), c.hasNode);
    EXPECT_EQ(beneficiario->NumeroCarteira().ValueOrDefault(), c.carteira);
    // NumeroCNS is written in neither case, so it stays absent even when the block itself is
    // present.
    EXPECT_FALSE(beneficiario->NumeroCNS().HasNode());
  }
}

TEST(Mensagem301, FeesFormsUnderThe3_00_00NameAreNotInTheBatch) {
  std::string individual = GuiaHonorarios("");
  // find hits the opening tag and rfind the closing one; 14 is the length of "guiaHonorarios".
  // Renaming both keeps the XML well formed while the form matches no 3.01.00 element.
  individual.replace(individual.find("guiaHonorarios"), 14, "guiaHonorarioIndividual");
  individual.replace(individual.rfind("guiaHonorarios"), 14, "guiaHonorarioIndividual");
  Bound b = BindText(Lote("3.01.00", individual));
  // The three views of the batch agree: the typed fees list, the declared count and the generic
  // form list are all empty.
  EXPECT_EQ(b.GuiasTiss()->GuiasHonorarios()->Count(), 0);
  EXPECT_EQ(b.LoteGuias()->QtdGuias(), 0);
  EXPECT_TRUE(b.LoteGuias()->Guias().empty());
}

TEST(Mensagem301, FeesProceduresAreNotNumbered) {
  Bound b = BindText(Lote("3.01.00", GuiaHonorarios("")));
  auto procedimento = PrimeiroProcedimentoHonorarios(b);
  EXPECT_EQ(ClassOf(procedimento), "v3_01_00.TProcedimentoHonorarios");
  // An unwritten sequencialItem is absent, and ValueOrDefault gives 0 for it.
  EXPECT_FALSE(procedimento->SequencialItem().HasNode());
  EXPECT_EQ(procedimento->SequencialItem().ValueOrDefault(), 0);
  // Value() on an absent node raises EInexistentBinding. Raised runs the lambda, and its result is
  // compared with the message text, which names the binding.
  EXPECT_EQ(Raised<xml::EInexistentBinding>([&] { procedimento->SequencialItem().Value(); }),
            "Binding \"SequencialItem\" not exists.");
  EXPECT_DOUBLE_EQ(procedimento->ValorTotal().Value(), 10.0);
}

// The flat "codigoContratado" is presented through the code-block interface. The adapter has no
// node of its own (HasNode false, Node null), yet it answers CodigoPrestadorNaOperadora with the
// flat value, and CpfContratado is absent.
TEST(Mensagem301, TheProfessionalsFlatCodeIsPresentedAsACodeBlock) {
  Bound b = BindText(Lote("3.01.00", GuiaHonorarios("")));
  auto equipe = PrimeiroProcedimentoHonorarios(b)->Equipe();
  ASSERT_EQ(equipe->Count(), 1);
  auto profissional = equipe->GetItem(0);
  EXPECT_EQ(ClassOf(profissional), "v3_01_00.TEquipeHonorarios");
  auto codigo = profissional->CodigoProfissional();
  EXPECT_EQ(ClassOf(codigo), "v3_01_00.TEquipeProfissionalCodigoHonorarios");
  EXPECT_FALSE(codigo->HasNode());
  EXPECT_EQ(codigo->Node(), nullptr);
  EXPECT_EQ(codigo->CodigoPrestadorNaOperadora().Value(), "PR-9");
  EXPECT_FALSE(codigo->CpfContratado().HasNode());
  EXPECT_EQ(Raised<xml::EInexistentBinding>([&] { codigo->CpfContratado().Value(); }),
            "Binding \"CpfContratado\" not exists.");
  // Asking the professional again returns the very same object, not a new adapter.
  EXPECT_EQ(profissional->CodigoProfissional(), codigo);
  EXPECT_EQ(profissional->GrauParticipacao().Value(), "01");
  EXPECT_EQ(profissional->NomeProfissional().Value(), "ANA");
  EXPECT_EQ(profissional->Conselho().Value(), "6");
  EXPECT_EQ(profissional->NumeroConselho().Value(), "77");
  EXPECT_EQ(profissional->UF().Value(), "35");
  EXPECT_EQ(profissional->CBOS().Value(), "225125");
}

// The adapter holds its professional weakly: once the file is gone it answers absent handles.
TEST(Mensagem301, TheCodeAdapterAnswersAbsentOnceTheFileIsGone) {
  // codigo is declared outside the block so that it outlives the Bound, which is destroyed at the
  // closing brace.
  std::shared_ptr<IEquipeProfissionalCodigo> codigo;
  {
    Bound b = BindText(Lote("3.01.00", GuiaHonorarios("")));
    codigo = PrimeiroProcedimentoHonorarios(b)->Equipe()->GetItem(0)->CodigoProfissional();
    EXPECT_EQ(codigo->CodigoPrestadorNaOperadora().Value(), "PR-9");
  }
  // codigo keeps the adapter alive, but its field no longer answers "PR-9": it reports no node.
  EXPECT_FALSE(codigo->CodigoPrestadorNaOperadora().HasNode());
}

// In 3.01.00 "dadosExecutante" holds a "contratadoExecutante" block, identified here by CPF, next
// to "CNES". The contractor's operator code is not written, so only CPF and name are present.
TEST(Mensagem301, TheSpSadtExecutorHoldsAContractorBlockAndItsCNES) {
  Bound b = BindText(
      Lote("3.01.00",
           "<ans:guiaSP-SADT><ans:dadosExecutante><ans:contratadoExecutante><ans:cpfContratado>12345678909</"
           "ans:cpfContratado>"
           "<ans:nomeContratado>LAB</ans:nomeContratado></ans:contratadoExecutante><ans:CNES>1234567</ans:CNES>"
           "</ans:dadosExecutante><ans:dadosAtendimento><ans:tipoAtendimento>05</ans:tipoAtendimento>"
           "<ans:indicacaoAcidente>9</ans:indicacaoAcidente><ans:tipoConsulta>1</ans:tipoConsulta>"
           "<ans:motivoEncerramento>41</ans:motivoEncerramento></ans:dadosAtendimento></ans:guiaSP-SADT>"));
  auto guia = b.GuiasTiss()->GuiasSpSadt()->GetItem(0);
  auto executante = guia->DadosExecutante();
  EXPECT_EQ(ClassOf(executante), "v3_01_00.TDadosExecutante");
  EXPECT_EQ(executante->CNES().Value(), "1234567");
  auto contratado = executante->ContratadoExecutante();
  EXPECT_EQ(ClassOf(contratado), "v3_01_00.TContratadoDados");
  EXPECT_TRUE(contratado->HasNode());
  EXPECT_EQ(contratado->Cpf().Value(), "12345678909");
  EXPECT_FALSE(contratado->CodigoPrestadorNaOperadora().HasNode());
  EXPECT_EQ(contratado->Nome().Value(), "LAB");

  auto atendimento = guia->DadosAtendimento();
  EXPECT_EQ(ClassOf(atendimento), "v3_01_00.TDadosAtendimento");
  EXPECT_EQ(atendimento->TipoAtendimento().Value(), "05");
  EXPECT_EQ(atendimento->IndicacaoAcidente().Value(), "9");
  EXPECT_EQ(atendimento->TipoConsulta().Value(), "1");
  EXPECT_EQ(atendimento->MotivoEncerramento().Value(), "41");
  // regimeAtendimento and saudeOcupacional are not written in this text, so both must answer no
  // node.
  EXPECT_FALSE(atendimento->RegimeAtendimento().HasNode());
  EXPECT_FALSE(atendimento->SaudeOcupacional().HasNode());
}

// Each case writes the closing reason under a name other than "motivoEncerramento". The lambda
// reads MotivoEncerramento of that form type, which must stay absent, so these names are not
// mapped to it.
TEST(Mensagem301, TheOldNamesOfTheClosingReasonAreNotRead) {
  struct Case {
    std::string guia;
    std::function<xml::Node<std::string>(const Bound&)> motivo;
  } cases[] = {
      {"<ans:guiaSP-SADT><ans:dadosAtendimento><ans:motivoSaida>41</ans:motivoSaida></ans:dadosAtendimento>"
       "</ans:guiaSP-SADT>",
       [](const Bound& b) {
         return b.GuiasTiss()->GuiasSpSadt()->GetItem(0)->DadosAtendimento()->MotivoEncerramento();
       }},
      {"<ans:guiaResumoInternacao><ans:dadosSaidaInternacao><ans:motivoSaidaInternacao>12</ans:motivoSaidaInternacao>"
       "</ans:dadosSaidaInternacao></ans:guiaResumoInternacao>",
       [](const Bound& b) {
         return b.GuiasTiss()->GuiasResumoInternacao()->GetItem(0)->DadosSaidaInternacao()->MotivoEncerramento();
       }},
  };
  for (const Case& c : cases) {
    Bound b = BindText(Lote("3.01.00", c.guia));
    EXPECT_FALSE(c.motivo(b).HasNode()) << c.guia;
  }
}

// Four diagnoses must come back in the order written, and none at all must give an empty list.
TEST(Mensagem301, TheDischargeBlockListsItsDiagnosesInDocumentOrder) {
  struct Case {
    std::string diagnosticos;
    std::vector<std::string> expected;
  } cases[] = {
      {"<ans:diagnostico>A01</ans:diagnostico><ans:diagnostico>B02</ans:diagnostico>"
       "<ans:diagnostico>C03</ans:diagnostico><ans:diagnostico>D04</ans:diagnostico>",
       {"A01", "B02", "C03", "D04"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    Bound b = BindText(Lote("3.01.00", "<ans:guiaResumoInternacao><ans:dadosSaidaInternacao>" + c.diagnosticos +
                                           "<ans:indicadorAcidente>0</ans:indicadorAcidente>"
                                           "<ans:motivoEncerramento>12</ans:motivoEncerramento>"
                                           "</ans:dadosSaidaInternacao></ans:guiaResumoInternacao>"));
    auto saida = b.GuiasTiss()->GuiasResumoInternacao()->GetItem(0)->DadosSaidaInternacao();
    EXPECT_EQ(ClassOf(saida), "v3_01_00.TDadosSaidaInternacao");
    // AsReadOnlyList yields the repeated nodes in document order, and Value is called on each
    // because every listed element carries text.
    std::vector<std::string> read;
    for (const auto& d : saida->Diagnosticos()->AsReadOnlyList()) read.push_back(d.Value());
    EXPECT_EQ(read, c.expected);
    // The siblings after the repeated diagnoses still read, so the list does not take in the
    // elements that follow it.
    EXPECT_EQ(saida->IndicadorAcidente().Value(), "0");
    EXPECT_EQ(saida->MotivoEncerramento().Value(), "12");
  }
}

// The header carries an "assinaturaDigital" element that 3.01.00 has no binding for. The other
// header fields must bind regardless.
TEST(Mensagem301, AHeaderThatStillCarriesTheSignatureBindsTheRest) {
  Bound b = BindText(Mensagem("3.01.00", "",
                              "<ans:identificacaoTransacao><ans:tipoTransacao>ENVIO_LOTE_GUIAS</ans:tipoTransacao>"
                              "</ans:identificacaoTransacao><ans:origem><ans:registroANS>123456</ans:registroANS>"
                              "</ans:origem><ans:destino><ans:registroANS>654321</ans:registroANS></ans:destino>"
                              "<ans:assinaturaDigital>x</ans:assinaturaDigital>"));
  auto cabecalho = b.mensagem->Cabecalho();
  EXPECT_EQ(ClassOf(cabecalho), "v3_01_00.TCabecalhoMensagemTiss");
  // ContainBinding is reached through a cast to the concrete binding type. It returns false
  // because no child is registered under that name.
  EXPECT_FALSE(std::dynamic_pointer_cast<xml::TXmlBinding>(cabecalho)->ContainBinding("ans:assinaturaDigital"));
  EXPECT_EQ(cabecalho->IdentificacaoTransacao()->TipoTransacao().Value(), "ENVIO_LOTE_GUIAS");
  EXPECT_EQ(ClassOf(cabecalho->IdentificacaoTransacao()), "v3_01_00.TIdentificacaoTransacao");
  EXPECT_EQ(cabecalho->Origem()->RegistroANS().Value(), "123456");
  EXPECT_EQ(cabecalho->Destino()->RegistroANS().Value(), "654321");
  EXPECT_EQ(cabecalho->Versao().Value(), "3.01.00");
}

// The fixture is bound with the version given as BindLote's second argument. The form gets the
// 3.01.00 class, while each of its blocks is a 3.00.00 class; 80.0 and "3344556" come from the
// fixture.
TEST(Mensagem301, TheConsultationFormIsReadThroughThe3_00_00Blocks) {
  Bound b = BindLote("v3_02_01/lote_consulta.xml", "3.01.00");
  auto guia = b.GuiasTiss()->GuiasConsulta()->GetItem(0);
  EXPECT_EQ(ClassOf(guia), "v3_01_00.TGuiaConsulta");
  EXPECT_EQ(ClassOf(guia->DadosBeneficiario()), "v3_00_00.TDadosBeneficiario");
  EXPECT_EQ(ClassOf(guia->ContratadoExecutante()), "v3_00_00.TContratadoExecutanteConsulta");
  EXPECT_EQ(ClassOf(guia->ProfissionalExecutante()), "v3_00_00.TProfissionalDados");
  auto atendimento = guia->DadosAtendimento();
  EXPECT_EQ(ClassOf(atendimento), "v3_00_00.TDadosAtendimentoConsulta");
  // CoberturaEspecial, RegimeAtendimento and SaudeOcupacional must all read absent in this
  // version.
  EXPECT_FALSE(atendimento->CoberturaEspecial().HasNode());
  EXPECT_FALSE(atendimento->RegimeAtendimento().HasNode());
  EXPECT_FALSE(atendimento->SaudeOcupacional().HasNode());
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 80.0);
  EXPECT_EQ(guia->ContratadoExecutante()->CNES().Value(), "3344556");
}

}  // namespace
}  // namespace vexo::tiss
