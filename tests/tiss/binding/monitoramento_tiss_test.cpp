// Monitoring and quality-monitoring files of TISS 3.01.00 to 3.03.03: what each version reads, what
// it answers as absent, where it places what it creates, and the classes of its own it binds with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tiss/binding/factory.h"
#include "tiss/core/exceptions.h"
#include "xml/datetime.h"
#include "xml/exceptions.h"
#include "xml/writer.h"
#include "xml/xml.h"

namespace vexo::tiss {
namespace {

// Declares the ans prefix on the root, so every generated file resolves its ans: elements.
const std::string kNs = " xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\"";

// Records what each version has. The tests loop over all versions and branch on these flags
// instead of on the version text.
struct Versao {
  const char* texto;
  bool formaEnvio;          // 3.03.00 on: the form of sending instead of the paper flag
  bool pacotes;             // 3.02.00 on: package details
  bool coParticipacao;      // 3.03.00 on
  bool quantidadePrimeiro;  // 3.02.00 on: the informed quantity before the informed value
};
// The flags switch on in two steps: package details and the quantity-first order at 3.02.00, then
// the form of sending and co-participation at 3.03.00.
constexpr Versao kVersoes[] = {
    {"3.01.00", false, false, false, false}, {"3.02.00", false, true, false, true},
    {"3.02.01", false, true, false, true},   {"3.02.02", false, true, false, true},
    {"3.03.00", true, true, true, true},     {"3.03.01", true, true, true, true},
    {"3.03.02", true, true, true, true},     {"3.03.03", true, true, true, true},
};

// Replaces every dot, so "3.02.01" gives "v3_02_01", the unit prefix of the classes that version
// binds with.
std::string Unit(const std::string& versao) {
  std::string unit = "v" + versao;
  for (char& c : unit)
    if (c == '.') c = '_';
  return unit;
}

// Builds a whole file: a header with lot 7, competence 202301 and the given version; the message
// body as passed; and an epilogue whose hash is "H". The transaction type defaults to
// MONITORAMENTO, and the quality test passes QUALIDADE instead.
std::string Arquivo(const std::string& versao, const std::string& mensagem, const std::string& tipo = "MONITORAMENTO") {
  return "<ans:mensagemEnvioANS" + kNs + "><ans:cabecalho><ans:identificacaoTransacao><ans:tipoTransacao>" + tipo +
         "</ans:tipoTransacao><ans:numeroLote>7</ans:numeroLote><ans:competenciaLote>202301</ans:competenciaLote>"
         "<ans:dataRegistroTransacao>2023-02-10</ans:dataRegistroTransacao><ans:horaRegistroTransacao>08:30:00"
         "</ans:horaRegistroTransacao></ans:identificacaoTransacao><ans:registroANS>123456</ans:registroANS>"
         "<ans:versaoPadrao>" +
         versao + "</ans:versaoPadrao></ans:cabecalho><ans:Mensagem>" + mensagem +
         "</ans:Mensagem><ans:epilogo><ans:hash>H</ans:hash></ans:epilogo></ans:mensagemEnvioANS>";
}

// A file whose one guide holds AGuia; the guide need not be complete, as everything is read by name.
std::string ComGuia(const std::string& versao, const std::string& guia) {
  // The operator block always holds exactly this one guide, which is why Bound::Guia reads index
  // 0.
  return Arquivo(versao, "<ans:operadoraParaANS><ans:guiaMonitoramento>" + guia +
                             "</ans:guiaMonitoramento></ans:operadoraParaANS>");
}

// Holds the file by its general interface, so quality files, which are not monitoring files, bind
// too; Monitoramento gives null for them.
struct Bound {
  std::shared_ptr<xml::IXml> xml;
  std::shared_ptr<IArquivoTiss> arquivo;

  std::shared_ptr<IMonitoramento> Monitoramento() const { return std::dynamic_pointer_cast<IMonitoramento>(arquivo); }
  std::shared_ptr<IGuiaMonitoramento> Guia() const {
    return Monitoramento()->OperadoraParaAns()->GuiasMonitoramento()->GetItem(0);
  }
  std::string Written() const { return xml::TXmlMappingWriter().Write(xml->DocumentNode()); }
};

// The result is not checked here. The factory throws for a file type a version lacks, and the
// quality test relies on that exception reaching it.
Bound Bind(const std::string& text) {
  Bound b;
  b.xml = xml::TXml::Create(text);
  b.arquivo = TArquivoTissFactory().GetNewArquivoTiss(b.xml);
  return b;
}

std::string ClassOf(const std::shared_ptr<xml::IXmlBinding>& binding) {
  auto object = std::dynamic_pointer_cast<xml::TXmlBinding>(binding);
  return object ? object->ClassName() : "";
}

// Returns the tag of the EInexistentBinding that Value throws, or "(read)" when Value succeeds;
// any other exception passes through.
template <class T>
std::string InexistentTag(const xml::Node<T>& node) {
  try {
    node.Value();
  } catch (const xml::EInexistentBinding& e) {
    return e.Tag();
  }
  return "(read)";
}

TEST(TissMonitoring, EachVersionBindsWithClassesOfItsOwnUnitAndItsOwnEpilogue) {
  for (const Versao& v : kVersoes) {
    SCOPED_TRACE(v.texto);
    Bound b = Bind(ComGuia(v.texto, "<ans:tipoRegistro>1</ans:tipoRegistro>"));
    ASSERT_NE(b.Monitoramento(), nullptr);
    EXPECT_EQ(b.arquivo->Versao(), v.texto);
    const std::string unit = Unit(v.texto);
    EXPECT_EQ(ClassOf(b.arquivo), unit + ".TMonitoramento");
    // Header, operator block, guide and epilogue all come from the version's own unit rather than
    // a shared one.
    EXPECT_EQ(ClassOf(b.Monitoramento()->Cabecalho()), unit + ".TCabecalhoMonitoramento");
    EXPECT_EQ(ClassOf(b.Monitoramento()->OperadoraParaAns()), unit + ".TOperadoraParaAns");
    EXPECT_EQ(ClassOf(b.Guia()), unit + ".TGuiaMonitoramento");
    EXPECT_EQ(ClassOf(b.Monitoramento()->Epilogo()), unit + ".TEpilogo");
    EXPECT_EQ(b.arquivo->Hash().ValueOrDefault(), "H");
  }
}

// The header's transaction is the monitoring one in every version, never the message header's.
TEST(TissMonitoring, TheTransactionAnswersTheMonitoringOperations) {
  for (const Versao& v : kVersoes) {
    SCOPED_TRACE(v.texto);
    // An empty guide is enough, as only the header is read.
    Bound b = Bind(ComGuia(v.texto, ""));
    auto cabecalho = b.Monitoramento()->Cabecalho();
    auto transacao = cabecalho->IdentificacaoTransacao();
    // The transaction is a monitoring type of its own, not the message header's
    // IIdentificacaoTransacao, yet it still answers lot, competence, date and time.
    EXPECT_EQ(std::dynamic_pointer_cast<IIdentificacaoTransacao>(transacao), nullptr);
    EXPECT_EQ(transacao->NumeroLote().ValueOrDefault(), "7");
    EXPECT_EQ(transacao->CompetenciaLote().ValueOrDefault(), "202301");
    EXPECT_EQ(transacao->DataRegistroTransacao().ValueOrDefault(), xml::EncodeDate(2023, 2, 10));
    EXPECT_EQ(transacao->HoraRegistroTransacao().ValueOrDefault(), "08:30:00");
    EXPECT_EQ(cabecalho->Versao().ValueOrDefault(), v.texto);
  }
}

TEST(TissMonitoring, PaperFlagOrFormOfSendingEachInItsVersions) {
  for (const Versao& v : kVersoes) {
    SCOPED_TRACE(v.texto);
    // The guide holds both the paper flag and the form of sending; which one is read depends only
    // on the version.
    Bound b = Bind(ComGuia(v.texto,
                           "<ans:tipoRegistro>1</ans:tipoRegistro><ans:indicadorEnvioPapel>N"
                           "</ans:indicadorEnvioPapel><ans:formaEnvio>2</ans:formaEnvio>"));
    auto guia = b.Guia();
    xml::Node<std::string> lido = v.formaEnvio ? guia->FormaEnvio() : guia->IndicadorEnvioPapel();
    xml::Node<std::string> ausente = v.formaEnvio ? guia->IndicadorEnvioPapel() : guia->FormaEnvio();
    EXPECT_EQ(lido.ValueOrDefault(), v.formaEnvio ? "2" : "N");
    EXPECT_FALSE(ausente.HasNode());
    EXPECT_EQ(ausente.ValueOrDefault(), "");
    // The absent element throws, with the operation's name as its tag.
    EXPECT_EQ(InexistentTag(ausente), v.formaEnvio ? "IndicadorEnvioPapel" : "FormaEnvio");
  }
}

TEST(TissMonitoring, DiagnosisCodesAreReadUnderTheirVersionsSpelling) {
  for (const Versao& v : kVersoes) {
    SCOPED_TRACE(v.texto);
    // The group alternates two spellings of the code element. Versions from 3.03.00 read
    // diagnosticoCID and earlier ones read diagnoticoCID, each ignoring the other spelling:
    // 3.02.02 yields A01 and C03, while 3.03.00 yields B02 and D04. The formaEnvio flag marks that
    // same boundary.
    Bound b = Bind(ComGuia(v.texto,
                           "<ans:diagnosticosCID10><ans:diagnoticoCID>A01</ans:diagnoticoCID>"
                           "<ans:diagnosticoCID>B02</ans:diagnosticoCID><ans:diagnoticoCID>C03"
                           "</ans:diagnoticoCID><ans:diagnosticoCID>D04</ans:diagnosticoCID>"
                           "</ans:diagnosticosCID10>"));
    std::vector<std::string> codes;
    for (const auto& d : b.Guia()->DiagnosticosCid10()->AsReadOnlyList())
      codes.push_back(d->DiagnosticoCid().ValueOrDefault());
    const std::vector<std::string> expected =
        v.formaEnvio ? std::vector<std::string>{"B02", "D04"} : std::vector<std::string>{"A01", "C03"};
    EXPECT_EQ(codes, expected);
  }
}

TEST(TissMonitoring, CoParticipationAndPackageDetailsOnlyWhereTheVersionHasThem) {
  // One procedure with co-participation and three package details, the second without a quantity,
  // plus a guide total of co-participation.
  const std::string guia =
      "<ans:valoresGuia><ans:valorTotalCoParticipacao>9.50</ans:valorTotalCoParticipacao></ans:valoresGuia>"
      "<ans:procedimentos><ans:valorCoParticipacao>4.25</ans:valorCoParticipacao>"
      "<ans:detalhePacote><ans:codigoProcedimento>P1</ans:codigoProcedimento><ans:quantidade>1</ans:quantidade>"
      "</ans:detalhePacote><ans:detalhePacote><ans:codigoProcedimento>P2</ans:codigoProcedimento>"
      "</ans:detalhePacote><ans:detalhePacote><ans:codigoProcedimento>P3</ans:codigoProcedimento>"
      "<ans:quantidade>2.5</ans:quantidade></ans:detalhePacote></ans:procedimentos>";
  for (const Versao& v : kVersoes) {
    SCOPED_TRACE(v.texto);
    Bound b = Bind(ComGuia(v.texto, guia));
    auto procedimento = b.Guia()->Procedimentos()->GetItem(0);
    EXPECT_EQ(procedimento->ValorCoParticipacao().HasNode(), v.coParticipacao);
    // Converting the node to double gives 4.25 where the version has the element, and the test
    // expects 0 where it does not.
    EXPECT_DOUBLE_EQ(procedimento->ValorCoParticipacao(), v.coParticipacao ? 4.25 : 0);
    EXPECT_EQ(b.Guia()->ValoresGuia()->ValorTotalCoParticipacao().HasNode(), v.coParticipacao);
    EXPECT_DOUBLE_EQ(b.Guia()->ValoresGuia()->ValorTotalCoParticipacao(), v.coParticipacao ? 9.5 : 0);
    if (!v.coParticipacao) {
      // Before 3.03.00 the value is missing by version, so Value throws with the operation's name.
      EXPECT_EQ(InexistentTag(procedimento->ValorCoParticipacao()), "ValorCoParticipacao");
    }
    std::vector<std::string> pacotes;
    for (const auto& p : procedimento->DetalhePacote()->AsReadOnlyList())
      pacotes.push_back(p->CodigoProcedimento().ValueOrDefault());
    const std::vector<std::string> expected =
        v.pacotes ? std::vector<std::string>{"P1", "P2", "P3"} : std::vector<std::string>{};
    EXPECT_EQ(pacotes, expected);
  }
}

// Operations read by name whatever the order; the order of the content model places what is created.
TEST(TissMonitoring, InformedValueAndQuantityAreCreatedInTheirVersionsOrder) {
  for (const Versao& v : kVersoes) {
    SCOPED_TRACE(v.texto);
    // The procedure holds only a face and a paid quantity. The informed value and quantity are
    // created by the setters below, value first.
    Bound b = Bind(ComGuia(v.texto,
                           "<ans:procedimentos><ans:denteFace>O</ans:denteFace><ans:quantidadePaga>1"
                           "</ans:quantidadePaga></ans:procedimentos>"));
    auto procedimento = b.Guia()->Procedimentos()->GetItem(0);
    procedimento->ValorInformado().SetValue(10);
    procedimento->QuantidadeInformada().SetValue(2);
    const std::string written = b.Written();
    // The written order follows the version's content model, not the order of the setters. 3.01.00
    // puts the value first and later versions put the quantity first, both right after denteFace.
    const std::string ordem = v.quantidadePrimeiro
                                  ? "<ans:quantidadeInformada>2</ans:quantidadeInformada><ans:valorInformado>10"
                                  : "<ans:valorInformado>10</ans:valorInformado><ans:quantidadeInformada>2";
    EXPECT_NE(written.find("<ans:denteFace>O</ans:denteFace>" + ordem), std::string::npos) << written;
  }
}

TEST(TissMonitoring, BeneficiaryIsIdentifiedByCardOrByTheDataOfOneWithout) {
  for (const Versao& v : kVersoes) {
    SCOPED_TRACE(v.texto);
    Bound cartao = Bind(ComGuia(v.texto,
                                "<ans:dadosBeneficiario><ans:identBeneficiario><ans:numeroCartaoNacionalSaude>"
                                "898001234567890</ans:numeroCartaoNacionalSaude></ans:identBeneficiario>"
                                "</ans:dadosBeneficiario>"));
    auto identificacao = cartao.Guia()->Beneficiario()->IdentificacaoBeneficiario();
    EXPECT_EQ(identificacao->NumeroCartaoNacionalSaude().ValueOrDefault(), "898001234567890");
    // With a card, the without-card data has no node.
    EXPECT_FALSE(identificacao->DadosSemCartao()->HasNode());

    Bound semCartao = Bind(ComGuia(v.texto,
                                   "<ans:dadosBeneficiario><ans:identBeneficiario><ans:dadosSemCartao>"
                                   "<ans:sexo>3</ans:sexo><ans:dataNascimento>1975-12-01</ans:dataNascimento>"
                                   "<ans:municipioResidencia>330455</ans:municipioResidencia>"
                                   "</ans:dadosSemCartao></ans:identBeneficiario></ans:dadosBeneficiario>"));
    // Here the data sits in its own dadosSemCartao element, and the adapter is the version's
    // TDadosSemCartaoMonitoramento.
    identificacao = semCartao.Guia()->Beneficiario()->IdentificacaoBeneficiario();
    EXPECT_FALSE(identificacao->NumeroCartaoNacionalSaude().HasNode());
    auto dados = identificacao->DadosSemCartao();
    EXPECT_TRUE(dados->HasNode());
    EXPECT_EQ(ClassOf(dados), Unit(v.texto) + ".TDadosSemCartaoMonitoramento");
    EXPECT_EQ(dados->Sexo().ValueOrDefault(), "3");
    EXPECT_EQ(dados->DataNascimento().ValueOrDefault(), xml::EncodeDate(1975, 12, 1));
    EXPECT_EQ(dados->MunicipioResidencia().ValueOrDefault(), "330455");
  }
}

// ---- quality monitoring -------------------------------------------------------------------------

struct QualityVisitor : IArquivoTissVisitor {
  // Every guide kind records the same word, so only the file-level calls are told apart.
  std::vector<std::string> calls;
  void Visit(const std::shared_ptr<IMensagemTiss>&) override { calls.push_back("mensagem"); }
  void Visit(const std::shared_ptr<ILoteGuias>&) override { calls.push_back("lote"); }
  void Visit(const std::shared_ptr<IGuiaConsulta>&) override { calls.push_back("guia"); }
  void Visit(const std::shared_ptr<IGuiaSpSadt>&) override { calls.push_back("guia"); }
  void Visit(const std::shared_ptr<IGuiaResumoInternacao>&) override { calls.push_back("guia"); }
  void Visit(const std::shared_ptr<IGuiaHonorarios>&) override { calls.push_back("guia"); }
  void Visit(const std::shared_ptr<IGuiaOdonto>&) override { calls.push_back("guia"); }
  void Visit(const std::shared_ptr<IMonitoramento>&) override { calls.push_back("monitoramento"); }
  void Visit(const std::shared_ptr<IMonitoramentoQualidade>& q) override { calls.push_back(q ? "qualidade" : "null"); }
  void Visit(const std::shared_ptr<IGuiaMonitoramento>&) override { calls.push_back("guia monitoramento"); }
};

TEST(TissQualityMonitoring, BindsFrom3_03_00AndReadsOnlyItsEpilogue) {
  for (const Versao& v : kVersoes) {
    SCOPED_TRACE(v.texto);
    const std::string text = Arquivo(v.texto, "<ans:ansParaOperadora/>", "QUALIDADE");
    // Before 3.03.00 the factory has no quality file and throws ETissMessageNotImplemented, with a
    // message that names the version.
    if (!v.formaEnvio) {
      try {
        Bind(text);
        ADD_FAILURE() << "bound a quality file";
      } catch (const ETissMessageNotImplemented& e) {
        EXPECT_EQ(e.Message(), std::string("Tipo de arquivo TISS não implementado na versão ") + v.texto + " do TISS.");
      }
      continue;
    }
    Bound b = Bind(text);
    auto qualidade = std::dynamic_pointer_cast<IMonitoramentoQualidade>(b.arquivo);
    ASSERT_NE(qualidade, nullptr);
    // A quality file is not a monitoring file, so the cast gives null.
    EXPECT_EQ(b.Monitoramento(), nullptr);
    EXPECT_EQ(b.arquivo->TipoArquivo(), taMonitoramentoQualidade);
    EXPECT_EQ(ClassOf(b.arquivo), Unit(v.texto) + ".TMonitoramentoQualidade");
    EXPECT_EQ(ClassOf(qualidade->Epilogo()), Unit(v.texto) + ".TEpilogo");
    EXPECT_EQ(qualidade->Epilogo()->Hash().ValueOrDefault(), "H");
    EXPECT_EQ(b.arquivo->Hash().ValueOrDefault(), "H");
    QualityVisitor visitor;
    b.arquivo->Accept(visitor);
    // Accept calls only the quality overload, and only once.
    EXPECT_EQ(visitor.calls, std::vector<std::string>{"qualidade"});
  }
}

}  // namespace
}  // namespace vexo::tiss
