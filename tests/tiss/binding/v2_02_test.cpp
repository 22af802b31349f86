// The 2.02.01, 2.02.02 and 2.02.03 units: the paying source in the guide headers, the prefix
// "ansTISS", the generating software in the message header; and what the four 2.0x units share.
#include <gtest/gtest.h>

#include <set>

#include "tiss/binding/shapes/componentes_v2.h"
#include "tiss/binding/v2_01_03/v2_01_03.h"
#include "tiss/binding/v2_02_01/v2_02_01.h"
#include "tiss/binding/v2_02_02/v2_02_02.h"
#include "tiss/binding/v2_02_03/v2_02_03.h"
#include "tiss/core/exceptions.h"
#include "v2_fixtures.h"
#include "xml/exceptions.h"
#include "xml/schema.h"
#include "xml/utils.h"

namespace vexo::tiss {
namespace {

using namespace testing;

std::string ErrorsAgainst(const std::string& schema, const std::string& text) {
  auto schemas = xml::TXmlSchemaCollection::Create();
  schemas->Add(std::string(QUELVAR_SHARED_DIR) + "/tiss-schemas/" + schema);
  std::string errors;
  for (const auto& e : schemas->Validate(text)) errors += std::to_string(e.Line) + ": " + e.Reason + "\n";
  return errors;
}

// Each fixture must validate with no error lines. The SADT fixture is checked three ways against
// the schemas: as written, under the "ans" prefix, and relabelled to 2.02.03.
TEST(V2_02Fixtures, AreValidAgainstTheirSchemas) {
  EXPECT_EQ(ErrorsAgainst("tissV2_02_01.xsd", Fixture2("v2_02_01/guia_consulta.xml")), "");
  const std::string sadt = Fixture2("v2_02_02/guia_sp_sadt.xml");
  EXPECT_EQ(ErrorsAgainst("tissV2_02_02.xsd", sadt), "");
  EXPECT_EQ(ErrorsAgainst("tissV2_02_02.xsd", Reprefixed(sadt, "ansTISS", "ans")), "");
  EXPECT_EQ(ErrorsAgainst("tissV2_02_03.xsd", Relabelled(sadt, "2.02.02", "2.02.03")), "");
}

// ---- what every 2.0x unit does alike ---------------------------------------------------------------

TEST(V2_0xUnits, EachVersionBindsItsMessagesWithItsOwnClassesAndRefusesOtherKinds) {
  // Each case pairs a version text with the root class name the factory must return for it and the
  // namespace prefix that class reports.
  struct Case {
    const char* versao;
    const char* root;
    const char* prefix;
  };
  const Case cases[] = {
      {"2.01.03", "TArquivoTissV2_01_03", "ans"},
      {"2.02.01", "TArquivoTissV2_02_01", "ans"},
      {"2.02.02", "TArquivoTissV2_02_02", "ansTISS"},
      {"2.02.03", "TArquivoTissV2_02_03", "ansTISS"},
  };
  // One factory serves every case. Looking up a version text must give a non-null root class;
  // otherwise the case stops before it dereferences the root.
  TArquivoTissFactory factory;
  for (const auto& c : cases) {
    const TArquivoTissClass* root = factory.GetArquivoTissClass(c.versao);
    ASSERT_NE(root, nullptr) << c.versao;
    EXPECT_EQ(TArquivoTissFactory::ClassName(*root), c.root);
    EXPECT_EQ(root->GetNamespace(), c.prefix);
    // Binds a batch holding one empty SADT form, so the message, the batch and the form must each
    // come from the version's own unit.
    Bound b = BindText(Lote2(c.versao, "<ans:guiaSP_SADT/>"));
    // Builds the unit prefix from the version text by swapping dots for underscores, so "2.02.01"
    // gives "v2_02_01" and the message class is expected as "v2_02_01.TMensagemTiss".
    std::string unit = std::string("v") + Replaced(c.versao, ".", "_");
    EXPECT_EQ(ClassOf(b.arquivo), unit + ".TMensagemTiss");
    EXPECT_EQ(ClassOf(b.LoteGuias()), unit + ".TLoteGuias");
    EXPECT_EQ(ClassOf(b.LoteGuias()->Guias().front()), unit + ".TGuiaSpSadt");
    EXPECT_EQ(b.arquivo->Versao(), c.versao);
    // A MONITORAMENTO transaction under the same version is a kind that no 2.0x root builds. New
    // must throw ETissMessageNotImplemented, and its text must name the version.
    auto monitoramento = xml::TXml::Create(
        "<ans:mensagemEnvioANS" + kNs +
        "><ans:cabecalho><ans:identificacaoTransacao><ans:tipoTransacao>MONITORAMENTO</ans:tipoTransacao>"
        "</ans:identificacaoTransacao><ans:versaoPadrao>" +
        c.versao + "</ans:versaoPadrao></ans:cabecalho></ans:mensagemEnvioANS>");
    EXPECT_EQ(Raised<ETissMessageNotImplemented>([&] { root->New(monitoramento); }),
              std::string("Tipo de arquivo TISS não implementado na versão ") + c.versao + " do TISS.");
  }
  // Nearly equal version texts are other versions.
  for (const char* versao : {"2.2.01", " 2.02.01", "2.02.01 ", "2.02.04"})
    EXPECT_EQ(factory.GetArquivoTissClass(versao), nullptr) << '"' << versao << '"';
}

// Checks each unit's class list against a fixed count: 60 for 2.01.03 and 61 for each 2.02.x unit.
TEST(V2_0xUnits, EveryClassIsRegisteredUnderItsUnitAndBuildsItsModel) {
  struct Case {
    const TBindingUnit* unit;
    const char* prefix;
    size_t count;
  } cases[] = {{&v2_01_03::kUnit, "v2_01_03.", 60},
               {&v2_02_01::kUnit, "v2_02_01.", 61},
               {&v2_02_02::kUnit, "v2_02_02.", 61},
               {&v2_02_03::kUnit, "v2_02_03.", 61}};
  // The set is shared across all four units, so a class name reused in two units fails the insert,
  // not just a repeat within one unit.
  std::set<std::string> names;
  for (const Case& c : cases) {
    EXPECT_EQ(c.unit->Classes.size(), c.count) << c.prefix;
    // A unit's first listed class must be the one its root uses as the message class.
    EXPECT_EQ(c.unit->Root->MensagemTiss, c.unit->Classes.front());
    for (const xml::TXmlBindingClass* cls : c.unit->Classes) {
      // An rfind at position 0 returns 0 only when the name begins with the unit's prefix, such as
      // "v2_02_01.".
      EXPECT_EQ(std::string(cls->Name).rfind(c.prefix, 0), 0u) << cls->Name;
      // The global registry must return this very class object for its name, not another class
      // registered under the same name.
      EXPECT_EQ(xml::TXmlBindingClassRegistry::Find(cls->Name), cls) << cls->Name;
      EXPECT_TRUE(names.insert(cls->Name).second) << cls->Name;
      // Made over nothing, each object is built and installs its model.
      EXPECT_NO_THROW(xml::TXmlBinding::CreateAbsent(*cls, "x", nullptr, nullptr)) << cls->Name;
    }
  }
}

// The same 2.02.x batch, only its version text changed: same values, each version's classes.
TEST(V2_02Units, RepeatedVersionsReadTheSameBatchAlike) {
  // The 2.02.02 fixture is relabelled to each 2.02.x version. The values read must be identical,
  // while the classes behind them differ by version.
  const std::string fixture = Fixture2("v2_02_02/guia_sp_sadt.xml");
  for (const char* versao : {"2.02.01", "2.02.02", "2.02.03"}) {
    Bound b = BindText(Relabelled(fixture, "2.02.02", versao));
    EXPECT_EQ(b.arquivo->Versao(), versao);
    auto guia = std::dynamic_pointer_cast<IGuiaSpSadt>(b.LoteGuias()->Guias().front());
    ASSERT_NE(guia, nullptr) << versao;
    // The tree is captured before any value is read, so the check at the end shows whether reading
    // changed the document.
    const std::string tree = b.Tree();
    EXPECT_EQ(guia->NumeroGuia(), "2002") << versao;
    EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 150.75) << versao;
    EXPECT_EQ(guia->Cabecalho()->RegistroAns().Value(), "123456") << versao;
    EXPECT_EQ(guia->Cabecalho()->GuiaPrincipal().Value(), "2000") << versao;
    EXPECT_EQ(guia->DadosAutorizacao()->NumeroGuiaOperadora().Value(), "9002") << versao;
    EXPECT_EQ(guia->DadosSolicitante()->ContratadoSolicitante()->Cpf().Value(), "12345678909") << versao;
    EXPECT_EQ(guia->DadosExecutante()->CNES().Value(), "1234567") << versao;
    // The execution date is turned back into text so the comparison does not depend on how dates
    // are stored.
    EXPECT_EQ(xml::TXmlUtils::DateToStr(guia->ProcedimentosExecutados()->GetProcedimento(0)->DataExecucao().Value()),
              "2011-03-11")
        << versao;
    // After all the reads, the tree must be unchanged, because every value read here exists in the
    // fixture.
    EXPECT_EQ(b.Tree(), tree) << versao;
  }
}

// ---- the paying source -------------------------------------------------------------------------------

const char* const kFormsWithHeader[] = {
    "<ans:guiaConsulta><ans:identificacaoGuia>HEADER</ans:identificacaoGuia></ans:guiaConsulta>",
    "<ans:guiaSP_SADT><ans:identificacaoGuiaSADTSP>HEADER</ans:identificacaoGuiaSADTSP></ans:guiaSP_SADT>",
    "<ans:guiaResumoInternacao><ans:identificacaoGuiaInternacao>HEADER</ans:identificacaoGuiaInternacao>"
    "</ans:guiaResumoInternacao>",
    "<ans:guiaHonorarioIndividual><ans:identificacaoGuiaHonorarioIndividual>HEADER"
    "</ans:identificacaoGuiaHonorarioIndividual></ans:guiaHonorarioIndividual>",
    "<ans:guiaOdontologia><ans:cabecalhoGuia>HEADER</ans:cabecalhoGuia></ans:guiaOdontologia>",
};

// Tries each form interface in turn and returns that form's header. Any other kind of form gives
// null, and the callers here dereference the result without checking it.
std::shared_ptr<IGuiaCabecalho> CabecalhoOf(const std::shared_ptr<IGuiaTiss>& guia) {
  if (auto g = std::dynamic_pointer_cast<IGuiaConsulta>(guia)) return g->Cabecalho();
  if (auto g = std::dynamic_pointer_cast<IGuiaSpSadt>(guia)) return g->Cabecalho();
  if (auto g = std::dynamic_pointer_cast<IGuiaResumoInternacao>(guia)) return g->Cabecalho();
  if (auto g = std::dynamic_pointer_cast<IGuiaHonorarios>(guia)) return g->Cabecalho();
  if (auto g = std::dynamic_pointer_cast<IGuiaOdonto>(guia)) return g->Cabecalho();
  return nullptr;
}

// The same paying-source header is placed into all five forms. Each form must read its
// registration from inside the paying source and its guide number from beside it.
TEST(V2_02FontePagadora, EveryFormsHeaderReadsTheRegistrationInThePayingSource) {
  const std::string header =
      "<ans:identificacaoFontePagadora><ans:registroANS>345678</ans:registroANS></ans:identificacaoFontePagadora>"
      "<ans:numeroGuiaPrestador>88</ans:numeroGuiaPrestador>";
  // The HEADER placeholder marks where each form keeps its header element, whose name differs from
  // form to form.
  for (const char* form : kFormsWithHeader) {
    Bound b = BindText(Lote2("2.02.01", Replaced(form, "HEADER", header)));
    auto guia = b.LoteGuias()->Guias().front();
    auto registro = CabecalhoOf(guia)->RegistroAns();
    EXPECT_TRUE(registro.HasNode()) << form;
    EXPECT_EQ(registro.Value(), "345678") << form;
    EXPECT_EQ(guia->NumeroGuia(), "88") << form;
  }
}

// The paying source is identified by CNPJ only, so no registration element exists under it.
TEST(V2_02FontePagadora, PayingSourceByCnpjLeavesTheRegistrationAbsent) {
  Bound b = BindText(Lote2("2.02.01", Replaced(kFormsWithHeader[0], "HEADER",
                                               "<ans:identificacaoFontePagadora><ans:cnpjFontePagadora>11222333000181"
                                               "</ans:cnpjFontePagadora></ans:identificacaoFontePagadora>")));
  auto cabecalho = CabecalhoOf(b.LoteGuias()->Guias().front());
  // The tree is captured before HasNode and ValueOrDefault are called, to show that these two
  // calls leave the document alone.
  const std::string tree = b.Tree();
  auto registro = cabecalho->RegistroAns();
  EXPECT_FALSE(registro.HasNode());
  EXPECT_EQ(registro.ValueOrDefault(), "");
  EXPECT_EQ(b.Tree(), tree);
  // The CNPJ is the paying source's own, read through its class.
  auto fonte = xml::BindingAs<TIdentificacaoFontePagadoraShape>(
      xml::BindingAs<xml::TXmlBinding>(cabecalho)->Binding("identificacaoFontePagadora"));
  EXPECT_EQ(fonte->CnpjFontePagadora().Value(), "11222333000181");
  EXPECT_STREQ(fonte->ClassName(), "v2_02_01.TIdentificacaoFontePagadora");
  // Reading the value itself inserts an empty registration beside the CNPJ.
  EXPECT_EQ(registro.Value(), "");
  EXPECT_EQ(Children(fonte->Node()), "registroANS? cnpjFontePagadora");
}

// A 2.01.03-style header has registroANS directly under the form header. The old model reads it,
// but the 2.02.01 model looks for it inside the paying source.
TEST(V2_02FontePagadora, HeaderWrittenThe2_01_03WayIsReadDifferentlyByEachModel) {
  const std::string form = Replaced(kFormsWithHeader[0], "HEADER",
                                    "<ans:registroANS>345678</ans:registroANS><ans:numeroGuiaPrestador>1"
                                    "</ans:numeroGuiaPrestador>");
  // Under 2.01.03 the direct registration is the one the model knows, so its value comes back.
  Bound antigo = BindText(Lote2("2.01.03", form));
  EXPECT_EQ(CabecalhoOf(antigo.LoteGuias()->Guias().front())->RegistroAns().Value(), "345678");

  Bound novo = BindText(Lote2("2.02.01", form));
  auto cabecalho = CabecalhoOf(novo.LoteGuias()->Guias().front());
  auto registro = cabecalho->RegistroAns();
  // Under 2.02.01 the direct element is not where the model looks, so the registration reports no
  // node.
  EXPECT_FALSE(registro.HasNode());
  // Reading below the missing paying source inserted it where the header's order puts it: after the
  // direct registration, which this model does not know and places where the file has it.
  EXPECT_EQ(Children(cabecalho->Node()), "registroANS identificacaoFontePagadora? numeroGuiaPrestador");
}

// ---- prefixes ----------------------------------------------------------------------------------------

TEST(V2_02Prefixo, BatchUnderEitherPrefixReadsTheSame) {
  // The fixture is read once as written with "ansTISS" and once rewritten to "ans". Every value,
  // including the hash, must come out the same.
  const std::string tiss = Fixture2("v2_02_02/guia_sp_sadt.xml");
  for (const std::string& text : {tiss, Reprefixed(tiss, "ansTISS", "ans")}) {
    Bound b = BindText(text);
    auto guia = std::dynamic_pointer_cast<IGuiaSpSadt>(b.LoteGuias()->Guias().front());
    ASSERT_NE(guia, nullptr);
    EXPECT_EQ(b.arquivo->Versao(), "2.02.02");
    EXPECT_EQ(b.mensagem->Cabecalho()->Versao().Value(), "2.02.02");
    EXPECT_EQ(b.LoteGuias()->NumeroLote().Value(), "41");
    EXPECT_EQ(guia->NumeroGuia(), "2002");
    EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 150.75);
    EXPECT_EQ(guia->DadosBeneficiario()->NomeBeneficiario().Value(), "Ana Lima");
    EXPECT_DOUBLE_EQ(guia->OutrasDespesas()->TotalMateriais(), 50.75);
    // The hash is read from the file as stored, not computed here.
    EXPECT_EQ(b.arquivo->Hash().Value(), "0123456789abcdef0123456789abcdef");
  }
}

// An element a read or a write creates takes the prefix the file gives its parent element, so a file
// written with "ans:" gains no "ansTISS:" element (and the reverse).
TEST(V2_02Prefixo, CreatedElementsTakeTheFilesPrefix) {
  // Covers every 2.02.x version with both standard prefixes and with "tiss", a prefix that neither
  // standard uses.
  for (const char* versao : {"2.02.01", "2.02.02", "2.02.03"})
    for (const char* prefix : {"ans", "ansTISS", "tiss"}) {
      Bound b = BindText(
          Reprefixed(Lote2(versao, "<ans:guiaConsulta><ans:beneficiario/><ans:dadosAtendimento/></ans:guiaConsulta>"),
                     "ans", prefix));
      auto guia = std::dynamic_pointer_cast<IGuiaConsulta>(b.LoteGuias()->Guias().front());
      // Setting the council acronym creates three nested elements under the form. The search below
      // expects each of them to carry the file's prefix.
      guia->ProfissionalExecutante()->Conselho().SetValue("CRM");
      std::string written = b.Written();
      EXPECT_NE(written.find(std::string("<") + prefix + ":profissionalExecutante><" + prefix +
                             ":conselhoProfissional><" + prefix + ":siglaConselho>CRM</" + prefix + ":siglaConselho>"),
                std::string::npos)
          << versao << " " << prefix << "\n"
          << written;
      // For "ans" the forbidden prefix is "ansTISS:", and for the other two it is "ans:". The "<"
      // plus colon in the search keeps "<ans:" from matching "<ansTISS:".
      const std::string other = std::string(prefix) == "ans" ? "ansTISS:" : "ans:";
      EXPECT_EQ(written.find("<" + other), std::string::npos) << versao << " " << prefix;
    }
}

// The authorisation's header look-up asks the form by local name alone; the header it creates on a
// form without one still bears the file's prefix, and is the form's own header binding.
TEST(V2_02Prefixo, BareNameLookUpCreatesAPrefixedHeader) {
  // The SADT form starts with only an authorisation block and no header element.
  for (const char* prefix : {"ans", "ansTISS"}) {
    Bound b = BindText(
        Reprefixed(Lote2("2.02.02", "<ans:guiaSP_SADT><ans:dadosAutorizacao/></ans:guiaSP_SADT>"), "ans", prefix));
    auto guia = std::dynamic_pointer_cast<IGuiaSpSadt>(b.LoteGuias()->Guias().front());
    // Setting the operator's guide number goes through the header look-up, which creates the
    // missing header.
    guia->DadosAutorizacao()->NumeroGuiaOperadora().SetValue("9");
    // The created header becomes the form's first child, ahead of the existing dadosAutorizacao,
    // and carries the file's prefix.
    EXPECT_EQ(guia->Node()->ChildNodes()[0]->Name(), std::string(prefix) + ":identificacaoGuiaSADTSP");
    EXPECT_EQ(guia->Node()->ChildNodes()[0]->ChildNodes()[0]->Name(), std::string(prefix) + ":numeroGuiaOperadora");
    EXPECT_TRUE(guia->Cabecalho()->HasNode());
    // The form's own header binding must point to that same new node, not to a second copy.
    EXPECT_EQ(guia->Cabecalho()->Node(), guia->Node()->ChildNodes()[0]);
  }
}

// ---- generating software -----------------------------------------------------------------------------

TEST(V2_02SoftwareGerador, VersionSetOnAHeaderWithoutOneLandsBeforeTheGeneratingSoftware) {
  for (const char* versao : {"2.02.02", "2.02.03"}) {
    // The message header has a transaction block and a generating-software block but no version
    // element.
    Bound b = BindWithRoot(
        "<ansTISS:mensagemTISS xmlns:ansTISS=\"http://www.ans.gov.br/padroes/tiss/schemas\"><ansTISS:cabecalho>"
        "<ansTISS:identificacaoTransacao/><ansTISS:identificacaoSoftwareGerador/></ansTISS:cabecalho>"
        "</ansTISS:mensagemTISS>",
        versao);
    auto cabecalho = b.mensagem->Cabecalho();
    EXPECT_FALSE(cabecalho->Versao().HasNode());
    // Setting the version creates the missing element.
    cabecalho->Versao().SetValue(versao);
    // The new version element lands between the transaction block and the generating software,
    // which is the order the header requires, not at the end.
    EXPECT_EQ(Children(cabecalho->Node()), "identificacaoTransacao versaoPadrao identificacaoSoftwareGerador");
    EXPECT_EQ(cabecalho->Node()->ChildNodes()[1]->Name(), "ansTISS:versaoPadrao");
  }
}

}  // namespace
}  // namespace vexo::tiss
