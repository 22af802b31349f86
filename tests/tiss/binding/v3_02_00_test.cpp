// TISS 3.02.00 to 3.03.03, message side: the coded fees-form professional from 3.02.00, the header
// with "Padrao" from 3.02.02, and everything else bound as in 3.01.00.
#include <gtest/gtest.h>

#include "lote_v3.h"
#include "xml/exceptions.h"

namespace vexo::tiss {
namespace {

using namespace testing;

// The seven versions that share this file's expectations. Later checks compare them as plain
// strings, which orders them correctly because every part has the same width. For example,
// "3.03.00" >= "3.02.02" because '3' > '2' at the fourth character.
const char* const kVersoes32[] = {"3.02.00", "3.02.01", "3.02.02", "3.03.00", "3.03.01", "3.03.02", "3.03.03"};

// A fees form reduced to one professional, with the identifying element spliced in between
// grauParticipacao and nomeProfissional. It has no header, beneficiary or values.
std::string Profissional(const std::string& codigo) {
  return "<ans:guiaHonorarios><ans:procedimentosRealizados><ans:procedimentoRealizado><ans:profissionais>"
         "<ans:grauParticipacao>00</ans:grauParticipacao>" +
         codigo +
         "<ans:nomeProfissional>ANA</ans:nomeProfissional><ans:CBO>225125</ans:CBO></ans:profissionais>"
         "</ans:procedimentoRealizado></ans:procedimentosRealizados></ans:guiaHonorarios>";
}

// Returns the first professional of the first realized procedure of the first fees form.
std::shared_ptr<IEquipe> PrimeiroProfissional(const Bound& b) {
  auto guia = b.GuiasTiss()->GuiasHonorarios()->GetItem(0);
  return guia->ProcedimentosRealizados()->GetProcedimento(0)->Equipe()->GetItem(0);
}

// Three cases run for each version: a CPF inside "codProfissional", an operator code inside it,
// and the flat 3.01.00 "codigoContratado". Form, procedure and team classes are v3_02_00 in all
// seven versions.
TEST(Mensagem302, TheFeesProfessionalNamesItselfByACodeBlock) {
  struct Case {
    std::string codigo;
    bool hasNode;
    std::string naOperadora, cpf;
  } cases[] = {
      {"<ans:codProfissional><ans:cpfContratado>12345678909</ans:cpfContratado></ans:codProfissional>", true, "",
       "12345678909"},
      {"<ans:codProfissional><ans:codigoPrestadorNaOperadora>P-1</ans:codigoPrestadorNaOperadora></"
       "ans:codProfissional>",
       true, "P-1", ""},
      // The flat code of 3.01.00 is not read any more.
      {"<ans:codigoContratado>PR-9</ans:codigoContratado>", false, "", ""},
  };
  for (const char* versao : kVersoes32) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(versao) + " " + c.codigo);
      Bound b = BindText(Lote(versao, Profissional(c.codigo)));
      auto guia = b.GuiasTiss()->GuiasHonorarios()->GetItem(0);
      EXPECT_EQ(ClassOf(guia), "v3_02_00.TGuiaHonorarios");
      EXPECT_EQ(ClassOf(guia->ProcedimentosRealizados()), "v3_02_00.TProcedimentosRealizadosHonorarios");
      EXPECT_EQ(ClassOf(guia->ProcedimentosRealizados()->GetProcedimento(0)), "v3_02_00.TProcedimentoHonorarios");
      auto profissional = PrimeiroProfissional(b);
      EXPECT_EQ(ClassOf(profissional), "v3_02_00.TEquipeHonorarios");
      auto codigo = profissional->CodigoProfissional();
      EXPECT_EQ(ClassOf(codigo), "v3_02_00.TEquipeProfissionalCodigo");
      EXPECT_EQ(codigo->HasNode(), c.hasNode);
      // An empty expected string means the field must be absent, and then ValueOrDefault returns
      // "".
      EXPECT_EQ(codigo->CodigoPrestadorNaOperadora().HasNode(), !c.naOperadora.empty());
      EXPECT_EQ(codigo->CodigoPrestadorNaOperadora().ValueOrDefault(), c.naOperadora);
      EXPECT_EQ(codigo->CpfContratado().HasNode(), !c.cpf.empty());
      EXPECT_EQ(codigo->CpfContratado().ValueOrDefault(), c.cpf);
      EXPECT_EQ(profissional->CBOS().Value(), "225125");
      EXPECT_EQ(profissional->GrauParticipacao().Value(), "00");
    }
  }
}

// The version is read from "versaoPadrao" up to 3.02.01 and from "Padrao" after; the file factory
// finds the version in either element, so a header in the other spelling still binds.
TEST(Mensagem302, TheHeaderNamesItsVersionInVersaoPadraoThenInPadrao) {
  for (const char* versao : kVersoes32) {
    // padrao is true from 3.02.02 on, by the string ordering of kVersoes32.
    const bool padrao = std::string(versao) >= "3.02.02";
    for (const std::string elemento : {"ans:versaoPadrao", "ans:Padrao"}) {
      SCOPED_TRACE(std::string(versao) + " " + elemento);
      // Each message has only a header holding the version under one of the two spellings. Every
      // version is thus tried with both.
      Bound b = BindText("<ans:mensagemTISS" + kNs + "><ans:cabecalho><" + elemento + ">" + versao + "</" + elemento +
                         "></ans:cabecalho></ans:mensagemTISS>");
      // The file-level version is found under either spelling, so it matches in every case.
      EXPECT_EQ(b.arquivo->Versao(), versao);
      auto lido = b.mensagem->Cabecalho()->Versao();
      // The header field reads only when the element written is the one this version binds. For
      // example, 3.02.01 with "ans:Padrao" gives false == true, so Versao() is absent and "" even
      // though the file reports 3.02.01.
      const bool esperado = padrao == (elemento == "ans:Padrao");
      EXPECT_EQ(lido.HasNode(), esperado);
      EXPECT_EQ(lido.ValueOrDefault(), esperado ? versao : "");
    }
  }
}

// The header class follows each version's own unit. Its sub-blocks come from v3_01_00 before
// 3.02.02 and from v3_02_02 from then on.
TEST(Mensagem302, TheHeaderBlocksAreThoseOf3_01_00UpTo3_02_01AndOf3_02_02After) {
  for (const char* versao : kVersoes32) {
    SCOPED_TRACE(versao);
    const std::string unit = std::string(versao) >= "3.02.02" ? "v3_02_02" : "v3_01_00";
    // The 3.03.02 fixture is bound under each version in turn. "7", "4455" and "123456" come from
    // its header.
    Bound b = BindLote("v3_03_02/lote_honorarios.xml", versao);
    auto cabecalho = b.mensagem->Cabecalho();
    EXPECT_EQ(ClassOf(cabecalho), UnitOf(versao) + ".TCabecalhoMensagemTiss");
    EXPECT_EQ(ClassOf(cabecalho->IdentificacaoTransacao()), unit + ".TIdentificacaoTransacao");
    EXPECT_EQ(ClassOf(cabecalho->Origem()), unit + ".TIdentificacaoPrestadorOuOperadora");
    EXPECT_EQ(ClassOf(cabecalho->Destino()), unit + ".TIdentificacaoPrestadorOuOperadora");
    EXPECT_EQ(cabecalho->IdentificacaoTransacao()->SequencialTransacao().Value(), "7");
    EXPECT_EQ(cabecalho->Origem()->IdentificacaoPrestador()->CodigoPrestadorNaOperadora().Value(), "4455");
    EXPECT_EQ(cabecalho->Destino()->RegistroANS().Value(), "123456");
    EXPECT_EQ(ClassOf(b.mensagem->PrestadorParaOperadora()), UnitOf(versao) + ".TPrestadorParaOperadora");
    // The batch and the forms container stay v3_02_00 across all seven versions.
    EXPECT_EQ(ClassOf(b.LoteGuias()), "v3_02_00.TLoteGuias");
    EXPECT_EQ(ClassOf(b.GuiasTiss()), "v3_02_00.TGuiasTiss");
  }
}

// The consultation and hospitalization-summary forms keep their 3.01.00 classes in every version
// of this range.
TEST(Mensagem302, TheOtherFormsAreBoundAsIn3_01_00) {
  struct Case {
    std::string fixture;
    std::function<std::shared_ptr<xml::IXmlBinding>(const Bound&)> guia;
    std::string classe;
  } cases[] = {
      {"v3_02_01/lote_consulta.xml", [](const Bound& b) { return b.GuiasTiss()->GuiasConsulta()->GetItem(0); },
       "v3_01_00.TGuiaConsulta"},
      {"v3_02_02/lote_resumo_internacao.xml",
       [](const Bound& b) { return b.GuiasTiss()->GuiasResumoInternacao()->GetItem(0); },
       "v3_01_00.TGuiaResumoInternacao"},
  };
  for (const char* versao : kVersoes32) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(versao) + " " + c.fixture);
      Bound b = BindLote(c.fixture, versao);
      EXPECT_EQ(ClassOf(c.guia(b)), c.classe);
    }
    // The hospitalization summary is bound again to look below the form. Its discharge block lists
    // the fixture's two diagnoses, and its procedure keeps the 3.00.00 class, which carries no
    // item number.
    Bound b = BindLote("v3_02_02/lote_resumo_internacao.xml", versao);
    auto guia = b.GuiasTiss()->GuiasResumoInternacao()->GetItem(0);
    EXPECT_EQ(ClassOf(guia->DadosSaidaInternacao()), "v3_01_00.TDadosSaidaInternacao");
    EXPECT_EQ(guia->DadosSaidaInternacao()->Diagnosticos()->Count(), 2);
    auto procedimento = guia->ProcedimentosExecutados()->GetProcedimento(0);
    EXPECT_EQ(ClassOf(procedimento), "v3_00_00.TProcedimentoInternacao");
    EXPECT_FALSE(procedimento->SequencialItem().HasNode());
    EXPECT_EQ(procedimento->Equipe()->GetItem(0)->CodigoProfissional()->CpfContratado().Value(), "98765432100");
    EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 900.0);
  }
}

// Records the interface name of each Visit call in order. A test can then check both which
// overloads ran and how often.
class CountingVisitor : public IArquivoTissVisitor {
public:
  std::vector<std::string> visits;
  void Visit(const std::shared_ptr<IMensagemTiss>&) override { visits.push_back("IMensagemTiss"); }
  void Visit(const std::shared_ptr<ILoteGuias>&) override { visits.push_back("ILoteGuias"); }
  void Visit(const std::shared_ptr<IGuiaConsulta>&) override { visits.push_back("IGuiaConsulta"); }
  void Visit(const std::shared_ptr<IGuiaSpSadt>&) override { visits.push_back("IGuiaSpSadt"); }
  void Visit(const std::shared_ptr<IGuiaResumoInternacao>&) override { visits.push_back("IGuiaResumoInternacao"); }
  void Visit(const std::shared_ptr<IGuiaHonorarios>&) override { visits.push_back("IGuiaHonorarios"); }
  void Visit(const std::shared_ptr<IGuiaOdonto>&) override { visits.push_back("IGuiaOdonto"); }
  void Visit(const std::shared_ptr<IMonitoramento>&) override { visits.push_back("IMonitoramento"); }
  void Visit(const std::shared_ptr<IMonitoramentoQualidade>&) override { visits.push_back("IMonitoramentoQualidade"); }
  void Visit(const std::shared_ptr<IGuiaMonitoramento>&) override { visits.push_back("IGuiaMonitoramento"); }
};

// Accept on the file visits only the message, once. The batch and its forms in the fixture produce
// no Visit call.
TEST(Mensagem302, AcceptVisitsTheMessageOnceAndNothingBelow) {
  for (const char* versao : kVersoes32) {
    Bound b = BindLote("v3_02_00/lote_honorarios.xml", versao);
    CountingVisitor visitor;
    b.arquivo->Accept(visitor);
    EXPECT_EQ(visitor.visits, std::vector<std::string>{"IMensagemTiss"}) << versao;
  }
}

// With only an epilogue written, both direction blocks still come back as objects of the version's
// class, not null. Each answers HasNode false, and the hash is still read.
TEST(Mensagem302, AMessageWithoutEitherBlockAnswersBothWithoutElement) {
  for (const char* versao : kVersoes32) {
    Bound b = BindText(Mensagem(versao, "<ans:epilogo><ans:hash>h</ans:hash></ans:epilogo>"));
    auto operadora = b.mensagem->OperadoraParaPrestador();
    auto prestador = b.mensagem->PrestadorParaOperadora();
    EXPECT_FALSE(operadora->HasNode()) << versao;
    EXPECT_FALSE(prestador->HasNode()) << versao;
    EXPECT_EQ(ClassOf(operadora), UnitOf(versao) + ".TOperadoraParaPrestador");
    EXPECT_EQ(b.mensagem->Hash().Value(), "h");
  }
}

// The operator block is present, but no content is registered for it. Asking it for a child
// binding raises EBindingException naming the block, not the child.
TEST(Mensagem302, TheOperatorsBlockRegistersNoContent) {
  Bound b =
      BindText(Mensagem("3.03.01", "<ans:operadoraParaPrestador><ans:recebimentoLote/></ans:operadoraParaPrestador>"));
  // Binding is reached through the concrete type, and ASSERT_NE stops the test before a null cast
  // is used.
  auto operadora = std::dynamic_pointer_cast<xml::TXmlBinding>(b.mensagem->OperadoraParaPrestador());
  ASSERT_NE(operadora, nullptr);
  EXPECT_TRUE(operadora->HasNode());
  EXPECT_EQ(Raised<xml::EBindingException>([&] { operadora->Binding("ans:recebimentoLote"); }),
            "Content of \"operadoraParaPrestador\" node not registered");
}

}  // namespace
}  // namespace vexo::tiss
