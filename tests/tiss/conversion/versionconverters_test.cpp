/*
 * Tests the per-version steps of the guide-batch transaction and TVersionConverter, which chains
 * them: each step turns a file of its version into one of its next (Up) or previous (Down)
 * version, and the converter runs steps one after another on a single document, calling an
 * optional callback with every version reached. The helpers bind fixture text, run a chain in the
 * right direction with or without FillAsked supplying the values the editor would ask for, pick
 * one step by version, and compare texts as ordered "name=value" leaves. The tests cover step
 * neighbours and refusals, root namespaces, the header version element, council codes, item
 * numbering, the personal data removed into 4.00.00, what 4.03.00 added, chain reach, and that the
 * chain equals re-reading each step's text.
 */
#include "tiss/conversion/versionconverters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "conversion_fixtures.h"
#include "tiss/conversion/edits.h"
#include "tiss/core/numbers.h"
#include "xml/exceptions.h"

namespace vexo::tiss::conversion {
namespace {

using namespace conversion_test;

// The fifteen versions that have a step, oldest first; the coverage check at the end of
// EachStepGivesAValidMessageOfItsNeighbour walks them.
const std::vector<std::string> kVersions = {"3.02.00", "3.02.01", "3.02.02", "3.03.00", "3.03.01",
                                            "3.03.02", "3.03.03", "3.04.00", "3.04.01", "3.05.00",
                                            "4.00.00", "4.00.01", "4.01.00", "4.02.00", "4.03.00"};

// Fills what the editor's questions would: the regime at the step into 4.00.00, the character of
// attendance at the step into 4.03.00, where a step left them empty.
void FillAsked(const std::string& version, const std::shared_ptr<IArquivoTiss>& arquivo) {
  // Used as the converter's callback, so it runs on the file the chain holds after each step, with
  // the version that step reached.
  auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(arquivo);
  // Only fields still empty are filled, so a value the source already had survives and only the
  // fields a step added get "01" or "1".
  for (const auto& guia : GuiasDoLote(*mensagem)) {
    if (version == "4.00.00") {
      if (auto consulta = std::dynamic_pointer_cast<IGuiaConsulta>(guia))
        if (consulta->DadosAtendimento()->RegimeAtendimento().ValueOrDefault().empty())
          consulta->DadosAtendimento()->RegimeAtendimento().SetValue("01");
      if (auto sadt = std::dynamic_pointer_cast<IGuiaSpSadt>(guia))
        if (sadt->DadosAtendimento()->RegimeAtendimento().ValueOrDefault().empty())
          sadt->DadosAtendimento()->RegimeAtendimento().SetValue("01");
    }
    if (version == "4.03.00")
      if (auto honorarios = std::dynamic_pointer_cast<IGuiaHonorarios>(guia))
        if (honorarios->DadosInternacao()->CaraterAtendimento().ValueOrDefault().empty())
          honorarios->DadosInternacao()->CaraterAtendimento().SetValue("1");
  }
}

// Goes up when the target is among NextVersions and down otherwise; a target on neither list
// reaches ConvertDown, which refuses it.
std::string ConvertFilled(const std::string& text, const std::string& target) {
  TVersionConverter converter;
  converter.SetOnConverter(FillAsked);
  auto source = Bind(text);
  const auto next = converter.NextVersions(source->Versao(), source->TipoTransacao());
  if (std::find(next.begin(), next.end(), target) != next.end()) return converter.ConvertUp(source, target);
  return converter.ConvertDown(source, target);
}

// Same direction choice as ConvertFilled but with no callback, so fields a step adds stay empty.
std::string Convert(const std::string& text, const std::string& target) {
  TVersionConverter converter;
  auto source = Bind(text);
  const auto next = converter.NextVersions(source->Versao(), source->TipoTransacao());
  if (std::find(next.begin(), next.end(), target) != next.end()) return converter.ConvertUp(source, target);
  return converter.ConvertDown(source, target);
}

// Builds a fresh converter for each call and returns its step for the version, or null when there
// is none; the step is held by shared_ptr, so it outlives the converter.
std::shared_ptr<IVersionConverter> Step(const std::string& version) {
  TVersionConverter converter;
  for (const auto& step : converter.Converters())
    if (step->Version() == version) return step;
  return nullptr;
}

// Each root attribute as "name=value", in the order the builder lists them.
std::vector<std::string> RootAttributes(const std::string& text) {
  auto root = xml::TXmlMappingBuilder().GetXml(text)->DocumentElement();
  std::vector<std::string> attributes;
  for (const auto& attribute : root->Attributes()) attributes.push_back(attribute->Name() + "=" + attribute->Value());
  return attributes;
}

// Removes only the first occurrence; a text without the piece comes back unchanged.
std::string Without(std::string text, const std::string& piece) {
  const size_t at = text.find(piece);
  if (at != std::string::npos) text.erase(at, piece.size());
  return text;
}

// Replaces every occurrence, searching again after the text just put in, so a replacement that
// contains the searched text is not replaced again.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Leaves of the text, without the header's version and those named in `dropped`.
std::vector<std::string> LeavesBut(const std::string& text, const std::vector<std::string>& dropped = {}) {
  std::vector<std::string> leaves;
  for (const auto& leaf : Leaves(text)) {
    const std::string name = leaf.substr(0, leaf.find('='));
    if (name == "Padrao" || name == "versaoPadrao" || name == "hash") continue;
    if (std::find(dropped.begin(), dropped.end(), name) != dropped.end()) continue;
    leaves.push_back(leaf);
  }
  return leaves;
}

// ---- the steps -----------------------------------------------------------------------------------

TEST(VersionConverterSteps, FifteenStepsInVersionOrderKnowTheirNeighbours) {
  // Steps come back in version order. The empty previous versions at 3.02.00, 3.04.00 and 4.00.00
  // split going down into three segments, while going up only 4.03.00 has no next.
  struct Row {
    const char* version;
    const char* previous;
    const char* next;
  };
  const Row rows[] = {
      {"3.02.00", "", "3.02.01"},        {"3.02.01", "3.02.00", "3.02.02"}, {"3.02.02", "3.02.01", "3.03.00"},
      {"3.03.00", "3.02.02", "3.03.01"}, {"3.03.01", "3.03.00", "3.03.02"}, {"3.03.02", "3.03.01", "3.03.03"},
      {"3.03.03", "3.03.02", "3.04.00"}, {"3.04.00", "", "3.04.01"},        {"3.04.01", "3.04.00", "3.05.00"},
      {"3.05.00", "3.04.01", "4.00.00"}, {"4.00.00", "", "4.00.01"},        {"4.00.01", "4.00.00", "4.01.00"},
      {"4.01.00", "4.00.01", "4.02.00"}, {"4.02.00", "4.01.00", "4.03.00"}, {"4.03.00", "4.02.00", ""},
  };
  TVersionConverter converter;
  ASSERT_EQ(converter.Converters().size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const auto& step = converter.Converters()[i];
    EXPECT_EQ(step->TipoTransacao(), tmEnvioLoteGuias);
    EXPECT_EQ(step->Version(), rows[i].version);
    EXPECT_EQ(step->PreviousVersion(), rows[i].previous) << rows[i].version;
    EXPECT_EQ(step->NextVersion(), rows[i].next) << rows[i].version;
  }
}

// A step asked to go where it has no neighbour returns an empty text for any input, a file of
// another transaction or a null file included.
TEST(VersionConverterSteps, StepsWithoutANeighbourReturnTheEmptyTextWhateverTheyAreGiven) {
  auto monitoramento = Bind(Fixture("tiss/monitoramento/smoke/monitoramento_3_03_03.xml"));
  for (const char* version : {"3.02.00", "3.04.00", "4.00.00"}) {
    EXPECT_EQ(Step(version)->Down(monitoramento), "") << version;
    EXPECT_EQ(Step(version)->Down(nullptr), "") << version;
  }
  EXPECT_EQ(Step("4.03.00")->Up(monitoramento), "");
  EXPECT_EQ(Step("4.03.00")->Up(nullptr), "");
}

// A step given a file of another transaction throws EConversionNotSupported naming that
// transaction and the step's two versions, whether it goes up or down.
TEST(VersionConverterSteps, ASourceOfAnotherTransactionIsRefusedNamingItAndTheTwoVersions) {
  struct Case {
    std::string fixture;
    std::string step;
    bool up;
    std::string message;
  };
  const Case cases[] = {
      {"tiss/monitoramento/smoke/monitoramento_3_03_03.xml", "3.03.03", true,
       "Conversão não suportada para esse tipo de transação (tmMonitoramento). 3.03.03 -> 3.04.00"},
      {"tiss/monitoramento/smoke/qualidade_3_03_03.xml", "3.03.03", false,
       "Conversão não suportada para esse tipo de transação (tmMonitoramentoQualidade). 3.03.03 -> 3.03.02"},
      {"tiss/verifica_elegibilidade_4_01_00.xml", "4.01.00", true,
       "Conversão não suportada para esse tipo de transação (tmVerificaElegibilidade). 4.01.00 -> 4.02.00"},
  };
  for (const auto& c : cases) {
    const std::string text = Fixture(c.fixture);
    auto source = Bind(text);
    try {
      // Neither call may return; reaching ADD_FAILURE means no exception was thrown.
      c.up ? Step(c.step)->Up(source) : Step(c.step)->Down(source);
      ADD_FAILURE() << c.fixture << ": no exception";
    } catch (const EConversionNotSupported& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // The refused file's document must come out unchanged, value for value.
    EXPECT_EQ(Leaves(source->Xml()->DocumentNode()->Xml()), Leaves(text)) << c.fixture;
  }
}

// Every step, both ways, on lotes of its version: the result binds as the neighbour, carries the
// neighbour's root attributes and header version, and is valid against the neighbour's schema
// when the values the editor asks for are given.
TEST(VersionConverterSteps, EachStepGivesAValidMessageOfItsNeighbour) {
  // Each fixture is first checked to bind in its version and, where the shared folder has a
  // schema, to be valid; then each neighbour of its step is reached with the asked values filled.
  // The result must bind in the neighbour, hold exactly the three standard root attributes, name
  // the version in the header and be valid against the neighbour's schema.
  struct Case {
    const char* version;
    const char* fixture;
  };
  const Case cases[] = {
      {"3.02.00", "conversion/lote_consulta_3_02_00.xml"},
      {"3.02.00", "conversion/lote_sp_sadt_3_02_00.xml"},
      {"3.02.00", "conversion/lote_resumo_internacao_3_02_00.xml"},
      {"3.02.00", "conversion/lote_odonto_3_02_00.xml"},
      {"3.02.00", "tiss/v3_02_00/lote_honorarios.xml"},
      {"3.02.01", "tiss/v3_02_01/lote_consulta.xml"},
      {"3.02.02", "tiss/v3_02_02/lote_honorarios.xml"},
      {"3.02.02", "tiss/v3_02_02/lote_resumo_internacao.xml"},
      {"3.03.00", "conversion/lote_sp_sadt_3_03_00.xml"},
      {"3.03.01", "conversion/lote_consulta_3_03_01.xml"},
      {"3.03.02", "tiss/v3_03_02/lote_honorarios.xml"},
      {"3.03.03", "conversion/lote_sp_sadt_3_03_03.xml"},
      {"3.04.00", "tiss/v3_04_00/lote_sp_sadt.xml"},
      {"3.04.01", "conversion/lote_resumo_internacao_3_04_01.xml"},
      {"3.05.00", "conversion/lote_consulta_3_05_00.xml"},
      {"3.05.00", "conversion/lote_sp_sadt_3_05_00.xml"},
      {"3.05.00", "conversion/lote_resumo_internacao_3_05_00.xml"},
      {"3.05.00", "conversion/lote_odonto_3_05_00.xml"},
      {"3.05.00", "tiss/v3_05_00/lote_honorarios.xml"},
      {"4.00.00", "conversion/lote_consulta_4_00_00.xml"},
      {"4.00.01", "conversion/lote_odonto_4_00_01.xml"},
      {"4.01.00", "tiss/v4_01_00/lote_consulta.xml"},
      {"4.01.00", "tiss/v4_01_00/lote_sp_sadt.xml"},
      {"4.01.00", "tiss/v4_01_00/lote_resumo_internacao.xml"},
      {"4.01.00", "tiss/v4_01_00/lote_honorarios.xml"},
      {"4.01.00", "tiss/v4_01_00/lote_odonto.xml"},
      {"4.02.00", "tiss/v4_02_00/lote_honorarios.xml"},
      {"4.03.00", "tiss/v4_03_00/lote_honorarios.xml"},
      {"4.03.00", "conversion/lote_sp_sadt_4_03_00.xml"},
      {"4.03.00", "conversion/lote_resumo_internacao_4_03_00.xml"},
  };
  std::vector<std::string> covered;
  for (const auto& c : cases) {
    const std::string text = Fixture(c.fixture);
    ASSERT_EQ(Bind(text)->Versao(), c.version) << c.fixture;
    // SchemaOf is empty for a version without a schema in the shared folder (3.03.00), so validity
    // is then not checked.
    if (!SchemaOf(c.version).empty()) {
      ASSERT_EQ(SchemaErrors(text, c.version), std::vector<std::string>{}) << c.fixture;
    }
    auto step = Step(c.version);
    for (const std::string& target : {step->NextVersion(), step->PreviousVersion()}) {
      if (target.empty()) continue;
      SCOPED_TRACE(std::string(c.fixture) + " -> " + target);
      // Versions have a fixed "d.dd.dd" shape, so comparing the strings orders them: "3.02.01" >
      // "3.02.00" marks an up.
      covered.push_back(std::string(c.version) + (target > c.version ? " up" : " down"));
      const std::string result = ConvertFilled(text, target);
      auto bound = Bind(result);
      EXPECT_EQ(bound->Versao(), target);
      EXPECT_EQ(bound->TipoTransacao(), tmEnvioLoteGuias);
      std::string file = target;
      std::replace(file.begin(), file.end(), '.', '_');
      EXPECT_EQ(RootAttributes(result),
                (std::vector<std::string>{"xmlns:ans=http://www.ans.gov.br/padroes/tiss/schemas",
                                          "xmlns:xsi=http://www.w3.org/2001/XMLSchema-instance",
                                          "xsi:schemaLocation=http://www.ans.gov.br/padroes/tiss/schemas "
                                          "http://www.ans.gov.br/padroes/tiss/schemas/tissV" +
                                              file + ".xsd"}));
      // Below 3.02.02 the header version element is versaoPadrao, from 3.02.02 on it is Padrao.
      EXPECT_EQ(Values(result, target < "3.02.02" ? "cabecalho/versaoPadrao" : "cabecalho/Padrao"),
                std::vector<std::string>{target});
      if (!SchemaOf(target).empty()) {
        EXPECT_EQ(SchemaErrors(result, target), std::vector<std::string>{});
      }
    }
  }
  // Every step that has an up or a down was exercised.
  for (const auto& version : kVersions) {
    // Every step with a next version must have a case going up, and every step with a previous one
    // a case going down.
    auto step = Step(version);
    if (!step->NextVersion().empty()) {
      EXPECT_NE(std::find(covered.begin(), covered.end(), version + " up"), covered.end()) << version;
    }
    if (!step->PreviousVersion().empty()) {
      EXPECT_NE(std::find(covered.begin(), covered.end(), version + " down"), covered.end()) << version;
    }
  }
}

// ---- root attributes -------------------------------------------------------------------------------

TEST(VersionConverterSteps, NamespaceDeclarationsStillUsedAreKeptAndTheOthersGo) {
  // The signed file keeps its signature namespace declaration as a fourth root attribute both up
  // and down, stays valid, and its Signature element keeps its value.
  const std::string signed_ = Fixture("conversion/lote_consulta_assinado_4_01_00.xml");
  for (const char* target : {"4.02.00", "4.00.01"}) {
    const std::string result = Convert(signed_, target);
    const auto attributes = RootAttributes(result);
    ASSERT_EQ(attributes.size(), 4u) << target;
    EXPECT_EQ(attributes[3], "xmlns:ds=http://www.w3.org/2000/09/xmldsig#");
    EXPECT_EQ(SchemaErrors(result, target), std::vector<std::string>{}) << target;
    EXPECT_EQ(Values(result, "Signature/SignatureValue"), std::vector<std::string>{"AAAA"});
  }

  // Elements in the default namespace keep it; a message whose elements all bear a prefix loses it.
  const std::string plain = Fixture("tiss/v4_01_00/lote_odonto.xml");
  // The ans prefix is removed from every element and declared as the default namespace instead;
  // the result keeps that default declaration last.
  const std::string unprefixed =
      Replaced(Replaced(Replaced(plain, "<ans:", "<"), "</ans:", "</"), "xmlns:ans=", "xmlns=");
  std::string result = Convert(unprefixed, "4.02.00");
  EXPECT_EQ(RootAttributes(result).back(), "xmlns=http://www.ans.gov.br/padroes/tiss/schemas");
  EXPECT_EQ(SchemaErrors(result, "4.02.00"), std::vector<std::string>{});
  // A default namespace and an xsi declaration that no element uses are added; the conversion
  // leaves only the three standard attributes.
  const std::string unusedDefault =
      Replaced(plain, "xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\"",
               "xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\" xmlns=\"urn:outro\" xmlns:xsi=\"urn:velho\"");
  EXPECT_EQ(RootAttributes(Convert(unusedDefault, "4.02.00")).size(), 3u);

  // A message written under another prefix keeps the declaration of that prefix; new elements take it.
  const std::string otherPrefix =
      Replaced(Replaced(Replaced(Fixture("conversion/lote_sp_sadt_3_05_00.xml"), "<ans:", "<tiss:"), "</ans:",
                        "</tiss:"),
               "xmlns:ans=", "xmlns:tiss=");
  result = ConvertFilled(otherPrefix, "4.00.00");
  EXPECT_EQ(RootAttributes(result).back(), "xmlns:tiss=http://www.ans.gov.br/padroes/tiss/schemas");
  EXPECT_NE(result.find("<tiss:regimeAtendimento>01</tiss:regimeAtendimento>"), std::string::npos);
  EXPECT_EQ(SchemaErrors(result, "4.00.00"), std::vector<std::string>{});
}

// ---- header element ----------------------------------------------------------------------------------

TEST(VersionConverterSteps, TheHeaderVersionElementChangesItsNameBetween3_02_01And3_02_02) {
  const std::string v3_02_01 = Fixture("tiss/v3_02_01/lote_consulta.xml");
  const std::vector<std::string> before = {"identificacaoTransacao", "origem", "destino", "versaoPadrao"};
  const std::vector<std::string> after = {"identificacaoTransacao", "origem", "destino", "Padrao"};
  // In 3.02.01 the version element is the fourth child of the header, named versaoPadrao.
  ASSERT_EQ(ChildNames(v3_02_01, "cabecalho"), before);

  auto source = Bind(v3_02_01);
  // Up into 3.02.02 renames the element to Padrao in the same place, holding the new version.
  const std::string up = Step("3.02.01")->Up(source);
  EXPECT_EQ(ChildNames(up, "cabecalho"), after);
  EXPECT_EQ(Values(up, "cabecalho/Padrao"), std::vector<std::string>{"3.02.02"});
  // The header edit is made on the document it was given.
  EXPECT_EQ(ChildNames(source->Xml()->DocumentNode()->Xml(), "cabecalho"),
            (std::vector<std::string>{"identificacaoTransacao", "origem", "destino"}));

  // Down from 3.02.02 turns Padrao back into versaoPadrao with 3.02.01.
  const std::string down = Step("3.02.02")->Down(Bind(up));
  EXPECT_EQ(ChildNames(down, "cabecalho"), before);
  EXPECT_EQ(Values(down, "cabecalho/versaoPadrao"), std::vector<std::string>{"3.02.01"});

  // 3.02.00 up to 3.02.01 keeps versaoPadrao, since the rename happens only at the next step.
  const std::string from3_02_00 = Step("3.02.00")->Up(Bind(Fixture("conversion/lote_consulta_3_02_00.xml")));
  EXPECT_EQ(ChildNames(from3_02_00, "cabecalho"), before);
  EXPECT_EQ(Values(from3_02_00, "cabecalho/versaoPadrao"), std::vector<std::string>{"3.02.01"});
}

// ---- council codes ----------------------------------------------------------------------------------

TEST(CouncilCodes, ArePaddedToTwoCharactersAndStrippedAsIntegers) {
  // ZeroFilledCouncilCode pads on the left to two characters and leaves longer codes as they are:
  // "1" gives "01", "" gives "00", "123" stays. StrippedCouncilCode reads the code as a whole
  // number, "06" gives "6" and "00" gives "0"; empty text or any letter throws
  // EXmlConversionError.
  const std::pair<const char*, const char*> padded[] = {{"1", "01"}, {"10", "10"}, {"", "00"}, {"06", "06"}, {"123", "123"}};
  for (const auto& [code, expected] : padded) EXPECT_EQ(ZeroFilledCouncilCode(code), expected) << code;
  const std::pair<const char*, const char*> stripped[] = {{"06", "6"}, {"10", "10"}, {"1", "1"}, {"00", "0"}};
  for (const auto& [code, expected] : stripped) EXPECT_EQ(StrippedCouncilCode(code), expected) << code;
  for (const char* code : {"", "A1", "6x"}) EXPECT_THROW(StrippedCouncilCode(code), xml::EXmlConversionError) << code;
}

TEST(CouncilCodes, GoFromOneToTwoDigitsInto3_03_00AndBack) {
  // A 3.02.02 SP/SADT batch, so a single step up shows the padding into 3.03.00 for the requesting
  // professional and the team members.
  const std::string sadt = Convert(Fixture("conversion/lote_sp_sadt_3_02_00.xml"), "3.02.02");
  const std::string up = Step("3.02.02")->Up(Bind(sadt));
  const std::string solicitante = "guiaSP-SADT/dadosSolicitante/profissionalSolicitante/conselhoProfissional";
  const std::string equipe = "guiaSP-SADT/procedimentosExecutados/procedimentoExecutado/equipeSadt/conselho";
  EXPECT_EQ(Lote(up, solicitante), (std::vector<std::string>{"01", "10"}));
  EXPECT_EQ(Lote(up, equipe), (std::vector<std::string>{"06", "10"}));
  // Down from 3.03.00 strips the padding again, so "01" becomes "1" and "06" becomes "6" while
  // "10" stays.
  const std::string down = Step("3.03.00")->Down(Bind(up));
  EXPECT_EQ(Lote(down, solicitante), (std::vector<std::string>{"1", "10"}));
  EXPECT_EQ(Lote(down, equipe), (std::vector<std::string>{"6", "10"}));

  // The same padding applies to consultation, hospitalisation summary team and fees professionals
  // when a full chain passes 3.03.00.
  const std::string consulta = Convert(Fixture("conversion/lote_consulta_3_02_00.xml"), "3.03.00");
  EXPECT_EQ(Lote(consulta, "guiaConsulta/profissionalExecutante/conselhoProfissional"),
            (std::vector<std::string>{"06", "10"}));
  const std::string resumo = Convert(Fixture("conversion/lote_resumo_internacao_3_02_00.xml"), "3.03.00");
  EXPECT_EQ(Lote(resumo, "guiaResumoInternacao/procedimentosExecutados/procedimentoExecutado/identEquipe/"
                         "identificacaoEquipe/conselho"),
            (std::vector<std::string>{"06", "10"}));
  const std::string honorarios = Convert(Fixture("tiss/v3_02_00/lote_honorarios.xml"), "3.03.00");
  EXPECT_EQ(Lote(honorarios, "guiaHonorarios/procedimentosRealizados/procedimentoRealizado/profissionais/"
                             "conselhoProfissional"),
            std::vector<std::string>{"06"});
}

// An empty council code is padded to "00" on the way up; a code with letters makes the downward
// step throw.
TEST(CouncilCodes, AnEmptyCodeBecomes00AndACodeWithLettersStopsTheDownStep) {
  const std::string sadt = Convert(Fixture("conversion/lote_sp_sadt_3_02_00.xml"), "3.02.02");
  const std::string empty = Replaced(sadt, "<ans:conselho>10</ans:conselho>", "<ans:conselho></ans:conselho>");
  EXPECT_EQ(Lote(Step("3.02.02")->Up(Bind(empty)),
                 "guiaSP-SADT/procedimentosExecutados/procedimentoExecutado/equipeSadt/conselho"),
            (std::vector<std::string>{"06", "00"}));

  const std::string letters = Replaced(Fixture("conversion/lote_sp_sadt_3_03_00.xml"),
                                       "<ans:conselho>06</ans:conselho>", "<ans:conselho>CRM</ans:conselho>");
  EXPECT_THROW(Step("3.03.00")->Down(Bind(letters)), xml::EXmlConversionError);
}

// The requesting professional is read from the requester block; a form without request data still
// has its code padded.
TEST(CouncilCodes, TheRequesterIsVisitedWheneverTheRequesterBlockExists) {
  // Only the first dadosSolicitacao block is removed; both forms' requesting professional codes
  // are still padded, so the requester is visited through its own block.
  std::string sadt = Convert(Fixture("conversion/lote_sp_sadt_3_02_00.xml"), "3.02.02");
  const size_t start = sadt.find("<ans:dadosSolicitacao>");
  const size_t end = sadt.find("</ans:dadosSolicitacao>");
  ASSERT_NE(start, std::string::npos);
  sadt.erase(start, end + std::string("</ans:dadosSolicitacao>").size() - start);
  EXPECT_EQ(Lote(Step("3.02.02")->Up(Bind(sadt)), "guiaSP-SADT/dadosSolicitante/profissionalSolicitante/conselhoProfissional"),
            (std::vector<std::string>{"01", "10"}));
}

// ---- item numbering ------------------------------------------------------------------------------

TEST(ItemNumbering, ProceduresThenExpensesAreNumberedPerFormInto3_04_00) {
  // Into 3.04.00 each form numbers its items from 1, procedures first and then expenses going on
  // from the last procedure: S-1 has procedures 1-3 and expenses 4-5, S-2 only expenses 1-2. The
  // number is the first child of each expense.
  const std::string sadt = Step("3.03.03")->Up(Bind(Fixture("conversion/lote_sp_sadt_3_03_03.xml")));
  // S-1: three procedures and two expenses; S-2: two expenses only.
  EXPECT_EQ(Lote(sadt, "guiaSP-SADT/procedimentosExecutados/procedimentoExecutado/sequencialItem"),
            (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Lote(sadt, "guiaSP-SADT/outrasDespesas/despesa/sequencialItem"),
            (std::vector<std::string>{"4", "5", "1", "2"}));
  EXPECT_EQ(ChildNames(sadt, "prestadorParaOperadora/loteGuias/guiasTISS/guiaSP-SADT/outrasDespesas/despesa").front(),
            "sequencialItem");

  // Summaries, fees and odontology forms are numbered the same way, and consultation forms, which
  // have no item list here, get no sequencialItem at all.
  const std::string resumo = Convert(Fixture("conversion/lote_resumo_internacao_3_02_00.xml"), "3.04.00");
  EXPECT_EQ(Lote(resumo, "guiaResumoInternacao/procedimentosExecutados/procedimentoExecutado/sequencialItem"),
            (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Lote(resumo, "guiaResumoInternacao/outrasDespesas/despesa/sequencialItem"), std::vector<std::string>{"3"});
  const std::string honorarios = Convert(Fixture("tiss/v3_03_02/lote_honorarios.xml"), "3.04.00");
  EXPECT_EQ(Lote(honorarios, "guiaHonorarios/procedimentosRealizados/procedimentoRealizado/sequencialItem"),
            std::vector<std::string>{"1"});
  const std::string odonto = Convert(Fixture("conversion/lote_odonto_3_02_00.xml"), "3.04.00");
  EXPECT_EQ(Lote(odonto, "guiaOdonto/procedimentosExecutados/sequencialItem"), (std::vector<std::string>{"1", "2"}));
  const std::string consulta = Convert(Fixture("conversion/lote_consulta_3_02_00.xml"), "3.04.00");
  EXPECT_EQ(consulta.find("sequencialItem"), std::string::npos);
}

// ---- personal data into 4.00.00 ---------------------------------------------------------------------

TEST(PersonalData, NamesGoAndTheRequestingContractorMovesToTheRequesterBlock) {
  // Into 4.00.00 beneficiary names, CNS numbers, biometric templates and contractor names are
  // removed, while the beneficiary identifier keeps its value.
  const std::string sadt = Step("3.05.00")->Up(Bind(Fixture("conversion/lote_sp_sadt_3_05_00.xml")));
  for (const char* gone : {"guiaSP-SADT/dadosBeneficiario/nomeBeneficiario", "guiaSP-SADT/dadosBeneficiario/numeroCNS",
                           "guiaSP-SADT/dadosBeneficiario/templateBiometrico",
                           "guiaSP-SADT/dadosSolicitante/contratadoSolicitante/nomeContratado",
                           "guiaSP-SADT/dadosExecutante/contratadoExecutante/nomeContratado"})
    EXPECT_EQ(Lote(sadt, gone), std::vector<std::string>{}) << gone;
  EXPECT_EQ(Lote(sadt, "guiaSP-SADT/dadosBeneficiario/identificadorBeneficiario"), std::vector<std::string>{"MTIzNDU2"});
  // Each form's requesting contractor name moves into a nomeContratadoSolicitante element placed
  // between contratadoSolicitante and profissionalSolicitante.
  EXPECT_EQ(Lote(sadt, "guiaSP-SADT/dadosSolicitante/nomeContratadoSolicitante"),
            (std::vector<std::string>{"CLÍNICA SUL", "DR SAMUEL NETO"}));
  EXPECT_EQ(ChildNames(sadt, "prestadorParaOperadora/loteGuias/guiasTISS/guiaSP-SADT/dadosSolicitante"),
            (std::vector<std::string>{"contratadoSolicitante", "nomeContratadoSolicitante", "profissionalSolicitante"}));
  // Every SP/SADT and consultation form gets an empty regimeAtendimento for the editor to fill.
  EXPECT_EQ(Lote(sadt, "guiaSP-SADT/dadosAtendimento/regimeAtendimento"), (std::vector<std::string>{"", ""}));

  const std::string consulta = Step("3.05.00")->Up(Bind(Fixture("conversion/lote_consulta_3_05_00.xml")));
  for (const char* gone : {"guiaConsulta/dadosBeneficiario/nomeBeneficiario", "guiaConsulta/dadosBeneficiario/numeroCNS",
                           "guiaConsulta/dadosBeneficiario/templateBiometrico",
                           "guiaConsulta/contratadoExecutante/nomeContratado"})
    EXPECT_EQ(Lote(consulta, gone), std::vector<std::string>{}) << gone;
  EXPECT_EQ(Lote(consulta, "guiaConsulta/dadosAtendimento/regimeAtendimento"), (std::vector<std::string>{"", ""}));

  const std::string resumo = Step("3.05.00")->Up(Bind(Fixture("conversion/lote_resumo_internacao_3_05_00.xml")));
  for (const char* gone : {"guiaResumoInternacao/dadosBeneficiario/nomeBeneficiario",
                           "guiaResumoInternacao/dadosBeneficiario/templateBiometrico",
                           "guiaResumoInternacao/dadosExecutante/contratadoExecutante/nomeContratado"})
    EXPECT_EQ(Lote(resumo, gone), std::vector<std::string>{}) << gone;
  // Hospitalisation summaries get no regimeAtendimento.
  EXPECT_EQ(resumo.find("regimeAtendimento"), std::string::npos);

  const std::string honorarios = Step("3.05.00")->Up(Bind(Fixture("tiss/v3_05_00/lote_honorarios.xml")));
  EXPECT_EQ(Lote(honorarios, "guiaHonorarios/beneficiario/nomeBeneficiario"), std::vector<std::string>{});
  EXPECT_EQ(Lote(honorarios, "guiaHonorarios/dadosContratadoExecutante/nomeContratadoExecutante"),
            std::vector<std::string>{});

  // Odontology forms lose the names, the phone number and the executing professional's name but
  // keep the company name.
  const std::string odonto = Step("3.05.00")->Up(Bind(Fixture("conversion/lote_odonto_3_05_00.xml")));
  for (const char* gone : {"guiaOdonto/dadosBeneficiario/nomeBeneficiario", "guiaOdonto/dadosBeneficiario/numeroCNS",
                           "guiaOdonto/dadosBeneficiario/templateBiometrico", "guiaOdonto/numeroTelefone",
                           "guiaOdonto/nomeTitular", "guiaOdonto/dadosProfissionaisResponsaveis/nomeProfExec"})
    EXPECT_EQ(Lote(odonto, gone), std::vector<std::string>{}) << gone;
  EXPECT_EQ(Lote(odonto, "guiaOdonto/nomeEmpresa"), std::vector<std::string>{"EMPRESA SORRISO"});
}

TEST(PersonalData, AFormWithoutRequesterGetsNoContractorNameAndTheOthersKeepTheirs) {
  // Only the first form's dadosSolicitante is cut out.
  std::string text = Fixture("conversion/lote_sp_sadt_3_05_00.xml");
  // S-1 loses its requester block.
  const size_t start = text.find("<ans:dadosSolicitante>");
  text.erase(start, text.find("</ans:dadosSolicitante>") + std::string("</ans:dadosSolicitante>").size() - start);
  // The second form still gets its own contractor name, and the first gets none: its third child
  // is dadosSolicitacao, so no requester block is rebuilt.
  const std::string result = Step("3.05.00")->Up(Bind(text));
  EXPECT_EQ(Lote(result, "guiaSP-SADT/dadosSolicitante/nomeContratadoSolicitante"),
            std::vector<std::string>{"DR SAMUEL NETO"});
  EXPECT_EQ(Values(result, "prestadorParaOperadora/loteGuias/guiasTISS/guiaSP-SADT/cabecalhoGuia/numeroGuiaPrestador"),
            (std::vector<std::string>{"S-1", "S-2"}));
  EXPECT_EQ(ChildNames(result, "prestadorParaOperadora/loteGuias/guiasTISS/guiaSP-SADT")[2], "dadosSolicitacao");
}

// The contractors' names live as long as one conversion: a step converting a second file reads that
// file's names, not the first one's; and they are found by the form's own position in the batch.
TEST(PersonalData, TwoConversionsNeverShareTheContractorNames) {
  // One step object converts two files in turn; the second result must hold the second file's
  // names, so nothing read from the first conversion is kept.
  auto step = Step("3.05.00");
  const std::string first = Fixture("conversion/lote_sp_sadt_3_05_00.xml");
  const std::string second = Replaced(Replaced(first, "CLÍNICA SUL", "CASA AZUL"), "DR SAMUEL NETO", "DRA LIA");
  step->Up(Bind(first));
  EXPECT_EQ(Lote(step->Up(Bind(second)), "guiaSP-SADT/dadosSolicitante/nomeContratadoSolicitante"),
            (std::vector<std::string>{"CASA AZUL", "DRA LIA"}));

  // A batch that mixes kinds (not valid TISS, but read as it comes): the SP/SADT form after a
  // consultation form still gets its own requester's name.
  const std::string consulta = Fixture("conversion/lote_consulta_3_05_00.xml");
  // The first SP/SADT form of the 3.05.00 batch is copied after the consultation forms; its
  // requester's name must come from its own position in that mixed batch.
  const size_t from = first.find("<ans:guiaSP-SADT>");
  const size_t to = first.find("</ans:guiaSP-SADT>") + std::string("</ans:guiaSP-SADT>").size();
  std::string mixed = consulta;
  mixed.insert(mixed.find("</ans:guiasTISS>"), first.substr(from, to - from));
  const std::string result = step->Up(Bind(mixed));
  EXPECT_EQ(Lote(result, "guiaSP-SADT/dadosSolicitante/nomeContratadoSolicitante"),
            std::vector<std::string>{"CLÍNICA SUL"});
}

// ---- character of attendance and what 4.03.00 added ------------------------------------------------------

TEST(CaraterAtendimento, EveryFeesFormGetsAnEmptyOneInto4_03_00) {
  // Into 4.03.00 each fees form gets an empty caraterAtendimento as the last child of
  // dadosInternacao.
  const std::string result = Step("4.02.00")->Up(Bind(Fixture("tiss/v4_02_00/lote_honorarios.xml")));
  EXPECT_EQ(Lote(result, "guiaHonorarios/dadosInternacao/caraterAtendimento"), std::vector<std::string>{""});
  EXPECT_EQ(ChildNames(result, "prestadorParaOperadora/loteGuias/guiasTISS/guiaHonorarios/dadosInternacao").back(),
            "caraterAtendimento");

  // On other forms the step changes nothing but the root and the header.
  const std::string sadt = Convert(Fixture("tiss/v4_01_00/lote_sp_sadt.xml"), "4.02.00");
  const std::string up = Step("4.02.00")->Up(Bind(sadt));
  EXPECT_EQ(LeavesBut(up), LeavesBut(sadt));
}

TEST(CaraterAtendimento, GoingDownFrom4_03_00DropsItAndTheCostCentres) {
  // Down from 4.03.00 removes caraterAtendimento from fees forms and every centroConsumo from
  // SP/SADT and summary forms, and the SP/SADT leaves otherwise match the source.
  const std::string honorarios = Step("4.03.00")->Down(Bind(Fixture("tiss/v4_03_00/lote_honorarios.xml")));
  EXPECT_EQ(Lote(honorarios, "guiaHonorarios/dadosInternacao/caraterAtendimento"), std::vector<std::string>{});
  const std::string sadtSource = Fixture("conversion/lote_sp_sadt_4_03_00.xml");
  const std::string sadt = Step("4.03.00")->Down(Bind(sadtSource));
  EXPECT_EQ(sadt.find("centroConsumo"), std::string::npos);
  EXPECT_EQ(LeavesBut(sadt), LeavesBut(sadtSource, {"centroConsumo"}));
  const std::string resumo = Step("4.03.00")->Down(Bind(Fixture("conversion/lote_resumo_internacao_4_03_00.xml")));
  EXPECT_EQ(resumo.find("centroConsumo"), std::string::npos);
}

// ---- batches without forms ------------------------------------------------------------------------

TEST(VersionConverterSteps, ABatchWithoutFormsGetsOnlyTheCommonStep) {
  // guiasTISS is kept but emptied; the second body also drops the guiasTISS element itself.
  std::string text = Fixture("conversion/lote_sp_sadt_3_02_00.xml");
  const size_t start = text.find("<ans:guiasTISS>") + std::string("<ans:guiasTISS>").size();
  text.erase(start, text.find("</ans:guiasTISS>") - start);
  for (const std::string& body : {text, Without(Without(text, "<ans:guiasTISS>"), "</ans:guiasTISS>")}) {
    // With no forms the chain to 4.03.00 changes only the version, the root and the hash, so the
    // remaining leaves stay equal.
    const std::string result = ConvertFilled(body, "4.03.00");
    EXPECT_EQ(LeavesBut(result), LeavesBut(body));
    EXPECT_EQ(Bind(result)->Versao(), "4.03.00");
  }
}

// ---- chains ---------------------------------------------------------------------------------------

TEST(VersionConverterChain, ReachesUpToTheTopAndDownWithinTheSegment) {
  TVersionConverter converter;
  using V = std::vector<std::string>;
  // Going up crosses the segment borders up to 4.03.00, while going down stops at the bottom of
  // the file's segment: nothing is below 4.00.00 or 3.04.00.
  EXPECT_EQ(converter.NextVersions("3.03.01", tmEnvioLoteGuias),
            (V{"3.03.02", "3.03.03", "3.04.00", "3.04.01", "3.05.00", "4.00.00", "4.00.01", "4.01.00", "4.02.00",
               "4.03.00"}));
  EXPECT_EQ(converter.PreviousVersions("3.03.01", tmEnvioLoteGuias), (V{"3.03.00", "3.02.02", "3.02.01", "3.02.00"}));
  EXPECT_EQ(converter.NextVersions("4.00.00", tmEnvioLoteGuias), (V{"4.00.01", "4.01.00", "4.02.00", "4.03.00"}));
  EXPECT_EQ(converter.PreviousVersions("4.00.00", tmEnvioLoteGuias), V{});
  EXPECT_EQ(converter.PreviousVersions("4.03.00", tmEnvioLoteGuias), (V{"4.02.00", "4.01.00", "4.00.01", "4.00.00"}));
  EXPECT_EQ(converter.NextVersions("4.03.00", tmEnvioLoteGuias), V{});
  EXPECT_EQ(converter.PreviousVersions("3.04.00", tmEnvioLoteGuias), V{});
  EXPECT_EQ(converter.PreviousVersions("3.05.00", tmEnvioLoteGuias), (V{"3.04.01", "3.04.00"}));
  // A version must match a step's text exactly: an unknown version, an empty one, one without zero
  // padding or one with a trailing space reaches nothing.
  for (const char* version : {"2.02.03", "3.01.00", "", "3.3.1", "3.03.01 "})
    EXPECT_EQ(converter.NextVersions(version, tmEnvioLoteGuias), V{}) << version;
  // Other transactions reach nothing, even from a version that has steps.
  EXPECT_EQ(converter.NextVersions("3.03.01", tmMonitoramento), V{});
  EXPECT_EQ(converter.NextVersions("4.01.00", tmVerificaElegibilidade), V{});
}

// Each target here is refused before any step runs: beyond the top, the file's own version, below
// a segment border, above the file when going down, empty, or a file of another transaction. The
// message names both versions and the source document must stay unchanged.
TEST(VersionConverterChain, ATargetOffTheChainIsRefusedBeforeAnythingIsConverted) {
  struct Case {
    std::string fixture;
    std::string target;
    bool up;
  };
  const Case cases[] = {
      {"tiss/v4_03_00/lote_honorarios.xml", "4.04.00", true},
      {"tiss/v4_03_00/lote_honorarios.xml", "4.03.00", true},
      {"tiss/v3_04_00/lote_sp_sadt.xml", "3.03.03", false},
      {"tiss/v3_04_00/lote_sp_sadt.xml", "3.04.01", false},
      {"tiss/v3_02_01/lote_consulta.xml", "", true},
      {"tiss/monitoramento/smoke/monitoramento_3_03_03.xml", "3.04.00", true},
  };
  for (const auto& c : cases) {
    const std::string text = Fixture(c.fixture);
    auto source = Bind(text);
    TVersionConverter converter;
    try {
      c.up ? converter.ConvertUp(source, c.target) : converter.ConvertDown(source, c.target);
      ADD_FAILURE() << c.fixture << " -> " << c.target << ": no exception";
    } catch (const EConversionNotSupported& e) {
      EXPECT_EQ(e.Message(), "Conversão não suportada da versão " + source->Versao() + " para a versão " + c.target + ".");
    }
    EXPECT_EQ(Leaves(source->Xml()->DocumentNode()->Xml()), Leaves(text));
  }
}

TEST(VersionConverterChain, TheCallbackSeesEachVersionAndItsEditsReachTheResult) {
  TVersionConverter converter;
  std::vector<std::string> seen;
  // The callback gets each version the chain reaches, in order, and the file bound in that
  // version.
  converter.SetOnConverter([&seen](const std::string& version, const std::shared_ptr<IArquivoTiss>& arquivo) {
    seen.push_back(version);
    // An edit made at 3.02.02 is still in the 3.03.01 result, so the callback changes the document
    // the chain goes on with.
    if (version == "3.02.02")
      std::dynamic_pointer_cast<IMensagemTiss>(arquivo)->PrestadorParaOperadora()->LoteGuias()->NumeroLote().SetValue("L-9");
  });
  const std::string result = converter.ConvertUp(Bind(Fixture("conversion/lote_consulta_3_02_00.xml")), "3.03.01");
  EXPECT_EQ(seen, (std::vector<std::string>{"3.02.01", "3.02.02", "3.03.00", "3.03.01"}));
  EXPECT_EQ(Values(result, "prestadorParaOperadora/loteGuias/numeroLote"), std::vector<std::string>{"L-9"});
}

// Up the whole chain, each kind of form: valid 4.03.00, with every value the steps keep.
TEST(VersionConverterChain, The3_02_00LotesOfEveryKindReach4_03_00Valid) {
  const char* const fixtures[] = {"conversion/lote_consulta_3_02_00.xml", "conversion/lote_sp_sadt_3_02_00.xml",
                                  "conversion/lote_resumo_internacao_3_02_00.xml",
                                  "conversion/lote_odonto_3_02_00.xml", "tiss/v3_02_00/lote_honorarios.xml"};
  for (const char* fixture : fixtures) {
    SCOPED_TRACE(fixture);
    const std::string source = Fixture(fixture);
    const std::string result = ConvertFilled(source, "4.03.00");
    EXPECT_EQ(SchemaErrors(result, "4.03.00"), std::vector<std::string>{});
    // Every value of the source is still there, in order, but those 4.00.00 dropped and the codes
    // 3.03.00 padded.
    std::vector<std::string> kept;
    // Names 4.00.00 keeps in some places and drops in others ("nomeContratado") and the character of
    // attendance, which other forms always had, are left out of both sides.
    for (const auto& leaf : LeavesBut(source, {"nomeBeneficiario", "numeroCNS", "nomeContratado", "numeroTelefone",
                                              "nomeTitular", "nomeProfExec", "nomeContratadoExecutante",
                                              "caraterAtendimento"})) {
      const std::string name = leaf.substr(0, leaf.find('='));
      const std::string value = leaf.substr(leaf.find('=') + 1);
      // Council codes of the source are padded as the 3.03.00 step pads them, so a code "6" is
      // compared as "06".
      kept.push_back((name == "conselho" || name == "conselhoProfissional") ? name + "=" + ZeroFilledCouncilCode(value)
                                                                            : leaf);
    }
    std::vector<std::string> converted;
    // Elements the steps added are left out of the converted side, so both lists hold only the
    // values carried through.
    for (const auto& leaf : LeavesBut(result, {"sequencialItem", "regimeAtendimento", "caraterAtendimento",
                                               "nomeContratadoSolicitante", "nomeContratado"}))
      converted.push_back(leaf);
    EXPECT_EQ(converted, kept);
  }
  // The requesting contractor names moved at 4.00.00 and the item numbers added at 3.04.00 both
  // survive to 4.03.00.
  const std::string sadt = ConvertFilled(Fixture("conversion/lote_sp_sadt_3_02_00.xml"), "4.03.00");
  EXPECT_EQ(Lote(sadt, "guiaSP-SADT/dadosSolicitante/nomeContratadoSolicitante"),
            (std::vector<std::string>{"CLÍNICA SUL", "DR SAMUEL NETO"}));
  EXPECT_EQ(Lote(sadt, "guiaSP-SADT/outrasDespesas/despesa/sequencialItem"),
            (std::vector<std::string>{"4", "5", "1", "2"}));
}

// What a chain gave when every step's text was read again before the next step: each step's Up or Down
// (which still go through the text), its result bound by the file factory, the callback, the text written.
std::string StepByStep(const std::string& text, const std::string& target, const TOnConverter& callback) {
  TVersionConverter converter;
  auto current = Bind(text);
  const auto next = converter.NextVersions(current->Versao(), current->TipoTransacao());
  // The direction is chosen once; every step then moves one version toward the target.
  const bool up = std::find(next.begin(), next.end(), target) != next.end();
  std::string written;
  // Stops when the rebound file reports the target; this relies on each step landing exactly on
  // its neighbour.
  while (current->Versao() != target) {
    const auto step = Step(current->Versao());
    current = Bind(up ? step->Up(current) : step->Down(current));
    callback(current->Versao(), current);
    // Written after the callback, so the callback's edits are part of what is compared.
    written = current->Xml()->DocumentNode()->Xml();
  }
  return written;
}

// The chain goes on with one document from step to step and writes it once; what it writes is what the
// steps wrote when each step's text was read again: comments, instructions and values over several
// lines, CDATA and references, elements the reads made, and a value read in pieces (whose document the
// chain writes and reads between the steps).
TEST(VersionConverterChain, GivesWhatItsStepsGiveWhenEachStepsTextIsReadAgain) {
  const std::string lf = Fixture("conversion/lote_sp_sadt_lf_comentarios_3_02_00.xml");
  // The sources add text a re-read could change: LF line ends, comments, a value split by a
  // comment, and batches from several segments and form kinds.
  const std::pair<const char*, std::string> sources[] = {
      {"lf and comments", lf},
      {"a value in pieces", Replaced(lf, ">EXAME B<", ">EXAME<!-- b --> B<")},
      {"sp/sadt 3.03.03", Fixture("conversion/lote_sp_sadt_3_03_03.xml")},
      {"consulta 3.03.01", Fixture("conversion/lote_consulta_3_03_01.xml")},
      {"resumo 3.05.00", Fixture("conversion/lote_resumo_internacao_3_05_00.xml")},
      {"odonto 4.00.01", Fixture("conversion/lote_odonto_4_00_01.xml")},
      {"honorarios 4.03.00", Fixture("tiss/v4_03_00/lote_honorarios.xml")},
      {"honorarios 3.02.00", Fixture("tiss/v3_02_00/lote_honorarios.xml")},
  };
  for (const auto& [what, text] : sources) {
    TVersionConverter converter;
    const auto source = Bind(text);
    const auto next = converter.NextVersions(source->Versao(), source->TipoTransacao());
    const auto previous = converter.PreviousVersions(source->Versao(), source->TipoTransacao());
    // The farthest each way passes every step of the way.
    for (const auto* targets : {&next, &previous}) {
      if (targets->empty()) continue;
      const std::string target = targets->back();
      SCOPED_TRACE(std::string(what) + " -> " + target);
      const std::string expected = StepByStep(text, target, FillAsked);
      TVersionConverter chain;
      chain.SetOnConverter(FillAsked);
      EXPECT_EQ(targets == &next ? chain.ConvertUp(Bind(text), target) : chain.ConvertDown(Bind(text), target),
                expected);
      // Without a callback as well.
      EXPECT_EQ(targets == &next ? TVersionConverter().ConvertUp(Bind(text), target)
                                 : TVersionConverter().ConvertDown(Bind(text), target),
                StepByStep(text, target, [](const std::string&, const std::shared_ptr<IArquivoTiss>&) {}));
    }
  }
}

TEST(VersionConverterChain, ConvertsTheDocumentItIsGivenAndBindsItInTheTargetVersion) {
  const auto source = Bind(Fixture("conversion/lote_consulta_3_02_00.xml"));
  const auto document = source->Xml()->DocumentNode();
  // ConvertUpInPlace returns a file bound in the target version over the very document node the
  // source had, and that document now names 4.01.00 in its header.
  const auto converted = TVersionConverter().ConvertUpInPlace(source, "4.01.00");
  EXPECT_EQ(converted->Versao(), "4.01.00");
  EXPECT_EQ(converted->Xml()->DocumentNode(), document);
  EXPECT_EQ(Values(document->Xml(), "cabecalho/Padrao"), std::vector<std::string>{"4.01.00"});
}

// Down and up again inside each segment gives back every value the steps do not drop.
TEST(VersionConverterChain, DownAndUpAgainWithinASegmentRestoresTheValues) {
  struct Case {
    const char* fixture;
    const char* bottom;
    std::vector<std::string> dropped;
  };
  const Case cases[] = {
      {"conversion/lote_sp_sadt_3_03_03.xml", "3.02.00", {}},
      {"conversion/lote_consulta_3_03_01.xml", "3.02.00", {}},
      {"tiss/v3_03_02/lote_honorarios.xml", "3.02.00", {}},
      {"conversion/lote_sp_sadt_3_05_00.xml", "3.04.00", {}},
      {"conversion/lote_resumo_internacao_3_05_00.xml", "3.04.00", {}},
      {"tiss/v4_03_00/lote_honorarios.xml", "4.00.00", {}},
      {"conversion/lote_resumo_internacao_4_03_00.xml", "4.00.00", {"centroConsumo"}},
      {"conversion/lote_sp_sadt_4_03_00.xml", "4.00.00", {"centroConsumo"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const std::string source = Fixture(c.fixture);
    const std::string top = Bind(source)->Versao();
    // Convert goes down here because the bottom is not among the file's next versions.
    const std::string down = Convert(source, c.bottom);
    EXPECT_EQ(Bind(down)->Versao(), c.bottom);
    // Going up again uses FillAsked, so fields added on the way up get the editor's values instead
    // of staying empty.
    const std::string again = ConvertFilled(down, top);
    EXPECT_EQ(LeavesBut(again), LeavesBut(source, c.dropped));
    if (!SchemaOf(top).empty()) {
      EXPECT_EQ(SchemaErrors(again, top), std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace vexo::tiss::conversion
