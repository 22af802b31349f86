// One fees lote per version family of TISS 3.01.00 to 3.05.00, bound under every version text of the
// family: what the interfaces read, the version each file reports and the unit whose classes bind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "lote_v3.h"
#include "tiss/binding/v3_00_01/v3_00_01.h"
#include "tiss/binding/v3_01_00/v3_01_00.h"
#include "tiss/binding/v3_02_00/v3_02_00.h"
#include "tiss/binding/v3_02_01/v3_02_01.h"
#include "tiss/binding/v3_02_02/v3_02_02.h"
#include "tiss/binding/v3_03_00/v3_03_00.h"
#include "tiss/binding/v3_03_01/v3_03_01.h"
#include "tiss/binding/v3_03_02/v3_03_02.h"
#include "tiss/binding/v3_03_03/v3_03_03.h"
#include "tiss/binding/v3_04_00/v3_04_00.h"
#include "tiss/binding/v3_04_01/v3_04_01.h"
#include "tiss/binding/v3_05_00/v3_05_00.h"
#include "tiss/core/exceptions.h"
#include "xml/exceptions.h"
#include "xml/schema.h"

namespace vexo::tiss {
namespace {

using namespace testing;

// The same fees form in each family: the beneficiary in its block (3.01.00 on), the professional's
// code flat (3.01.00) or in a block (3.02.00 on), the header's version in "versaoPadrao" (up to
// 3.02.01) or "Padrao" (3.02.02 on), the items numbered (3.04.00 on).
struct Case {
  // Version text the lote is bound under. It selects the root class and so the unit whose class
  // names are expected.
  const char* versao;
  // Lote file to bind. Several versions share one file, for example 3.03.00 to 3.03.03 all read
  // the v3_03_02 lote.
  const char* fixture;
  const char* numeroLote;
  int sequencialItem;  // 0: the version does not number items
  bool codigoEmBloco;  // the professional's code is an element of its own
  // Expected code in the operator's table, read with ValueOrDefault, so "" means the element is
  // absent.
  const char* codigoNaOperadora;
  const char* cpf;  // nullptr: the version has no CPF beside a flat code
  // Expected classes of the procedure and the team member. 3.02.01 to 3.03.03 expect the v3_02_00
  // classes, while 3.04.00 on expect their own unit's.
  const char* classeProcedimento;
  const char* classeProfissional;
};

// One row per version in ascending order. The CPF column takes three forms: nullptr where Value
// must raise (3.01.00), "12345678909" where the element is read, and "" where the binding exists
// but the file has no such element.
const Case kCases[] = {
    {"3.01.00", "v3_01_00/lote_honorarios.xml", "301", 0, false, "PR-31", nullptr, "v3_01_00.TProcedimentoHonorarios",
     "v3_01_00.TEquipeHonorarios"},
    {"3.02.00", "v3_02_00/lote_honorarios.xml", "302", 0, true, "", "12345678909", "v3_02_00.TProcedimentoHonorarios",
     "v3_02_00.TEquipeHonorarios"},
    {"3.02.01", "v3_02_00/lote_honorarios.xml", "302", 0, true, "", "12345678909", "v3_02_00.TProcedimentoHonorarios",
     "v3_02_00.TEquipeHonorarios"},
    {"3.02.02", "v3_02_02/lote_honorarios.xml", "322", 0, true, "", "12345678909", "v3_02_00.TProcedimentoHonorarios",
     "v3_02_00.TEquipeHonorarios"},
    {"3.03.00", "v3_03_02/lote_honorarios.xml", "332", 0, true, "", "12345678909", "v3_02_00.TProcedimentoHonorarios",
     "v3_02_00.TEquipeHonorarios"},
    {"3.03.01", "v3_03_02/lote_honorarios.xml", "332", 0, true, "", "12345678909", "v3_02_00.TProcedimentoHonorarios",
     "v3_02_00.TEquipeHonorarios"},
    {"3.03.02", "v3_03_02/lote_honorarios.xml", "332", 0, true, "", "12345678909", "v3_02_00.TProcedimentoHonorarios",
     "v3_02_00.TEquipeHonorarios"},
    {"3.03.03", "v3_03_02/lote_honorarios.xml", "332", 0, true, "", "12345678909", "v3_02_00.TProcedimentoHonorarios",
     "v3_02_00.TEquipeHonorarios"},
    {"3.04.00", "v3_05_00/lote_honorarios.xml", "350", 1, true, "PR-35", "", "v3_04_00.TProcedimentoHonorarios",
     "v3_04_00.TEquipeHonorarios"},
    {"3.04.01", "v3_05_00/lote_honorarios.xml", "350", 1, true, "PR-35", "", "v3_04_01.TProcedimentoHonorarios",
     "v3_04_01.TEquipeHonorarios"},
    {"3.05.00", "v3_05_00/lote_honorarios.xml", "350", 1, true, "PR-35", "", "v3_05_00.TProcedimentoHonorarios",
     "v3_05_00.TEquipeHonorarios"},
};

TEST(VersoesV3, AFeesLoteReadsAlikeInEveryVersionAndReportsItsOwnVersion) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.versao);
    // Unit name for the version, for example "v3_02_01" for "3.02.01". It prefixes the expected
    // message, header and epilogue classes.
    const std::string unit = UnitOf(c.versao);
    Bound b = BindLote(c.fixture, c.versao);
    ASSERT_NE(b.mensagem, nullptr);
    // The file reports the version text it was bound under, not the one its fixture was written
    // for: 3.02.01 reads the v3_02_00 lote yet reports 3.02.01.
    EXPECT_EQ(b.arquivo->Versao(), c.versao);
    EXPECT_EQ(ClassOf(b.mensagem), unit + ".TMensagemTiss");
    EXPECT_EQ(ClassOf(b.mensagem->Cabecalho()), unit + ".TCabecalhoMensagemTiss");
    EXPECT_EQ(ClassOf(b.mensagem->Epilogo()), unit + ".TEpilogo");
    EXPECT_EQ(b.mensagem->Cabecalho()->Versao().Value(), c.versao);
    // The same hash text in every fixture, read through the message binding of each unit.
    EXPECT_EQ(b.mensagem->Hash().Value(), "0123456789abcdef0123456789abcdef");

    auto lote = b.LoteGuias();
    EXPECT_EQ(lote->NumeroLote().Value(), c.numeroLote);
    // ASSERT rather than EXPECT, because the form reads below take item 0.
    ASSERT_EQ(lote->QtdGuias(), 1);
    EXPECT_EQ(lote->TipoGuia(), tgHonorarios);
    // The lote total equals the single procedure's 350.0, which is checked again through the
    // procedures list.
    EXPECT_DOUBLE_EQ(lote->ValorTotal(), 350.0);

    auto guia = b.GuiasTiss()->GuiasHonorarios()->GetItem(0);
    EXPECT_EQ(guia->NumeroGuia(), "H-1");
    EXPECT_EQ(guia->GuiaSolicitacaoInternacao().Value(), "INT-9");
    EXPECT_EQ(guia->DadosAutorizacao()->Senha().Value(), "S3NH4");
    // An absent optional element answers HasNode false without raising.
    EXPECT_FALSE(guia->DadosAutorizacao()->DataAutorizacao().HasNode());
    auto beneficiario = guia->DadosBeneficiario();
    EXPECT_TRUE(beneficiario->HasNode());
    EXPECT_EQ(beneficiario->NumeroCarteira().Value(), "0099");
    EXPECT_EQ(beneficiario->NomeBeneficiario().Value(), "MARIA DA SILVA");
    EXPECT_EQ(beneficiario->AtendimentoRN().Value(), "N");
    EXPECT_FALSE(beneficiario->NumeroCNS().HasNode());
    EXPECT_EQ(guia->LocalContratado()->CodigoPrestadorNaOperadora().Value(), "77");
    EXPECT_EQ(guia->ContratadoExecutante()->Nome().Value(), "CLINICA NORTE");

    auto procedimentos = guia->ProcedimentosRealizados();
    ASSERT_EQ(procedimentos->Count(), 1);
    EXPECT_DOUBLE_EQ(procedimentos->TotalProcedimentos(), 350.0);
    auto procedimento = procedimentos->GetProcedimento(0);
    EXPECT_EQ(ClassOf(procedimento), c.classeProcedimento);
    // The item number exists only from 3.04.00. Where it is absent, ValueOrDefault gives 0, which
    // matches the 0 in the table.
    EXPECT_EQ(procedimento->SequencialItem().HasNode(), c.sequencialItem != 0);
    EXPECT_EQ(procedimento->SequencialItem().ValueOrDefault(), c.sequencialItem);
    EXPECT_EQ(procedimento->Procedimento()->CodigoProcedimento().Value(), "31009107");

    ASSERT_EQ(procedimento->Equipe()->Count(), 1);
    auto profissional = procedimento->Equipe()->GetItem(0);
    EXPECT_EQ(ClassOf(profissional), c.classeProfissional);
    EXPECT_EQ(profissional->GrauParticipacao().Value(), "00");
    EXPECT_EQ(profissional->NomeProfissional().Value(), "JOAO SOUZA");
    EXPECT_EQ(profissional->CBOS().Value(), "225125");
    auto codigo = profissional->CodigoProfissional();
    // In 3.01.00 the code block binds no element, yet CodigoPrestadorNaOperadora still yields
    // "PR-31", read from the flat element beside the block.
    EXPECT_EQ(codigo->HasNode(), c.codigoEmBloco);
    EXPECT_EQ(codigo->CodigoPrestadorNaOperadora().ValueOrDefault(), c.codigoNaOperadora);
    // Only the 3.01.00 row has a null CPF. There the binding does not exist at all, so Value
    // raises instead of returning a default.
    if (c.cpf)
      EXPECT_EQ(codigo->CpfContratado().ValueOrDefault(), c.cpf);
    else
      EXPECT_THROW(codigo->CpfContratado().Value(), xml::EInexistentBinding);
  }
}

// The lotes, relabelled as above, are valid messages of each version whose schema was published.
TEST(VersoesV3, TheLotesAreValidAgainstTheSchemaOfTheirVersion) {
  struct Lote {
    const char* versao;
    const char* fixture;
  };
  std::vector<Lote> lotes = {{"3.02.01", "v3_02_01/lote_consulta.xml"},
                             {"3.02.02", "v3_02_02/lote_resumo_internacao.xml"},
                             {"3.04.00", "v3_04_00/lote_sp_sadt.xml"}};
  // Each fees lote of the table is validated too, under the version text it is bound with.
  for (const Case& c : kCases) lotes.push_back({c.versao, c.fixture});
  int validated = 0;
  for (const Lote& lote : lotes) {
    // Drops the leading "v" of the unit name: "3.02.01" gives "v3_02_01", then "3_02_01", naming
    // tissV3_02_01.xsd.
    std::string versao = UnitOf(lote.versao).substr(1);
    const std::string schema = std::string(QUELVAR_SHARED_DIR) + "/tiss-schemas/tissV" + versao + ".xsd";
    if (!std::ifstream(schema)) continue;  // 3.01.00 and 3.03.00 were never published
    // A fresh collection per lote, holding only that version's schema.
    auto schemas = xml::TXmlSchemaCollection::Create();
    schemas->Add(schema);
    std::string errors;
    // All errors are gathered with their line numbers, so one failure message lists every error.
    for (const auto& e : schemas->Validate(LoteText(lote.fixture, lote.versao)))
      errors += std::to_string(e.Line) + ": " + e.Reason + "\n";
    EXPECT_EQ(errors, "") << lote.fixture << " as " << lote.versao;
    ++validated;
  }
  // Three extra lotes plus eleven table rows make 14 checks. The 3.01.00 and 3.03.00 rows have no
  // schema file and are skipped, which leaves 12.
  EXPECT_EQ(validated, 12);
}

// ---- units -------------------------------------------------------------------------------------------

struct UnitCase {
  const TBindingUnit* unit;
  const char* prefix;
  const char* rootName;
  const char* versao;
  // Number of classes the unit registers; the count falls from 34 in 3.01.00 to 19 in the 3.03
  // family.
  size_t classes;
};

// One row per unit in version order. The derivation and factory tests rely on this order to find
// each unit's predecessor.
const UnitCase kUnits[] = {
    {&v3_01_00::kUnit, "v3_01_00.", "TArquivoTissV3_01_00", "3.01.00", 34},
    {&v3_02_00::kUnit, "v3_02_00.", "TArquivoTissV3_02_00", "3.02.00", 24},
    {&v3_02_01::kUnit, "v3_02_01.", "TArquivoTissV3_02_01", "3.02.01", 21},
    {&v3_02_02::kUnit, "v3_02_02.", "TArquivoTissV3_02_02", "3.02.02", 21},
    {&v3_03_00::kUnit, "v3_03_00.", "TArquivoTissV3_03_00", "3.03.00", 19},
    {&v3_03_01::kUnit, "v3_03_01.", "TArquivoTissV3_03_01", "3.03.01", 19},
    {&v3_03_02::kUnit, "v3_03_02.", "TArquivoTissV3_03_02", "3.03.02", 19},
    {&v3_03_03::kUnit, "v3_03_03.", "TArquivoTissV3_03_03", "3.03.03", 19},
    {&v3_04_00::kUnit, "v3_04_00.", "TArquivoTissV3_04_00", "3.04.00", 28},
    {&v3_04_01::kUnit, "v3_04_01.", "TArquivoTissV3_04_01", "3.04.01", 28},
    {&v3_05_00::kUnit, "v3_05_00.", "TArquivoTissV3_05_00", "3.05.00", 28},
};

TEST(VersoesV3, EachUnitRegistersItsOwnClassesUnderItsOwnNames) {
  for (const UnitCase& c : kUnits) {
    SCOPED_TRACE(c.prefix);
    EXPECT_STREQ(c.unit->RootName, c.rootName);
    EXPECT_EQ(c.unit->Root->GetVersao(), c.versao);
    EXPECT_EQ(c.unit->Root->GetNamespace(), "ans");
    EXPECT_EQ(c.unit->Classes.size(), c.classes);
    for (const xml::TXmlBindingClass* cls : c.unit->Classes) {
      // rfind(prefix, 0) == 0 tests whether the name starts with the prefix, so every class the
      // unit lists carries that unit's prefix.
      EXPECT_EQ(std::string(cls->Name).rfind(c.prefix, 0), 0u) << cls->Name;
      // The registry must return this very object for the name, so no other unit has registered a
      // class under the same name.
      EXPECT_EQ(xml::TXmlBindingClassRegistry::Find(cls->Name), cls) << cls->Name;
    }
  }
}

// A class a unit derives from a namesake derives from the one of the unit registered just before it,
// never from the first of a group of repeats.
TEST(VersoesV3, DerivedClassesDeriveFromTheNamesakeOfTheUnitBefore) {
  for (size_t i = 0; i < std::size(kUnits); ++i) {
    // The first 3.x unit derives from 3.00.01, and each later unit from the row before it.
    const TBindingUnit& anterior = i == 0 ? v3_00_01::kUnit : *kUnits[i - 1].unit;
    const std::string prefix = i == 0 ? "v3_00_01." : kUnits[i - 1].prefix;
    SCOPED_TRACE(kUnits[i].prefix);
    int derived = 0;
    for (const xml::TXmlBindingClass* cls : kUnits[i].unit->Classes) {
      const std::string name = cls->Name;
      const std::string parent = cls->Parent->Name;
      if (parent.rfind("tiss.", 0) == 0 || parent.rfind("xml.", 0) == 0) continue;  // declared anew on a base
      // The unit prefix is stripped and the previous one put in its place: with 3.01.00 as the
      // previous row, "v3_02_00.TEquipeHonorarios" must derive from "v3_01_00.TEquipeHonorarios".
      EXPECT_EQ(parent, prefix + name.substr(name.find('.') + 1));
      // Beyond matching the name, the parent object must be one that the previous unit itself
      // registered.
      EXPECT_NE(std::find(anterior.Classes.begin(), anterior.Classes.end(), cls->Parent), anterior.Classes.end());
      ++derived;
    }
    // Every unit must derive at least one class from the unit before it.
    EXPECT_GT(derived, 0);
  }
}

TEST(VersoesV3, TheseVersionsBindMessagesAndLeaveTheOtherKindsUnbound) {
  // A monitoring header with "V" as a placeholder for the version text. The quality file differs
  // only in its transaction type.
  const std::string monitoramento =
      "<ans:mensagemEnvioANS" + kNs +
      "><ans:cabecalho><ans:identificacaoTransacao><ans:tipoTransacao>MONITORAMENTO</ans:tipoTransacao>"
      "</ans:identificacaoTransacao><ans:versaoPadrao>V</ans:versaoPadrao></ans:cabecalho></ans:mensagemEnvioANS>";
  std::string qualidade = monitoramento;
  // 13 is the length of "MONITORAMENTO".
  qualidade.replace(qualidade.find("MONITORAMENTO"), 13, "QUALIDADE");
  for (const UnitCase& c : kUnits) {
    SCOPED_TRACE(c.versao);
    const TArquivoTissClass& root = *c.unit->Root;
    EXPECT_NE(root.MensagemTiss, nullptr);
    // 3.01.00 to 3.03.03 bind monitoring files too (the kinds of every root: selfcheck_test.cpp).
    if (std::string(c.versao) < "3.04.00") continue;
    // The string comparison above works because all version texts share the d.dd.dd shape. From
    // 3.04.00 on, the roots have no monitoring classes of either kind.
    EXPECT_EQ(root.Monitoramento, nullptr);
    EXPECT_EQ(root.MonitoramentoQualidade, nullptr);
    const std::string expected =
        std::string("Tipo de arquivo TISS não implementado na versão ") + c.versao + " do TISS.";
    // The loop variable is a copy, so replacing the placeholder leaves both templates intact for
    // the next unit.
    for (std::string text : {monitoramento, qualidade}) {
      text.replace(text.find(">V<"), 3, std::string(">") + c.versao + "<");
      auto xml = xml::TXml::Create(text);
      // The factory picks the root by the declared version, and that root refuses the kind with
      // its own version text in the message.
      EXPECT_EQ(Raised<ETissMessageNotImplemented>([&] { TArquivoTissFactory().GetNewArquivoTiss(xml); }), expected);
    }
  }
}

TEST(VersoesV3, TheFactoryListsTheseRootsAfter3_00_01InVersionOrder) {
  TArquivoTissFactory factory;
  const auto& roots = factory.ArquivoTissClasses();
  // Finds 3.00.01 in the factory's list. The units must follow it one by one, in table order, with
  // nothing in between.
  auto at = std::find(roots.begin(), roots.end(), factory.GetArquivoTissClass("3.00.01"));
  ASSERT_NE(at, roots.end());
  for (const UnitCase& c : kUnits) {
    ++at;
    ASSERT_NE(at, roots.end());
    EXPECT_EQ(*at, c.unit->Root) << c.versao;
    EXPECT_EQ(factory.GetArquivoTissClass(c.versao), c.unit->Root);
    // The root's class name in the factory matches the unit's declared root name.
    EXPECT_EQ(TArquivoTissFactory::ClassName(**at), c.rootName);
  }
}

}  // namespace
}  // namespace vexo::tiss
