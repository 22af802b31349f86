/*
 * Tests the namespace check and its fix. CheckNamespaces walks the elements below the root of a
 * parsed document. It returns one finding for the TISS prefix and, when signature elements are
 * present, a second finding for their prefix, and it fills a list with the distinct signature
 * element names it collects. TNamespaceSolver rewrites prefixes and declarations into new text,
 * which the tests parse and check again. TNamespaceValidation runs the check when a bound file
 * visits it and attaches a solver to each error. ExpectedPrefix picks the prefix from the file's
 * version.
 */
#include "tiss/validation/namespace.h"

#include <gtest/gtest.h>

#include "../core/tiss_model.h"
#include "tiss/binding/factory.h"
#include "xml/exceptions.h"
#include "xml/node.h"
#include "xml/xml.h"

namespace vexo::tiss::validation {
namespace {

using testmodel::kArquivoSoMensagem;
using testmodel::kArquivoTodos;
using testmodel::Parse;

const std::string kTiss = "http://www.ans.gov.br/padroes/tiss/schemas";
const std::string kDsig = "http://www.w3.org/2000/09/xmldsig#";

// kOk is the success reason of the TISS-prefix finding, which always comes first. kSignatureOk is
// the success reason of the signature finding.
const std::string kOk = "O namespace do XML é válido, conforme estabelecido nos schemas XSD do componente de comunicação.";
const std::string kSignatureOk = "O namespace da assinatura digital é válido.";

// A message of version 9.99.99 (prefix "ans") written with prefix `p` ("" for none) and the
// declarations `decl` on the root.
std::string Message(const std::string& p, const std::string& decl, const std::string& extra = "",
                    const std::string& versao = "9.99.99") {
  // q is empty when no prefix is wanted, so every element is written bare. extra goes between
  // cabecalho and epilogo, and versao goes into Padrao.
  const std::string q = p.empty() ? "" : p + ":";
  return "<?xml version=\"1.0\"?>\n<" + q + "mensagemTISS " + decl + ">" + "<" + q + "cabecalho><" + q + "Padrao>" +
         versao + "</" + q + "Padrao></" + q + "cabecalho>" + extra + "<" + q + "epilogo><" + q + "hash>x</" + q +
         "hash></" + q + "epilogo></" + q + "mensagemTISS>";
}

std::string Signature(const std::string& p, const std::string& decl = "") {
  const std::string q = p.empty() ? "" : p + ":";
  // Four signature elements, with decl placed only on Signature, so an unprefixed signature can
  // carry its own default declaration.
  return "<" + q + "Signature" + (decl.empty() ? "" : " " + decl) + "><" + q + "SignedInfo><" + q +
         "Reference URI=\"\"/></" + q + "SignedInfo><" + q + "SignatureValue>abc</" + q + "SignatureValue></" + q +
         "Signature>";
}

struct Found {
  std::vector<TNamespaceFinding> findings;
  std::vector<std::string> tags;
};

Found Check(const std::string& text, const std::string& P = "ans") {
  auto xml = Parse(text);
  Found found;
  // tags is filled through the out parameter alongside the returned findings.
  found.findings = CheckNamespaces(xml->DocumentNode(), P, found.tags);
  return found;
}

TEST(NamespaceCheck, ReportsTheTissPrefixesOfEveryElementBelowTheRoot) {
  struct Case {
    const char* name;
    std::string text;
    std::string P;
    xml::TMessageType type;
    std::string reason;
  };
  // None of these texts has signature elements, so each gives one finding and no tags. Only
  // elements below the root are judged: the root's x prefix is ignored. A root alone counts as
  // having no prefixed element, and prefixes are compared case-sensitively.
  const Case cases[] = {
      {"all with the expected prefix", Message("ans", "xmlns:ans=\"" + kTiss + "\""), "ans", xml::mtSuccess, kOk},
      {"default namespace", Message("", "xmlns=\"" + kTiss + "\""), "ans", xml::mtError,
       "É necessário incluir o namespace \"ans\" nas tags do xml."},
      {"prefixed and bare elements",
       Message("ans", "xmlns:ans=\"" + kTiss + "\"", "<operadoraParaPrestador xmlns=\"" + kTiss + "\"/>"), "ans",
       xml::mtError, "Foram encontrado vários namespaces nas tags do xml. O esperado é apenas \"ans\"."},
      {"the prefix of another version", Message("ans", "xmlns:ans=\"" + kTiss + "\""), "ansTISS", xml::mtError,
       "O namespace ans é inválido. O esperado é \"ansTISS\"."},
      {"prefixes are case-sensitive", Message("ANS", "xmlns:ANS=\"" + kTiss + "\""), "ans", xml::mtError,
       "O namespace ANS é inválido. O esperado é \"ans\"."},
      {"the root is not looked at",
       "<x:mensagemTISS xmlns:x=\"" + kTiss + "\" xmlns:ans=\"" + kTiss + "\"><ans:cabecalho/></x:mensagemTISS>",
       "ans", xml::mtSuccess, kOk},
      {"a root alone", "<ans:mensagemTISS xmlns:ans=\"" + kTiss + "\"/>", "ans", xml::mtError,
       "É necessário incluir o namespace \"ans\" nas tags do xml."},
  };
  for (const auto& c : cases) {
    Found found = Check(c.text, c.P);
    ASSERT_EQ(found.findings.size(), 1u) << c.name;
    EXPECT_EQ(found.findings[0].MsgType, c.type) << c.name;
    EXPECT_EQ(found.findings[0].Reason, c.reason) << c.name;
    EXPECT_TRUE(found.tags.empty()) << c.name;
  }
}

TEST(NamespaceCheck, ReportsTheSignaturePrefixesApart) {
  const std::string ans = "xmlns:ans=\"" + kTiss + "\"";
  struct Case {
    const char* name;
    std::string text;
    xml::TMessageType type;
    std::string reason;
  };
  // The signature finding lists the offending tags after \r\n. Bare tags are listed by local name
  // and wrongly prefixed tags with their prefix. With mixed prefixes, only the tags that lack ds
  // are listed.
  const Case cases[] = {
      {"ds", Message("ans", ans + " xmlns:ds=\"" + kDsig + "\"", Signature("ds")), xml::mtSuccess, kSignatureOk},
      {"no prefix", Message("ans", ans, Signature("", "xmlns=\"" + kDsig + "\"")), xml::mtError,
       "As tags de assinatura digital estão sem namespace. É esperado o namespace \"ds\".\r\n"
       "Tags com namespace ausente: Signature, SignedInfo, Reference, SignatureValue"},
      {"another prefix", Message("ans", ans + " xmlns:dsig=\"" + kDsig + "\"", Signature("dsig")), xml::mtError,
       "O namespace \"dsig\" é inválido para a assinatura digital. O esperado é \"ds\".\r\n"
       "Tags com namespace incorreto: dsig:Signature, dsig:SignedInfo, dsig:Reference, dsig:SignatureValue"},
      {"two prefixes",
       Message("ans", ans + " xmlns:ds=\"" + kDsig + "\"",
               "<ds:Signature><SignedInfo xmlns=\"" + kDsig + "\"/></ds:Signature>"),
       xml::mtError,
       "Algumas tags de assinatura digital estão com o namespace incorreto. O esperado é apenas o namespace "
       "\"ds\".\r\nTags com namespace incorreto: SignedInfo"},
  };
  for (const auto& c : cases) {
    Found found = Check(c.text);
    ASSERT_EQ(found.findings.size(), 2u) << c.name;
    EXPECT_EQ(found.findings[0].Reason, kOk) << c.name;
    EXPECT_EQ(found.findings[1].MsgType, c.type) << c.name;
    EXPECT_EQ(found.findings[1].Reason, c.reason) << c.name;
  }
}

TEST(NamespaceCheck, CollectsTheInsideOfTheSignatureContainersButNotTheContainers) {
  // One signature sits deep inside a claim form's assinaturaDigitalGuia, and another inside the
  // file-level assinaturaDigital.
  const std::string text = Message(
      "ans", "xmlns:ans=\"" + kTiss + "\" xmlns:ds=\"" + kDsig + "\"",
      "<ans:prestadorParaOperadora><ans:loteGuias><ans:guiasTISS><ans:guiaSP-SADT>"
      "<ans:assinaturaDigitalGuia>" + Signature("ds") + "</ans:assinaturaDigitalGuia></ans:guiaSP-SADT>"
      "</ans:guiasTISS></ans:loteGuias></ans:prestadorParaOperadora>"
      "<ans:assinaturaDigital><ds:Signature><ds:Object>x</ds:Object></ds:Signature></ans:assinaturaDigital>");
  Found found = Check(text);
  // The containers themselves are not listed. Each name appears once: the second ds:Signature adds
  // only ds:Object.
  const std::vector<std::string> expected = {"ds:Signature", "ds:SignedInfo", "ds:Reference", "ds:SignatureValue",
                                             "ds:Object"};
  EXPECT_EQ(found.tags, expected);
  ASSERT_EQ(found.findings.size(), 2u);
  EXPECT_EQ(found.findings[0].Reason, kOk);
  EXPECT_EQ(found.findings[1].Reason, kSignatureOk);
}

TEST(NamespaceCheck, ANestedSignatureIsCollectedOnceInDocumentOrder) {
  // The ds and x prefixes are bound to the same namespace URI, yet x is still reported, so the
  // check goes by prefix, not by URI.
  const std::string text =
      Message("ans", "xmlns:ans=\"" + kTiss + "\" xmlns:ds=\"" + kDsig + "\" xmlns:x=\"" + kDsig + "\"",
              "<ds:Signature><ds:Object><x:Signature><x:SignedInfo/></x:Signature></ds:Object></ds:Signature>");
  Found found = Check(text);
  EXPECT_EQ(found.tags, (std::vector<std::string>{"ds:Signature", "ds:Object", "x:Signature", "x:SignedInfo"}));
  ASSERT_EQ(found.findings.size(), 2u);
  EXPECT_EQ(found.findings[1].Reason,
            "Algumas tags de assinatura digital estão com o namespace incorreto. O esperado é apenas o namespace "
            "\"ds\".\r\nTags com namespace incorreto: x:Signature, x:SignedInfo");
}

TEST(NamespaceCheck, ListsSignatureNamesGroupByGroupWhateverTheirOrderInTheText) {
  // The inside of an assinaturaDigital comes first in the text but after every Signature's names.
  const std::string text =
      Message("ans", "xmlns:ans=\"" + kTiss + "\" xmlns:ds=\"" + kDsig + "\"",
              "<ans:assinaturaDigitalGuia><ans:dentroDaGuia/></ans:assinaturaDigitalGuia>"
              "<ans:assinaturaDigital><ans:dentro/><ds:Object/></ans:assinaturaDigital>"
              "<ds:Signature><ds:Object/></ds:Signature>");
  Found found = Check(text);
  EXPECT_EQ(found.tags,
            (std::vector<std::string>{"ds:Signature", "ds:Object", "ans:dentro", "ans:dentroDaGuia"}));
  ASSERT_EQ(found.findings.size(), 2u);
  EXPECT_EQ(found.findings[0].Reason, kOk);
}

TEST(NamespaceCheck, ElementsThatOnlyReadsCreatedAreNotLookedAt) {
  auto xml = Parse(Message("ans", "xmlns:ans=\"" + kTiss + "\""));
  std::shared_ptr<xml::IXmlDocumentNode> document = xml->DocumentNode();
  auto root = document->DocumentElement();
  // Elements marked implicit are skipped, even a ds:Signature or a foreign prefix: no tags are
  // collected and only kOk comes back.
  for (const char* name : {"x:fantasma", "ds:Signature"}) {
    auto created = xml::TXmlTagNode::Create(root, name);
    created->SetImplicit(true);
    root->ChildNodes().Add(created);
  }
  std::vector<std::string> tags;
  const auto findings = CheckNamespaces(document, "ans", tags);
  EXPECT_TRUE(tags.empty());
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].Reason, kOk);
}

TEST(NamespaceCheck, SignatureNamesAreFoundAsSubstrings) {
  struct Case {
    const char* name;
    bool expected;
  };
  // Matching is by substring and case-sensitive, so "signature" fails. The list is not a plain
  // prefix rule, as X509Certificate matches while X509IssuerSerial does not.
  const Case cases[] = {{"ds:Signature", true},       {"SignatureValue", true}, {"xades:SignatureProperties", true},
                        {"ds:X509Certificate", true}, {"Transform", true},      {"ds:X509IssuerSerial", false},
                        {"ans:hash", false},          {"signature", false}};
  for (const auto& c : cases) EXPECT_EQ(SignatureTagWithRequiredNamespace(c.name), c.expected) << c.name;
}

// ---- fix ------------------------------------------------------------------------------------------

struct Solved {
  std::string text;
  Found found;
};

// Binds the text into the given root class, takes the solver's output text, and checks it again
// with that root's own prefix.
Solved Solve(const std::string& text, const TArquivoTissClass& root = kArquivoTodos) {
  auto solver = TNamespaceSolver::Create(root.New(Parse(text)));
  Solved solved;
  solved.text = solver->SolvedXml();
  solved.found = Check(solved.text, root.GetNamespace());
  return solved;
}

void ExpectAllValid(const Solved& solved, size_t findings) {
  // The count is exact, so the fix must neither drop the signature finding nor add one.
  ASSERT_EQ(solved.found.findings.size(), findings) << solved.text;
  for (const auto& f : solved.found.findings) EXPECT_EQ(f.MsgType, xml::mtSuccess) << f.Reason << "\n" << solved.text;
}

TEST(NamespaceSolver, TurnsTheDefaultDeclarationIntoThePrefixedOne) {
  // The default declaration becomes xmlns:ans in place, xsi stays after it, and every element
  // takes the ans prefix.
  Solved solved = Solve(Message("", "xmlns=\"" + kTiss + "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""));
  ExpectAllValid(solved, 1);
  EXPECT_NE(solved.text.find("<ans:mensagemTISS xmlns:ans=\"" + kTiss +
                             "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"),
            std::string::npos)
      << solved.text;
  EXPECT_NE(solved.text.find("<ans:Padrao>9.99.99</ans:Padrao>"), std::string::npos) << solved.text;
}

TEST(NamespaceSolver, ReusesADeclarationTheRootAlreadyHas) {
  struct Case {
    const char* name;
    std::string text;
    std::string root;
  };
  // Existing declarations are kept as they stand. When ans is bound to another URI, it is rebound
  // to the TISS URI rather than a new prefix being invented.
  const Case cases[] = {
      {"default and prefixed TISS declarations",
       Message("", "xmlns=\"" + kTiss + "\" xmlns:ans=\"" + kTiss + "\""),
       "<ans:mensagemTISS xmlns=\"" + kTiss + "\" xmlns:ans=\"" + kTiss + "\">"},
      {"ds declared, signature unprefixed",
       Message("ans", "xmlns:ans=\"" + kTiss + "\" xmlns:ds=\"" + kDsig + "\"", Signature("", "xmlns=\"" + kDsig + "\"")),
       "<ans:mensagemTISS xmlns:ans=\"" + kTiss + "\" xmlns:ds=\"" + kDsig + "\">"},
      {"default signature namespace on the root",
       "<ans:mensagemTISS xmlns=\"" + kDsig + "\" xmlns:ds=\"" + kDsig + "\" xmlns:ans=\"" + kTiss +
           "\"><ans:cabecalho/>" + Signature("") + "</ans:mensagemTISS>",
       "<ans:mensagemTISS xmlns=\"" + kDsig + "\" xmlns:ds=\"" + kDsig + "\" xmlns:ans=\"" + kTiss + "\">"},
      {"ans bound to another namespace",
       Message("", "xmlns=\"" + kTiss + "\" xmlns:ans=\"urn:other\""),
       "<ans:mensagemTISS xmlns=\"" + kTiss + "\" xmlns:ans=\"" + kTiss + "\">"},
  };
  for (const auto& c : cases) {
    Solved solved = Solve(c.text);
    EXPECT_NE(solved.text.find(c.root), std::string::npos) << c.name << "\n" << solved.text;
    for (const auto& f : solved.found.findings) EXPECT_EQ(f.MsgType, xml::mtSuccess) << c.name << ": " << f.Reason;
  }
}

TEST(NamespaceSolver, KeepsADeclarationWhosePrefixAnAttributeStillUses) {
  // The attribute t:id still needs xmlns:t, so that declaration stays and xmlns:ansTISS is
  // appended after it.
  const std::string text = "<t:mensagemTISS xmlns:t=\"" + kTiss + "\" t:id=\"1\"><t:cabecalho/></t:mensagemTISS>";
  Solved solved = Solve(text, kArquivoSoMensagem);
  ExpectAllValid(solved, 1);
  EXPECT_NE(solved.text.find("<ansTISS:mensagemTISS xmlns:t=\"" + kTiss + "\" t:id=\"1\" xmlns:ansTISS=\"" + kTiss +
                             "\">"),
            std::string::npos)
      << solved.text;
}

TEST(NamespaceSolver, RenamesTheOldPrefixForAnOlderVersion) {
  // A root for an older version expects ansTISS, so ans is renamed to ansTISS.
  Solved solved = Solve(Message("ans", "xmlns:ans=\"" + kTiss + "\""), kArquivoSoMensagem);
  ExpectAllValid(solved, 1);
  EXPECT_NE(solved.text.find("<ansTISS:mensagemTISS xmlns:ansTISS=\"" + kTiss + "\">"), std::string::npos)
      << solved.text;
}

TEST(NamespaceSolver, GivesDsToExactlyTheSignatureElementsTheCheckCollects) {
  // A signature below the root's children and one inside a claim form's container.
  const std::string text = Message(
      "", "xmlns=\"" + kTiss + "\"",
      "<prestadorParaOperadora><loteGuias><guiasTISS><guiaConsulta><assinaturaDigitalGuia>" + Signature("") +
          "</assinaturaDigitalGuia></guiaConsulta><guiaSP-SADT><assinaturaDigitalGuia><KeyInfo/>"
          "</assinaturaDigitalGuia></guiaSP-SADT></guiasTISS></loteGuias></prestadorParaOperadora>"
          "<outro><ds:Signature xmlns:ds=\"" + kDsig + "\"><ds:Object>x</ds:Object></ds:Signature></outro>");
  Solved solved = Solve(text);
  ExpectAllValid(solved, 2);
  // The containers take ans, and everything the check collects takes ds. A ds declaration must
  // appear somewhere in the output.
  for (const char* expected : {"<ans:assinaturaDigitalGuia>", "<ds:Signature>", "<ds:SignedInfo>", "<ds:KeyInfo/>",
                               "<ds:Object>x</ds:Object>", "<ans:outro>", "xmlns:ds=\"" }) {
    EXPECT_NE(solved.text.find(expected), std::string::npos) << expected << "\n" << solved.text;
  }
}

TEST(NamespaceSolver, NeverHandsOverTextThatIsNotWellFormed) {
  // Pointing "ans" at the TISS namespace would give the element two attributes of one expanded name.
  const std::string text = "<t:mensagemTISS xmlns:ans=\"urn:other\" xmlns:t=\"" + kTiss +
                           "\"><t:cabecalho ans:id=\"1\" t:id=\"2\"/></t:mensagemTISS>";
  auto solver = TNamespaceSolver::Create(kArquivoTodos.New(Parse(text)));
  EXPECT_THROW(solver->SolvedXml(), xml::EInvalidXml);
}

TEST(NamespaceSolver, ActsOncePerSolver) {
  // After the first Solve the root's prefix is changed by hand. A second Solve leaves it as "x",
  // so a solver acts only once.
  auto arquivo = kArquivoTodos.New(Parse(Message("", "xmlns=\"" + kTiss + "\"")));
  auto solver = TNamespaceSolver::Create(arquivo);
  EXPECT_EQ(solver->Name(), "TNamespaceSolver");
  EXPECT_EQ(solver->Description(), "Corrigir namespaces. ");
  solver->Solve();
  auto root = arquivo->Xml()->DocumentNode()->DocumentElement();
  root->SetPrefix("x");
  solver->Solve();
  EXPECT_EQ(root->Name(), "x:mensagemTISS");
}

// ---- the check as a validation ----------------------------------------------------------------------

std::shared_ptr<TNamespaceValidation> RunNamespace(const std::shared_ptr<IArquivoTiss>& arquivo,
                                                   std::shared_ptr<TNamespaceValidation> validation = nullptr) {
  // When no validation is given, a fresh one is created, so passing one in reuses the same object
  // for another file.
  static constexpr TRuleRow row{"tiss.mensagem.namespace", "Namespace", true};
  if (!validation) validation = TValidation::Create<TNamespaceValidation>(row, TRuleContext{});
  arquivo->Accept(*validation);
  return validation;
}

std::shared_ptr<IArquivoTiss> Bound3_00_01(const std::string& p, const std::string& decl, const std::string& extra = "") {
  // Binds through the factory with version 3.00.01, whose root expects ans.
  return TArquivoTissFactory().GetNewArquivoTiss(Parse(Message(p, decl, extra, "3.00.01")));
}

TEST(NamespaceValidation, EveryErrorOffersItsOwnFixAndSuccessesNone) {
  // A bare TISS namespace with a bare signature gives two errors.
  auto arquivo = Bound3_00_01("", "xmlns=\"" + kTiss + "\"", Signature(""));
  auto validation = RunNamespace(arquivo);
  const auto& findings = *validation->ValidationMessages();
  ASSERT_EQ(findings.Count(), 2);
  // Findings cover the whole document, so there is no line or source text. Each finding has
  // exactly one solver.
  for (const auto& f : findings) {
    EXPECT_EQ(f->MsgType(), xml::mtError);
    EXPECT_EQ(f->Line(), 0);
    EXPECT_EQ(f->SrcText(), "");
    ASSERT_EQ(f->Solvers().size(), 1u);
    EXPECT_EQ(f->Solvers()[0]->Name(), "TNamespaceSolver");
  }
  // The two findings hold separate solver objects.
  EXPECT_NE(findings[0]->Solvers()[0], findings[1]->Solvers()[0]);
  EXPECT_EQ(validation->TagsAssinatura(),
            (std::vector<std::string>{"Signature", "SignedInfo", "Reference", "SignatureValue"}));

  // The output of the signature finding's solver fixes both problems: bound again, it yields two
  // successes and no solvers.
  const std::string solved = findings[1]->Solvers()[0]->SolvedXml();
  auto again = RunNamespace(TArquivoTissFactory().GetNewArquivoTiss(Parse(solved)));
  ASSERT_EQ(again->ValidationMessages()->Count(), 2);
  for (const auto& f : *again->ValidationMessages()) {
    EXPECT_EQ(f->MsgType(), xml::mtSuccess) << f->Reason();
    EXPECT_TRUE(f->Solvers().empty());
  }
}

TEST(NamespaceValidation, AVisitLooksAtItsOwnFileOnly) {
  // The first file has a bare signature and gives two findings.
  auto validation = RunNamespace(Bound3_00_01("ans", "xmlns:ans=\"" + kTiss + "\"", Signature("", "xmlns=\"" + kDsig + "\"")));
  EXPECT_EQ(validation->ValidationMessages()->Count(), 2);
  // Revisiting with a clean file leaves one finding and no tags, so messages and tags are reset on
  // each visit.
  RunNamespace(Bound3_00_01("ans", "xmlns:ans=\"" + kTiss + "\""), validation);
  ASSERT_EQ(validation->ValidationMessages()->Count(), 1);
  EXPECT_EQ((*validation->ValidationMessages())[0]->Reason(), kOk);
  EXPECT_TRUE(validation->TagsAssinatura().empty());
}

TEST(NamespaceValidation, ExpectsThePrefixOfTheFilesVersion) {
  struct Case {
    std::string versao, p, decl;
    xml::TMessageType type;
    std::string reason;
  };
  // The expected prefix follows Padrao: ans for 3.05.00 and ansTISS for 2.02.03. Each error's fix
  // must check again as kOk.
  const Case cases[] = {
      {"3.05.00", "ans", "xmlns:ans=\"" + kTiss + "\"", xml::mtSuccess, kOk},
      {"3.05.00", "", "xmlns=\"" + kTiss + "\"", xml::mtError, "É necessário incluir o namespace \"ans\" nas tags do xml."},
      {"2.02.03", "ans", "xmlns:ans=\"" + kTiss + "\"", xml::mtError,
       "O namespace ans é inválido. O esperado é \"ansTISS\"."},
      {"2.02.03", "ansTISS", "xmlns:ansTISS=\"" + kTiss + "\"", xml::mtSuccess, kOk},
  };
  for (const auto& c : cases) {
    auto arquivo = TArquivoTissFactory().GetNewArquivoTiss(Parse(Message(c.p, c.decl, "", c.versao)));
    auto validation = RunNamespace(arquivo);
    ASSERT_EQ(validation->ValidationMessages()->Count(), 1) << c.versao;
    const auto& f = *(*validation->ValidationMessages())[0];
    EXPECT_EQ(f.MsgType(), c.type) << c.versao << " " << c.p;
    EXPECT_EQ(f.Reason(), c.reason) << c.versao << " " << c.p;
    if (c.type != xml::mtError) continue;
    const std::string solved = f.Solvers()[0]->SolvedXml();
    auto again = RunNamespace(TArquivoTissFactory().GetNewArquivoTiss(Parse(solved)));
    EXPECT_EQ((*again->ValidationMessages())[0]->Reason(), kOk) << solved;
  }
}

TEST(NamespaceExpectedPrefix, ComesFromTheFactorysRootOfTheVersion) {
  auto bound = TArquivoTissFactory().GetNewArquivoTiss(
      Parse(Message("ans", "xmlns:ans=\"" + kTiss + "\"", "", "3.00.01")));
  // A version the factory lists takes its root's prefix. kArquivoSoMensagem is not listed, so it
  // keeps ansTISS even though the text uses ans.
  EXPECT_EQ(ExpectedPrefix(bound), "ans");
  // A root the factory does not list keeps its own prefix.
  EXPECT_EQ(ExpectedPrefix(kArquivoSoMensagem.New(Parse(Message("ans", "xmlns:ans=\"" + kTiss + "\"")))), "ansTISS");
}

}  // namespace
}  // namespace vexo::tiss::validation
