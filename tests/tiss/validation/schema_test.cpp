/*
 * Tests the XSD schema check of TISS files at three levels: the helpers that build a schema file
 * name and strip the TISS namespace from libxml2 messages, CheckSchema returning plain findings,
 * and TXmlSchemaValidation run as one rule through Accept and through the full TTissValidator.
 * Fixtures are read as ANSI text, parsed and bound to the model before any check. Schemas come
 * from the shared tiss-schemas folder. Several tests read the process-wide compilation counter of
 * xml::TXmlSchemaCollection between two checks, so they depend on the first check having compiled
 * that schema in the same process.
 */
#include "tiss/validation/schema.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../core/tiss_model.h"
#include "tiss/binding/factory.h"
#include "tiss/core/exceptions.h"
#include "tiss/validation/validator.h"
#include "xml/codec.h"
#include "xml/schema.h"

namespace vexo::tiss::validation {
namespace {

using testmodel::kArquivoTodos;
using testmodel::Parse;

// Both folders come from build-time macros. kFixtures ends with a slash, so fixture names are
// appended directly; kSchemas does not, so callers add the '/'.
const std::string kSchemas = std::string(QUELVAR_SHARED_DIR) + "/tiss-schemas";
const std::string kFixtures = std::string(QUELVAR_FIXTURES_DIR) + "/validation/";

// Reads a fixture, parses it and binds it through TArquivoTissFactory, giving the same bound file
// a validator receives.
std::shared_ptr<IArquivoTiss> BindFixture(const std::string& name) {
  return TArquivoTissFactory().GetNewArquivoTiss(Parse(xml::ReadAnsiFile(kFixtures + name)));
}

TEST(SchemaFileName, NamesTheSchemaOfTheKindAndVersion) {
  struct Case {
    std::string folder;
    TEnumTipoArquivoTiss tipo;
    std::string versao;
    std::string expected;
  };
  // Each row holds folder, kind, version and expected path. A trailing slash on the folder is not
  // doubled, an empty folder gives the bare name, and the dots of the version become underscores.
  // A kind cast from 7, none of the three listed, gives an empty name.
  const Case cases[] = {
      {"/s", taMensagemTISS, "3.05.00", "/s/tissV3_05_00.xsd"},
      {"/s/", taMonitoramento, "1.04.01", "/s/tissMonitoramentoV1_04_01.xsd"},
      {"/s", taMonitoramentoQualidade, "3.03.01", "/s/tissMonitoramentoQualidadeV3_03_01.xsd"},
      {"", taMensagemTISS, "3.00.01", "tissV3_00_01.xsd"},
      {"/s", static_cast<TEnumTipoArquivoTiss>(7), "3.00.01", ""},
  };
  // Streaming the expected name identifies which row failed.
  for (const auto& c : cases) EXPECT_EQ(SchemaFileName(c.folder, c.tipo, c.versao), c.expected) << c.expected;
}

TEST(SchemaErrorReason, DropsOnlyTheBracedTissNamespace) {
  // Only the exact braced TISS namespace is removed. The XML signature namespace stays, and the
  // same namespace in upper case stays too, so the match is case-sensitive.
  EXPECT_EQ(SchemaErrorReason("Element '{http://www.ans.gov.br/padroes/tiss/schemas}valorUnitario': 'abc' is not a "
                              "valid value of the atomic type '{http://www.ans.gov.br/padroes/tiss/schemas}st_decimal8-2'."),
            "Element 'valorUnitario': 'abc' is not a valid value of the atomic type 'st_decimal8-2'.");
  EXPECT_EQ(SchemaErrorReason("Element '{http://www.w3.org/2000/09/xmldsig#}Signature': x"),
            "Element '{http://www.w3.org/2000/09/xmldsig#}Signature': x");
  EXPECT_EQ(SchemaErrorReason("{HTTP://WWW.ANS.GOV.BR/PADROES/TISS/SCHEMAS}a"),
            "{HTTP://WWW.ANS.GOV.BR/PADROES/TISS/SCHEMAS}a");
}

TEST(SchemaCheck, AMissingSchemaFileRaisesSchemaNotFoundWithItsPath) {
  // Any schema path that is not a file raises ESchemaNotFound: a versioned name absent from the
  // folder, an empty path, and the schema folder itself.
  auto arquivo = BindFixture("lote_spsadt_3_00_01.xml");
  const std::string path = kSchemas + "/tissV9_99_99.xsd";
  try {
    CheckSchema(arquivo, path);
    FAIL() << "no exception";
  } catch (const ETissException& e) {
    EXPECT_EQ(e.ClassName(), "ESchemaNotFound");
    EXPECT_EQ(e.Message(), "Schema file " + path + " not found");
  }
  EXPECT_THROW(CheckSchema(arquivo, ""), ESchemaNotFound);
  EXPECT_THROW(CheckSchema(arquivo, kSchemas), ESchemaNotFound);
}

TEST(SchemaCheck, AValidFileHasNoErrorAndItsSchemaIsCompiledOnce) {
  const std::string schema = kSchemas + "/tissV3_00_01.xsd";
  EXPECT_TRUE(CheckSchema(BindFixture("lote_spsadt_3_00_01.xml"), schema).empty());
  // The first check may compile the schema, so the counter is read only after it. The second file,
  // with accented text, must reuse the compiled schema and leave the count unchanged.
  const uint64_t compiled = xml::TXmlSchemaCollection::CompilationCount();
  EXPECT_TRUE(CheckSchema(BindFixture("lote_spsadt_acentos_3_00_01.xml"), schema).empty());
  EXPECT_EQ(xml::TXmlSchemaCollection::CompilationCount(), compiled);
}

TEST(SchemaCheck, EachSchemaErrorIsOneFindingWithACleanReasonAndTrimmedSource) {
  auto findings = CheckSchema(BindFixture("lote_spsadt_dois_erros_3_00_01.xml"), kSchemas + "/tissV3_00_01.xsd");
  // The fixture holds exactly two schema errors, so there are two findings in document order. The
  // reason has the namespace stripped, SrcText is the offending element without surrounding
  // whitespace, and Line/LinePos point at that element.
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].Reason,
            "Element 'atendimentoRN': [facet 'enumeration'] The value 'X' is not an element of the set {'S', 'N'}.");
  EXPECT_EQ(findings[0].SrcText, "<ans:atendimentoRN>X</ans:atendimentoRN>");
  EXPECT_EQ(findings[0].Line, 96);
  EXPECT_EQ(findings[0].LinePos, 13);
  EXPECT_GT(findings[0].FilePos, 0);
  EXPECT_EQ(findings[1].Reason,
            "Element 'valorUnitario': 'abc' is not a valid value of the atomic type 'st_decimal8-2'.");
  EXPECT_EQ(findings[1].Line, 132);
  // Both errors lie in the second form, so every finding is marked as inside a batch of claim
  // forms and names S-2.
  for (const auto& f : findings) {
    EXPECT_TRUE(f.LoteGuias);
    ASSERT_TRUE(f.NumeroGuia);
    EXPECT_EQ(*f.NumeroGuia, "S-2") << "the second claim form holds both errors";
  }
}

TEST(SchemaCheck, AnErrorOutsideEveryClaimFormOfABatchNamesNone) {
  std::string text = xml::ReadAnsiFile(kFixtures + "lote_spsadt_3_00_01.xml");
  // 17 is the length of "</ans:numeroLote>", so the unknown element goes right after that closing
  // tag: inside the batch, but outside every guide.
  text.insert(text.find("</ans:numeroLote>") + 17, "<ans:intruso/>");
  auto findings = CheckSchema(TArquivoTissFactory().GetNewArquivoTiss(Parse(text)), kSchemas + "/tissV3_00_01.xsd");
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_TRUE(findings[0].LoteGuias);
  EXPECT_FALSE(findings[0].NumeroGuia);
}

TEST(SchemaCheck, AFileOtherThanABatchOfClaimFormsNamesNoForm) {
  const std::string text =
      "<ans:mensagemEnvioANS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\"><ans:cabecalho>"
      "<ans:identificacaoTransacao><ans:tipoTransacao>MONITORAMENTO</ans:tipoTransacao></ans:identificacaoTransacao>"
      "</ans:cabecalho></ans:mensagemEnvioANS>";
  // This minimal monitoring message fails its schema. It is built through kArquivoTodos rather
  // than the factory, and no finding is tied to a batch or a form.
  auto findings = CheckSchema(kArquivoTodos.New(Parse(text)), kSchemas + "/tissMonitoramentoV3_00_01.xsd");
  ASSERT_FALSE(findings.empty());
  for (const auto& f : findings) {
    EXPECT_FALSE(f.LoteGuias);
    EXPECT_FALSE(f.NumeroGuia);
  }
}

TEST(SchemaCheck, SuccessTextNamesTheVersion) {
  // The success text interpolates the version it is given, verbatim.
  EXPECT_EQ(SchemaValidoText("3.00.01"),
            "O XML está de acordo com o schema XSD da versão 3.00.01 do componente de comunicação.");
}

// ---- the check as a validation ----------------------------------------------------------------------

std::shared_ptr<TXmlSchemaValidation> RunSchema(const std::shared_ptr<IArquivoTiss>& arquivo,
                                                const std::string& schema) {
  // The rule name is the one the validator tests below use to pick out schema findings. The schema
  // path reaches the rule only through the context.
  static constexpr TRuleRow row{"tiss.mensagem.schema", "Schema XSD", true};
  TRuleContext context;
  context.SchemaFilename = schema;
  auto validation = TValidation::Create<TXmlSchemaValidation>(row, context);
  // The bound file drives the rule through Accept. Its findings stay on the returned validation.
  arquivo->Accept(*validation);
  return validation;
}

TEST(SchemaValidation, AValidFileGetsOneSuccessWithoutPosition) {
  auto validation = RunSchema(BindFixture("lote_spsadt_3_00_01.xml"), kSchemas + "/tissV3_00_01.xsd");
  const auto& findings = *validation->ValidationMessages();
  // A valid file yields exactly one success finding. It has no source text and no solvers, and it
  // links back to the rule by name.
  ASSERT_EQ(findings.Count(), 1);
  EXPECT_EQ(findings[0]->MsgType(), xml::mtSuccess);
  EXPECT_EQ(findings[0]->Msg(), "O XML está de acordo com o schema XSD da versão 3.00.01 do componente de comunicação.");
  EXPECT_EQ(findings[0]->SrcText(), "");
  EXPECT_EQ(findings[0]->Solvers().size(), 0u);
  EXPECT_EQ(findings[0]->Validation()->Name(), "tiss.mensagem.schema");
}

TEST(SchemaValidation, ErrorsInTheSecondClaimFormCarryItsNumber) {
  auto validation = RunSchema(BindFixture("lote_spsadt_dois_erros_3_00_01.xml"), kSchemas + "/tissV3_00_01.xsd");
  const auto& findings = *validation->ValidationMessages();
  ASSERT_EQ(findings.Count(), 2);
  for (const auto& f : findings) {
    // Schema errors in a batch come out as TLoteGuiasValidationMessage carrying the form number.
    auto guia = std::dynamic_pointer_cast<TLoteGuiasValidationMessage>(f);
    ASSERT_TRUE(guia);
    EXPECT_EQ(guia->NumeroGuia(), "S-2");
    EXPECT_EQ(f->MsgType(), xml::mtError);
  }
  // Msg prefixes the reason with the line and the form number in brackets.
  EXPECT_EQ(findings[0]->Msg(), "[Linha: 96] [Guia: S-2] Element 'atendimentoRN': [facet 'enumeration'] The value 'X' "
                                "is not an element of the set {'S', 'N'}.");
}

TEST(SchemaValidation, ErrorsInTheSecondFormOfA4_01_00BatchCarryItsNumber) {
  const std::string text = xml::ReadAnsiFile(std::string(QUELVAR_FIXTURES_DIR) + "/xml/schema_valid_4_01_00.xml");
  // The copy starts at the indented opening tag of the first guiaSP-SADT.
  const size_t from = text.find("        <ans:guiaSP-SADT>");
  // The closing tag has 18 characters, so +19 also takes the single character after it into the
  // copy.
  const size_t to = text.find("</ans:guiaSP-SADT>") + 19;
  std::string second = text.substr(from, to - from);
  // Each pair replaces only the first match within the copy. The copy gets number 1002, an invalid
  // atendimentoRN and an invalid valorUnitario.
  for (auto [a, b] : {std::pair{">1001<", ">1002<"}, {">N</ans:atendimentoRN>", ">X</ans:atendimentoRN>"},
                      {">10.00</ans:valorUnitario>", ">dez</ans:valorUnitario>"}})
    second.replace(second.find(a), std::string(a).size(), b);
  std::string lote = text;
  // Inserting at `to` places the copy right after the original guide, giving a two-guide batch.
  lote.insert(to, second);
  // The untouched fixture passes first, which shows that both errors come from the edits.
  auto valid = RunSchema(TArquivoTissFactory().GetNewArquivoTiss(Parse(text)), kSchemas + "/tissV4_01_00.xsd");
  ASSERT_EQ(valid->ValidationMessages()->Count(), 1);
  EXPECT_EQ((*valid->ValidationMessages())[0]->Reason(),
            "O XML está de acordo com o schema XSD da versão 4.01.00 do componente de comunicação.");

  auto validation = RunSchema(TArquivoTissFactory().GetNewArquivoTiss(Parse(lote)), kSchemas + "/tissV4_01_00.xsd");
  const auto& findings = *validation->ValidationMessages();
  ASSERT_EQ(findings.Count(), 2);
  for (const auto& f : findings) {
    EXPECT_EQ(f->MsgType(), xml::mtError);
    // Both errors must name the copy, 1002, and not the first guide, 1001.
    EXPECT_EQ(std::dynamic_pointer_cast<TLoteGuiasValidationMessage>(f)->NumeroGuia(), "1002") << f->Msg();
  }
}

// A value that libxml2 quotes is shown cut as the other findings show values, whatever its length: the
// reason of a value of 60,000 characters, and of one past the 64,000 bytes from which libxml2 keeps only
// the start of its own text, is the reason of a short one with the value cut, the rest whole.
TEST(SchemaValidation, ALongValueIsQuotedCutInAWholeReason) {
  const std::string text = xml::ReadAnsiFile(std::string(QUELVAR_FIXTURES_DIR) + "/xml/schema_valid_4_01_00.xml");
  // Puts the given text in place of the one valid CBOS and returns the single finding's text. It
  // returns empty when the count differs, so the later asserts fail instead of reading past the
  // end.
  const auto msgOf = [&](const std::string& cbos) {
    std::string lote = text;
    const std::string valid = ">225125</ans:CBOS>";
    lote.replace(lote.find(valid), valid.size(), ">" + cbos + "</ans:CBOS>");
    auto validation = RunSchema(TArquivoTissFactory().GetNewArquivoTiss(Parse(lote)), kSchemas + "/tissV4_01_00.xsd");
    const auto& findings = *validation->ValidationMessages();
    EXPECT_EQ(findings.Count(), 1) << cbos.size();
    return findings.Count() == 1 ? findings[0]->Msg() : std::string();
  };
  std::string expected = msgOf("123");
  // The short value gives the baseline message: line, guide and the enumeration reason, with the
  // whole set listed up to its closing brace.
  ASSERT_EQ(expected.find("[Linha: 42] [Guia: 1001] Element 'CBOS': [facet 'enumeration'] The value '123' is not an "
                          "element of the set {'201115', "),
            0u)
      << expected;
  ASSERT_EQ(expected.substr(expected.size() - 10), "'999999'}.");
  const std::string shortValue = "'123'";
  // The expected form for long values: the baseline with the value cut to 200 characters plus an
  // ellipsis inside the quotes.
  expected.replace(expected.find(shortValue), shortValue.size(), "'" + std::string(200, '1') + "…'");
  // From 201 characters up, including lengths past libxml2's own cut of its text, the message must
  // equal that baseline.
  for (size_t length : {201u, 60000u, 65536u, 1000000u}) EXPECT_EQ(msgOf(std::string(length, '1')), expected) << length;
  const std::string whole(200, '1');
  // A value of exactly 200 characters is quoted whole, so 200 is the longest value left uncut.
  EXPECT_NE(msgOf(whole).find("'" + whole + "'"), std::string::npos);
}

TEST(SchemaValidation, NamingTheClaimFormCreatesNothing) {
  std::string text = xml::ReadAnsiFile(kFixtures + "lote_spsadt_3_00_01.xml");
  const size_t from = text.find("<ans:guiasTISS>");
  // 16 is the length of "</ans:guiasTISS>". Erasing the whole element leaves a batch without
  // guides.
  const size_t to = text.find("</ans:guiasTISS>") + 16;
  text.erase(from, to - from);
  auto arquivo = TArquivoTissFactory().GetNewArquivoTiss(Parse(text));
  const std::string before = testmodel::Dump(arquivo->Xml()->DocumentNode());
  auto validation = RunSchema(arquivo, kSchemas + "/tissV3_00_01.xsd");
  // Looking up the form while placing the finding must not add nodes, so the document dump stays
  // the same.
  EXPECT_EQ(testmodel::Dump(arquivo->Xml()->DocumentNode()), before);
  const auto& findings = *validation->ValidationMessages();
  ASSERT_EQ(findings.Count(), 1);
  // With no guide to name, the form number is empty rather than the finding having another type.
  EXPECT_EQ(std::dynamic_pointer_cast<TLoteGuiasValidationMessage>(findings[0])->NumeroGuia(), "");
}

TEST(SchemaValidation, AMissingSchemaEndsTheValidatorRunWithItsText) {
  auto arquivo = BindFixture("lote_spsadt_3_00_01.xml");
  // An in-memory TUSS database keeps the validator off the disk.
  TTissValidator validator(arquivo, kSchemas + "/tissV4_99_99.xsd", std::make_shared<TTussDatabase>(":memory:"));
  try {
    // A missing schema ends the run as ESchemaNotFound, not as a finding.
    validator.Validate();
    FAIL() << "no exception";
  } catch (const ESchemaNotFound& e) {
    EXPECT_EQ(e.Message(), "Schema file " + kSchemas + "/tissV4_99_99.xsd not found");
  }
}

TEST(SchemaValidation, ASecondRunOnAFileOfTheSameVersionDoesNotRecompile) {
  auto tuss = std::make_shared<TTussDatabase>(":memory:");
  const std::string schema = kSchemas + "/tissV3_00_01.xsd";
  TTissValidator(BindFixture("lote_spsadt_3_00_01.xml"), schema, tuss).Validate();
  const uint64_t compiled = xml::TXmlSchemaCollection::CompilationCount();
  // The second run uses another file with the same schema path, so it must reuse the compilation
  // of the first run.
  auto findings = TTissValidator(BindFixture("lote_spsadt_dois_erros_3_00_01.xml"), schema, tuss).Validate();
  EXPECT_EQ(xml::TXmlSchemaCollection::CompilationCount(), compiled);
  int schemaErrors = 0;
  // Schema errors are picked out of all the validator's findings by error type and rule name;
  // exactly the fixture's two remain.
  for (const auto& f : *findings)
    if (f->MsgType() == xml::mtError && f->Validation() && f->Validation()->Name() == "tiss.mensagem.schema") ++schemaErrors;
  EXPECT_EQ(schemaErrors, 2);
}

// The program's schema is broken, not the user's file: an ETissException, which the controller turns into one
// error finding, never a crash report.
TEST(SchemaValidation, ASchemaThatDoesNotCompileEndsTheRunAsATissError) {
  const std::string folder = ::testing::TempDir() + "schema_validation_broken/";
  std::filesystem::create_directories(folder);
  // A global element without a name is not valid XML Schema, so compiling this schema fails and
  // the rule throws EInvalidSchema.
  xml::WriteAnsiFile(folder + "tissV3_00_01.xsd", "<schema xmlns=\"http://www.w3.org/2001/XMLSchema\"><element/></schema>");
  EXPECT_THROW(RunSchema(BindFixture("lote_spsadt_3_00_01.xml"), folder + "tissV3_00_01.xsd"), EInvalidSchema);
}

}  // namespace
}  // namespace vexo::tiss::validation
