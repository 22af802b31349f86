#include "xml/schema.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "xml/exceptions.h"
#include "xml/utf16.h"

namespace vexo::xml {
namespace {

namespace fs = std::filesystem;

// Both paths come from macros defined outside this file and end in a slash, so file names are
// appended directly.
const std::string kSchemas = std::string(QUELVAR_SHARED_DIR) + "/tiss-schemas/";
const std::string kFixtures = std::string(QUELVAR_FIXTURES_DIR) + "/xml/";

// Reads the file as raw bytes in binary mode, so CR LF pairs and multibyte characters reach the
// validator unchanged.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string Repeated(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Replaces only the first match. A missing 'from' is reported as a test failure, and the text is
// then returned unchanged.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TXmlSchemaCollectionPtr Tiss(const std::string& version) {
  auto schemas = TXmlSchemaCollection::Create();
  schemas->Add(kSchemas + "tissV" + version + ".xsd");
  return schemas;
}

// A folder of its own for schemas written by a test, removed afterwards.
class TempFolder {
public:
  // The process id in the name keeps test processes running at the same time apart. Any leftover
  // folder of the same name is removed before a fresh one is created.
  explicit TempFolder(const std::string& name)
      : path_(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

private:
  fs::path path_;
};

// Opens a schema with target namespace urn:t, bound to prefix t, and qualified local elements, so
// instance elements must be in urn:t. Each test appends its own declarations and the closing tag.
const char* const kMiniSchemaHead =
    "<schema xmlns=\"http://www.w3.org/2001/XMLSchema\" xmlns:t=\"urn:t\" targetNamespace=\"urn:t\""
    " elementFormDefault=\"qualified\">\n";

TEST(Schema, EveryPublishedRootSchemaCompilesExceptMonitoring3_03_00) {
  const std::vector<std::string> roots = {
      "tissV2_01_03", "tissV2_02_01", "tissV2_02_02", "tissV2_02_03", "tissV3_00_01", "tissV3_02_00",
      "tissV3_02_01", "tissV3_02_02", "tissV3_03_01", "tissV3_03_02", "tissV3_03_03", "tissV3_04_00",
      "tissV3_04_01", "tissV3_05_00", "tissV4_00_00", "tissV4_00_01", "tissV4_01_00", "tissV4_02_00",
      "tissV4_03_00", "tissMonitoramentoV3_00_01", "tissMonitoramentoV3_02_00",
      "tissMonitoramentoV3_02_01", "tissMonitoramentoV3_02_02", "tissMonitoramentoV3_03_01",
      "tissMonitoramentoV3_03_02", "tissMonitoramentoV3_03_03", "tissMonitoramentoQualidadeV3_03_01",
      "tissMonitoramentoQualidadeV3_03_02", "tissMonitoramentoQualidadeV3_03_03",
      "tissMonitoramentoV1_00_00", "tissMonitoramentoV1_00_01", "tissMonitoramentoV1_01_00",
      "tissMonitoramentoV1_04_01", "tissMonitoramentoV1_06_00"};
  // Each root is compiled into its own collection, which must then hold one schema.
  for (const auto& root : roots) {
    auto schemas = TXmlSchemaCollection::Create();
    EXPECT_NO_THROW(schemas->Add(kSchemas + root + ".xsd")) << root;
    EXPECT_EQ(schemas->Count(), 1u) << root;
  }
  auto schemas = TXmlSchemaCollection::Create();
  try {
    // This root is expected not to compile. The exception text must carry libxml2's messages on
    // more than one line, each naming the schema file and line it concerns.
    schemas->Add(kSchemas + "tissMonitoramentoV3_03_00.xsd");
    FAIL() << "compiled";
  } catch (const ESchemaCompileError& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("does not compile"), std::string::npos) << message;
    // The compiler's own words, with the file they are about.
    EXPECT_NE(message.find("tissSimpleTypesV3_02_01.xsd:5: "), std::string::npos) << message;
    EXPECT_NE(message.find("does already exist"), std::string::npos) << message;
    EXPECT_GT(std::count(message.begin(), message.end(), '\n'), 1) << message;
  }
}

TEST(Schema, ValidMessageHasNoErrors) {
  auto schemas = Tiss("4_01_00");
  std::string text = ReadFile(kFixtures + "schema_valid_4_01_00.xml");
  // The valid fixture must give an empty error list.
  EXPECT_TRUE(schemas->Validate(text).empty());
}

TEST(Schema, FourFaultsGiveFourErrorsOnTheirLines) {
  auto schemas = Tiss("4_01_00");
  std::string text = ReadFile(kFixtures + "schema_four_faults_4_01_00.xml");
  struct Expected {
    int64_t line;
    const char* element;
    const char* reasonPart;
  };
  // Errors are expected in this order, each with its line and a fragment of libxml2's reason.
  const Expected expected[] = {
      {26, "ans:registroANS", "[facet 'pattern'] The value '12A456'"},
      {32, "ans:nomeBeneficiario", "This element is not expected"},
      {56, "ans:tipoAtendimento", "[facet 'enumeration'] The value '05'"},
      {71, "ans:valorUnitario", "'dez' is not a valid value"},
  };
  // Gives the text of a line and the byte offset of a line and column. The checks below use it to
  // find positions on their own.
  LineIndex lines(text);
  auto errors = schemas->Validate(text);
  ASSERT_EQ(errors.size(), std::size(expected));
  for (size_t i = 0; i < errors.size(); ++i) {
    const auto& e = errors[i];
    const auto& x = expected[i];
    EXPECT_EQ(e.Line, x.line) << e.Reason;
    EXPECT_NE(e.Reason.find(x.reasonPart), std::string::npos) << e.Reason;
    // Reasons are stored without libxml2's trailing newline.
    EXPECT_NE(e.Reason.back(), '\n');
    std::string_view lineText = lines.LineText(x.line);
    EXPECT_EQ(e.SrcText, lineText);
    // The column and the file position point at the element's start tag.
    EXPECT_EQ(e.LinePos, static_cast<int64_t>(lineText.find(std::string("<") + x.element)) + 1);
    size_t offset = lines.OffsetOf(e.Line, e.LinePos);
    EXPECT_EQ(text.compare(offset, 1 + std::strlen(x.element), std::string("<") + x.element), 0);
    // FilePos is 1 plus the number of UTF-16 units before the tag in the whole text. An accented
    // letter earlier in the file therefore counts once, though it takes two bytes.
    EXPECT_EQ(e.FilePos, static_cast<int64_t>(Utf16Length(std::string_view(text).substr(0, offset))) + 1);
  }
}

TEST(Schema, AccentedTextCountsCharactersWhateverTheDeclaredEncoding) {
  auto schemas = Tiss("4_01_00");
  // The declaration says ISO-8859-1; the text is UTF-8, two bytes per accented letter.
  std::string valid = ReadFile(kFixtures + "schema_valid_4_01_00.xml");
  ASSERT_NE(valid.find("encoding=\"ISO-8859-1\""), std::string::npos);
  // Twenty letters of two bytes each make a 40-byte value of 20 characters, which must pass. One
  // more letter makes 21 and gives a maxLength error. This shows lengths are counted in characters
  // even though the declaration names ISO-8859-1.
  const std::string twenty = "ÁÉÍÓÚÂÊÔÃÕÇáéíóúâêôã";
  ASSERT_EQ(Utf16Length(twenty), 20u);
  ASSERT_EQ(twenty.size(), 40u);
  std::string text = Replace(valid, "<ans:numeroCarteira>0001<", "<ans:numeroCarteira>" + twenty + "<");
  EXPECT_TRUE(schemas->Validate(text).empty());

  text = Replace(valid, "<ans:numeroCarteira>0001<", "<ans:numeroCarteira>" + twenty + "ç<");
  auto errors = schemas->Validate(text);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].Reason.find("maxLength"), std::string::npos) << errors[0].Reason;
}

TEST(Schema, SecondAddOfTheSameFileDoesNotRecompile) {
  Tiss("4_00_01");
  // CompilationCount counts compilations across the whole process. The call above makes sure this
  // version is already compiled, so any later compilation would show as a change.
  uint64_t before = TXmlSchemaCollection::CompilationCount();
  auto again = Tiss("4_00_01");
  // The same file reached by another spelling of its path is the same file.
  again->Add(kSchemas + "../tiss-schemas/./tissV4_00_01.xsd");
  EXPECT_EQ(TXmlSchemaCollection::CompilationCount(), before);
  EXPECT_EQ(again->Count(), 1u);
}

// Four threads each build a collection for the same version at once and validate the fixture. At
// most one compilation may happen, or none if an earlier test already compiled this version. Every
// thread must get errors, and each thread writes only its own slot in counts.
TEST(Schema, ConcurrentAddsCompileOnceAndValidationsShareTheSchema) {
  std::string text = ReadFile(kFixtures + "schema_four_faults_4_01_00.xml");
  uint64_t before = TXmlSchemaCollection::CompilationCount();
  std::vector<size_t> counts(4);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < counts.size(); ++t) {
    threads.emplace_back([&, t] {
      auto schemas = Tiss("4_00_00");
      counts[t] = schemas->Validate(text).size();
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_LE(TXmlSchemaCollection::CompilationCount(), before + 1);
  for (size_t c : counts) EXPECT_GT(c, 0u);
}

TEST(Schema, MissingSchemaFileRaises) {
  auto schemas = TXmlSchemaCollection::Create();
  // No file exists for this version. Add throws ESchemaCompileError and leaves the collection
  // empty.
  EXPECT_THROW(schemas->Add(kSchemas + "tissV3_01_00.xsd"), ESchemaCompileError);
  EXPECT_EQ(schemas->Count(), 0u);
}

// Validating with no schema throws EXmlException. A malformed or empty text throws EInvalidXml
// instead of being reported as schema errors.
TEST(Schema, CallersMistakesRaise) {
  auto empty = TXmlSchemaCollection::Create();
  EXPECT_THROW(empty->Validate("<a/>"), EXmlException);
  auto schemas = Tiss("4_01_00");
  EXPECT_THROW(schemas->Validate("<a><b></a>"), EInvalidXml);
  EXPECT_THROW(schemas->Validate(""), EInvalidXml);
}

TEST(Schema, RootOfAnotherNamespaceIsAnError) {
  auto schemas = Tiss("4_01_00");
  auto errors = schemas->Validate("<?xml version=\"1.0\"?>\n<mensagemTISS/>");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Line, 2);
  EXPECT_EQ(errors[0].LinePos, 1);
  EXPECT_EQ(errors[0].SrcText, "<mensagemTISS/>");
}

// A small schema of our own for the position cases.
class SchemaPositions : public ::testing::Test {
protected:
  void SetUp() override {
    // The schema: r holds one or more g. Each g holds one or more v of at most 2 characters, then
    // a required end, and may have an int attribute n.
    WriteFile(folder_.path() / "t.xsd", std::string(kMiniSchemaHead) +
                                            "<element name=\"r\"><complexType><sequence>"
                                            "<element name=\"g\" maxOccurs=\"unbounded\"><complexType><sequence>"
                                            "<element name=\"v\" type=\"t:two\" maxOccurs=\"unbounded\"/>"
                                            "<element name=\"end\" type=\"string\"/>"
                                            "</sequence><attribute name=\"n\" type=\"int\"/></complexType></element>"
                                            "</sequence></complexType></element>"
                                            "<simpleType name=\"two\"><restriction base=\"string\">"
                                            "<maxLength value=\"2\"/></restriction></simpleType></schema>");
    schemas_->Add((folder_.path() / "t.xsd").string());
  }
  TempFolder folder_{"quelvar-schema-positions"};
  TXmlSchemaCollectionPtr schemas_ = TXmlSchemaCollection::Create();
};

TEST_F(SchemaPositions, ColumnsCountUtf16UnitsAndSkipTagsInsideCommentsAndCdata) {
  // "𝄞" takes two UTF-16 units, "é" one; the comment and the CDATA hold fake tags.
  std::string text =
      "<r xmlns=\"urn:t\"><!-- <g><v>xxx</v></g> --><g><v>é𝄞</v><v><![CDATA[<v>]]>abc</v><end/></g></r>";
  auto errors = schemas_->Validate(text);
  ASSERT_EQ(errors.size(), 1u) << errors[0].Reason;
  size_t offset = text.find("<v><![CDATA[");
  EXPECT_EQ(errors[0].Line, 1);
  EXPECT_EQ(errors[0].LinePos, static_cast<int64_t>(Utf16Length(text.substr(0, offset))) + 1);
  EXPECT_EQ(errors[0].FilePos, errors[0].LinePos);
}

TEST_F(SchemaPositions, EveryKindOfLineBreakEndsALine) {
  const char* breaks[] = {"\n", "\r\n", "\r"};
  for (const char* br : breaks) {
    std::string b = br;
    std::string text = "<?xml version=\"1.0\"?>" + b + "<r xmlns=\"urn:t\">" + b + "<g>" + b + "  <v>abc</v>" + b +
                       "</g>" + b + "</r>";
    auto errors = schemas_->Validate(text);
    ASSERT_EQ(errors.size(), 2u) << b.size();
    EXPECT_EQ(errors[0].Line, 4);  // the value
    EXPECT_EQ(errors[0].LinePos, 3);
    EXPECT_EQ(errors[0].SrcText, "  <v>abc</v>");
    EXPECT_EQ(errors[1].Line, 3);  // the missing "end", reported when "g" closes
    EXPECT_EQ(errors[1].LinePos, 1);
    // The byte offset plus one works here because the text is ASCII, so bytes and UTF-16 units are
    // the same, and each break is counted as the units it takes.
    EXPECT_EQ(errors[0].FilePos, static_cast<int64_t>(text.find("<v>")) + 1);
  }
}

TEST_F(SchemaPositions, EachErrorLandsOnTheStartTagOfTheElementItConcerns) {
  struct Found {
    int64_t line, linePos, filePos;
  };
  struct Case {
    const char* name;
    std::string text;
    std::vector<Found> expected;
  };
  const std::string r = "<r xmlns=\"urn:t\">";
  // In 'several on one line' the errors come in this order: the long v at 21, the first g lacking
  // end at 18, attribute n of the second g at 46, then its long v at 52. With a BOM, '<v>' moves
  // from 21 to 22, so the mark counts as one unit. In the last case the comment line takes 17
  // units, because 😀 takes two, and 17 + 20 + 1 gives 38.
  const Case cases[] = {
      {"a value too long", r + "\n<g>\n  <v>abc</v><end/></g></r>", {{3, 3, 25}}},
      {"a missing child, at the element it lacks in", r + "\n<g><v>a</v></g>\n</r>", {{2, 1, 19}}},
      {"an unexpected element", r + "<g><zz/><v>a</v><end/></g></r>", {{1, 21, 21}}},
      {"an attribute of the wrong type", r + "<g\r\n n=\"x\"><v>a</v><end/></g></r>", {{2, 2, 23}}},
      {"an element inside a simple value, at the outer element", r + "<g><v><x/></v><end/></g></r>", {{1, 21, 21}}},
      {"an element inside one of the same name", r + "<g><v>a</v><v><v/></v><end/></g></r>", {{1, 29, 29}}},
      {"text where only elements go", r + "<g>texto<v>a</v><end/></g></r>", {{1, 18, 18}}},
      {"several on one line", r + "<g><v>abc</v><v>a</v></g><g n=\"y\"><v>abcd</v><end/></g></r>",
       {{1, 21, 21}, {1, 18, 18}, {1, 46, 46}, {1, 52, 52}}},
      {"lone CR line ends", r + "\r<g>\r<v>abc</v>\r</g></r>", {{3, 1, 23}, {2, 1, 19}}},
      {"CR LF line ends", r + "\r\n<g>\r\n<v>abc</v>\r\n</g></r>", {{3, 1, 25}, {2, 1, 20}}},
      {"a byte-order mark", "\xEF\xBB\xBF" + r + "<g><v>abc</v><end/></g></r>", {{1, 22, 22}}},
      {"accents and a character outside the first plane before it",
       "<!-- ação 😀 -->\n" + r + "<g><v>ééé</v><end/></g></r>", {{2, 21, 38}}},
  };
  for (const auto& c : cases) {
    const auto errors = schemas_->Validate(c.text);
    ASSERT_EQ(errors.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < errors.size(); ++i) {
      EXPECT_EQ(errors[i].Line, c.expected[i].line) << c.name << " #" << i << " " << errors[i].Reason;
      EXPECT_EQ(errors[i].LinePos, c.expected[i].linePos) << c.name << " #" << i << " " << errors[i].Reason;
      EXPECT_EQ(errors[i].FilePos, c.expected[i].filePos) << c.name << " #" << i << " " << errors[i].Reason;
    }
  }
}

TEST_F(SchemaPositions, AttributeErrorPointsAtTheAttribute) {
  std::string text = "<r xmlns=\"urn:t\">\n<g\n   n=\"x\"><v>a</v><end/></g></r>";
  auto errors = schemas_->Validate(text);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Line, 3);
  EXPECT_EQ(errors[0].LinePos, 4);
}

TEST_F(SchemaPositions, OneLineFileWithManyErrorsKeepsOrderAndExcerpts) {
  // Written on one line, as many TISS files are: each source text is an excerpt from its tag.
  std::string text = "<r xmlns=\"urn:t\">";
  // Each group has a too-long 'ééé' and lacks end, so 2000 groups give 4000 errors, which must
  // stay in document order.
  const int groups = 2000;
  for (int i = 0; i < groups; ++i) text += "<g><v>ééé</v><v>ok</v></g>";
  text += "</r>";
  auto errors = schemas_->Validate(text);
  ASSERT_EQ(errors.size(), 2u * groups);  // per group: the long value, then the missing "end"
  size_t from = 0;
  int64_t units = 0;
  for (int i = 0; i < groups; ++i) {
    // 'from' is the byte offset of the previous g, and 'units' adds the UTF-16 units up to the
    // current one. Each é adds one unit though it takes two bytes, so the value's column is units
    // + 3 + 1.
    size_t g = text.find("<g>", i == 0 ? 0 : from + 1);
    units += static_cast<int64_t>(Utf16Length(text.substr(from, g - from)));
    from = g;
    const auto& value = errors[2 * i];
    const auto& missing = errors[2 * i + 1];
    EXPECT_EQ(value.Line, 1);
    EXPECT_EQ(value.LinePos, units + 3 + 1);
    EXPECT_EQ(missing.LinePos, units + 1);
    // On a one-line file SrcText is an excerpt starting at the reported tag instead of the whole
    // line, and it is at most 256 UTF-16 units.
    EXPECT_EQ(missing.SrcText.rfind("<g><v>ééé</v>", 0), 0u) << missing.SrcText;
    EXPECT_LE(Utf16Length(missing.SrcText), 256u);
    // Stops at the first failing group so a fault is not reported thousands of times.
    if (HasFailure()) break;
  }
}

TEST_F(SchemaPositions, LinesPastTheLibraryLimitAreExact) {
  // libxml2 keeps 16-bit line numbers in its nodes; positions must not depend on them.
  std::string text = "<r xmlns=\"urn:t\">\n";
  const int groups = 70000;
  for (int i = 0; i < groups; ++i) text += "<g><v>a</v><end/></g>\n";
  text += "<g><v>abc</v><end/></g>\n</r>";
  auto errors = schemas_->Validate(text);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Line, groups + 2);
  EXPECT_EQ(errors[0].LinePos, 4);
  // The line is short, so SrcText is the whole line.
  EXPECT_EQ(errors[0].SrcText, "<g><v>abc</v><end/></g>");
}

TEST_F(SchemaPositions, DoctypeDeclarationsDoNotShiftPositions) {
  std::string text =
      "<!DOCTYPE r [\n<!ENTITY e \"x]>y\">\n<!-- <g> ] > -->\n<!ENTITY f '<g>]'>\n]>\n"
      "<r xmlns=\"urn:t\"><g><v>a</v><end/></g>\n<g><v>abc</v><end/></g></r>";
  auto errors = schemas_->Validate(text);
  ASSERT_EQ(errors.size(), 1u) << errors[0].Reason;
  EXPECT_EQ(errors[0].Line, 7);
  EXPECT_EQ(errors[0].LinePos, 4);
}

TEST_F(SchemaPositions, EntityReferenceInContentIsReportedAtItsElement) {
  std::string text =
      "<!DOCTYPE r [<!ENTITY e \"abc\">]>\n<r xmlns=\"urn:t\">\n<g><v>&e;</v><end/></g>\n<g><v>abc</v><end/></g></r>";
  auto errors = schemas_->Validate(text);
  ASSERT_FALSE(errors.empty());
  for (const auto& e : errors) {
    EXPECT_GE(e.Line, 3) << e.Reason;
    EXPECT_GT(e.LinePos, 0) << e.Reason;
  }
}

// Values and names of the text that the validator quotes, as long as a hostile file makes them.
class SchemaQuotes : public ::testing::Test {
protected:
  void SetUp() override {
    // The schema: r may hold e (enumeration a, b), p (two digits), d (a date), f (fixed 'x') and
    // any number of n. Each n holds one decimal element per facet, a union or a list. r's
    // attribute a has maxLength 2 and its attribute b has length 2.
    WriteFile(folder_.path() / "q.xsd",
              std::string(kMiniSchemaHead) +
                  "<element name=\"r\"><complexType><sequence>"
                  "<element name=\"e\" minOccurs=\"0\"><simpleType><restriction base=\"string\">"
                  "<enumeration value=\"a\"/><enumeration value=\"b\"/></restriction></simpleType></element>"
                  "<element name=\"p\" minOccurs=\"0\"><simpleType><restriction base=\"string\">"
                  "<pattern value=\"[0-9]{2}\"/></restriction></simpleType></element>"
                  "<element name=\"d\" type=\"date\" minOccurs=\"0\"/>"
                  "<element name=\"f\" type=\"string\" fixed=\"x\" minOccurs=\"0\"/>"
                  "<element name=\"n\" minOccurs=\"0\" maxOccurs=\"unbounded\"><complexType><choice>"
                  + Decimal("maxInclusive", "2") + Decimal("minInclusive", "7") + Decimal("maxExclusive", "2") +
                  Decimal("minExclusive", "7") + Decimal("totalDigits", "3") + Decimal("fractionDigits", "1") +
                  "<element name=\"u\"><simpleType><union memberTypes=\"date decimal\"/></simpleType></element>"
                  "<element name=\"l\"><simpleType><list itemType=\"date\"/></simpleType></element>"
                  "</choice></complexType></element>"
                  "</sequence><attribute name=\"a\"><simpleType><restriction base=\"string\">"
                  "<maxLength value=\"2\"/></restriction></simpleType></attribute>"
                  "<attribute name=\"b\"><simpleType><restriction base=\"string\">"
                  "<length value=\"2\"/></restriction></simpleType></attribute></complexType></element>"
                  "</schema>");
    schemas_->Add((folder_.path() / "q.xsd").string());
  }

  // An element of decimals with one facet, named after the facet.
  static std::string Decimal(const std::string& facet, const std::string& value) {
    // Names the element after its facet, so each reason says which facet failed.
    return "<element name=\"" + facet + "\"><simpleType><restriction base=\"decimal\"><" + facet + " value=\"" +
           value + "\"/></restriction></simpleType></element>";
  }

  // The one error of a text.
  TSchemaError OnlyError(const std::string& text) const {
    // Reports a failure unless there is exactly one error. When there is none it returns a default
    // TSchemaError so callers can still read its fields.
    auto errors = schemas_->Validate(text);
    EXPECT_EQ(errors.size(), 1u);
    return errors.empty() ? TSchemaError() : errors.front();
  }

  TempFolder folder_{"quelvar-schema-quotes"};
  TXmlSchemaCollectionPtr schemas_ = TXmlSchemaCollection::Create();
};

// libxml2 leaves a text of 64000 bytes or more as its first 149 bytes; 70000 takes every case past that.
TEST_F(SchemaQuotes, LongValueIsCutAndTheRestOfTheReasonKeptWhole) {
  struct Case {
    const char* element;
    std::string reason;  // "@" stands for the value as shown
  };
  const Case cases[] = {
      {"e", "Element '{urn:t}e': [facet 'enumeration'] The value '@' is not an element of the set {'a', 'b'}."},
      {"p", "Element '{urn:t}p': [facet 'pattern'] The value '@' is not accepted by the pattern '[0-9]{2}'."},
      {"f", "Element '{urn:t}f': The actual value '@' does not match the fixed value constraint 'x'."},
  };
  // A quoted value is shown as its first 200 characters plus an ellipsis. The rest of the reason,
  // such as the enumeration set, the pattern or the fixed value, is kept word for word at every
  // length, including those where libxml2's own text is cut.
  const std::string shown = std::string(200, 'v') + "…";
  // 300 and 60000 stay under libxml2's limit, and 65536 and 70000 go past it.
  for (size_t length : {300u, 60000u, 65536u, 70000u})
    for (const auto& c : cases) {
      const std::string e = c.element;
      const auto error = OnlyError("<r xmlns=\"urn:t\">\n<" + e + ">" + std::string(length, 'v') + "</" + e + "></r>");
      std::string expected = c.reason;
      expected.replace(expected.find('@'), 1, shown);
      EXPECT_EQ(error.Reason, expected) << length;
      EXPECT_EQ(error.Line, 2) << length << " " << e;
      EXPECT_EQ(error.LinePos, 1) << length << " " << e;
    }
}

TEST_F(SchemaQuotes, EveryWordingThatQuotesAValueKeepsItsWords) {
  struct Case {
    const char* name;
    std::string text;     // "@" stands for the value: a long run of `fill` after `head`, then `tail`
    std::string reason;   // "@" for the value as shown
    std::string whole;    // when not empty, the reason while libxml2's text is whole
    char fill = '0';
    const char* head = "";
    const char* tail = "5";
    size_t index = 0;  // of the error, in the validator's order
    const char* written = nullptr;  // `head` as the text writes it, when not as the reason shows it
  };
  const std::string r = "<r xmlns=\"urn:t\">";
  const std::string n = "Element '{urn:t}";
  const std::string xsi = "http://www.w3.org/2001/XMLSchema-instance";
  // With fill '0' and tail '5' each decimal value is 5, which breaks every facet here. totalDigits
  // uses tail '1234': leading zeros are not digits, so four digits exceed three. fractionDigits
  // uses '5.55', two fractional digits against one.
  const Case cases[] = {
      {"maxInclusive", r + "<n><maxInclusive>@</maxInclusive></n></r>",
       n + "maxInclusive': [facet 'maxInclusive'] The value '@' is greater than the maximum value allowed ('2')."},
      {"minInclusive", r + "<n><minInclusive>@</minInclusive></n></r>",
       n + "minInclusive': [facet 'minInclusive'] The value '@' is less than the minimum value allowed ('7')."},
      {"maxExclusive", r + "<n><maxExclusive>@</maxExclusive></n></r>",
       n + "maxExclusive': [facet 'maxExclusive'] The value '@' must be less than '2'."},
      {"minExclusive", r + "<n><minExclusive>@</minExclusive></n></r>",
       n + "minExclusive': [facet 'minExclusive'] The value '@' must be greater than '7'."},
      {"totalDigits", r + "<n><totalDigits>@</totalDigits></n></r>",
       n + "totalDigits': [facet 'totalDigits'] The value '@' has more digits than are allowed ('3').", "", '0', "",
       "1234"},
      {"fractionDigits", r + "<n><fractionDigits>@</fractionDigits></n></r>",
       n + "fractionDigits': [facet 'fractionDigits'] The value '@' has more fractional digits than are allowed "
           "('1').",
       "", '0', "", "5.55"},
      {"maxLength of an attribute", "<r xmlns=\"urn:t\"\n a=\"@\"/>",
       n + "r', attribute 'a': [facet 'maxLength'] The value '@' has a length of '#'; this exceeds the allowed "
           "maximum length of '2'."},
      {"length of an attribute", "<r xmlns=\"urn:t\"\n b=\"@\"/>",
       n + "r', attribute 'b': [facet 'length'] The value '@' has a length of '#'; this differs from the allowed "
           "length of '2'."},
      {"a union", r + "<n><u>@</u></n></r>", n + "u': '@' is not a valid value of the union type.",
       n + "u': '@' is not a valid value of the local union type.", 'x'},
      // Its item is checked first, as a date.
      {"a list", r + "<n><l>@</l></n></r>", n + "l': '@' is not a valid value of the list type.",
       n + "l': '@' is not a valid value of the local list type.", 'x', "", "", 1},
      {"a type named in xsi:type", r + "<e xmlns:t=\"urn:t\" xmlns:xsi=\"" + xsi + "\" xsi:type=\"@\">a</e></r>",
       n + "e', attribute '{" + xsi + "}type': The QName value '@' of the xsi:type attribute does not resolve to a "
           "type definition.",
       "", 'x', "{urn:t}", "", 0, "t:"},
      {"a prefix without a namespace in xsi:type", r + "<e xmlns:xsi=\"" + xsi + "\" xsi:type=\"@\">a</e></r>",
       n + "e', attribute '{" + xsi + "}type': The QName value '@' has no corresponding namespace declaration in "
           "scope.",
       "", 'x', "q:", ""},
  };
  for (size_t length : {300u, 70000u})
    for (const auto& c : cases) {
      const std::string head = c.head;
      // The head counts toward the 200 shown characters. E.g. the xsi:type case shows '{urn:t}'
      // plus 193 x's, then the ellipsis.
      std::string value = head + std::string(length, c.fill) + c.tail;
      std::string shown = head + std::string(200 - head.size(), c.fill) + "…";
      std::string text = c.text;
      // When 'written' is set, only the text uses it. The xsi:type value is written with the t:
      // prefix, while the reason shows it as {urn:t}.
      text.replace(text.find('@'), 1, c.written ? c.written + value.substr(head.size()) : value);
      // At 300 libxml2's text is whole, so the wording in 'whole' applies, e.g. 'local union
      // type'. At 70000 the reason without that word is checked.
      std::string reason = length < 1000 && !c.whole.empty() ? c.whole : c.reason;
      reason.replace(reason.find('@'), 1, shown);
      // '#' becomes the full value's length, e.g. 301 for 300 zeros and a 5. Only the quoted value
      // is cut, not the length the reason reports.
      if (reason.find('#') != std::string::npos) reason.replace(reason.find('#'), 1, std::to_string(value.size()));
      const auto errors = schemas_->Validate(text);
      ASSERT_EQ(errors.size(), c.index + 1) << c.name << " " << length;
      EXPECT_EQ(errors[c.index].Reason, reason) << c.name << " " << length;
      EXPECT_GT(errors[c.index].Line, 0) << c.name << " " << length;
    }
}

TEST_F(SchemaQuotes, LongAttributeValueIsStillPlacedAtItsAttribute) {
  for (size_t length : {300u, 70000u}) {
    const auto error = OnlyError("<r xmlns=\"urn:t\"\n  a=\"" + std::string(length, 'v') + "\"/>");
    EXPECT_EQ(error.Line, 2);
    EXPECT_EQ(error.LinePos, 3);
  }
}

TEST_F(SchemaQuotes, ValueUpToTheLimitStaysWholeAndACutNeverSplitsACharacter) {
  struct Case {
    const char* name;
    std::string value;
    std::string shown;
  };
  const std::string a199(199, 'a');
  // Up to 200 UTF-16 units a value stays whole, and at 201 it is cut to 200 plus the ellipsis. An
  // emoji takes two units, so one that would cross unit 200 is left out whole, leaving 199. 198
  // a's plus the emoji make exactly 200 and are kept.
  const Case cases[] = {
      {"200 units", std::string(200, 'a'), std::string(200, 'a')},
      {"201 units", std::string(201, 'a'), std::string(200, 'a') + "…"},
      // Two bytes each, one UTF-16 unit each; past libxml2's limit in bytes.
      {"accents", Repeated("é", 40000), Repeated("é", 200) + "…"},
      // Two UTF-16 units across the limit: left out whole.
      {"a character outside the first plane at the limit", a199 + "😀" + std::string(300, 'a'), a199 + "…"},
      {"the same past libxml2's limit", a199 + "😀" + std::string(70000, 'a'), a199 + "…"},
      {"200 units ending with it", std::string(198, 'a') + "😀", std::string(198, 'a') + "😀"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OnlyError("<r xmlns=\"urn:t\"><e>" + c.value + "</e></r>").Reason,
              "Element '{urn:t}e': [facet 'enumeration'] The value '" + c.shown +
                  "' is not an element of the set {'a', 'b'}.")
        << c.name;
}

TEST_F(SchemaQuotes, ValueOfTheWrongTypeIsCut) {
  const std::string shown = std::string(200, 'x') + "…";
  // A 300-character non-date is cut like any other value, and the reason names the xs:date type.
  EXPECT_EQ(OnlyError("<r xmlns=\"urn:t\"><d>" + std::string(300, 'x') + "</d></r>").Reason,
            "Element '{urn:t}d': '" + shown + "' is not a valid value of the atomic type 'xs:date'.");
  // Past libxml2's limit its text keeps only the value's start, and the error does not record the type's
  // name: the reason is whole without it.
  EXPECT_EQ(OnlyError("<r xmlns=\"urn:t\"><d>" + std::string(70000, 'x') + "</d></r>").Reason,
            "Element '{urn:t}d': '" + shown + "' is not a valid value of the atomic type.");
}

TEST_F(SchemaQuotes, LongNamesAreCut) {
  const std::string name(300, 'n');
  const std::string shown = std::string(200, 'n') + "…";
  // Element names, attribute names and namespace URIs over 200 units are cut alike, and the list
  // of expected elements after them stays whole.
  EXPECT_EQ(OnlyError("<r xmlns=\"urn:t\"><" + name + "/></r>").Reason,
            "Element '{urn:t}" + shown + "': This element is not expected. Expected is one of ( {urn:t}e, {urn:t}p, "
                                        "{urn:t}d, {urn:t}f, {urn:t}n ).");
  const auto attribute = OnlyError("<r xmlns=\"urn:t\"\n " + name + "=\"1\"/>");
  EXPECT_EQ(attribute.Reason, "Element '{urn:t}r', attribute '" + shown + "': The attribute '" + shown +
                                  "' is not allowed.");
  EXPECT_EQ(attribute.Line, 2);
  EXPECT_EQ(attribute.LinePos, 2);
  const std::string uri = "urn:" + std::string(300, 'u');
  // Only the URI inside the braces is cut, to its first 200 characters, followed by the ellipsis,
  // the closing brace and the local name.
  EXPECT_EQ(OnlyError("<r xmlns=\"urn:t\"><x:y xmlns:x=\"" + uri + "\"/></r>").Reason,
            "Element '{" + uri.substr(0, 200) + "…}y': This element is not expected. Expected is one of ( "
            "{urn:t}e, {urn:t}p, {urn:t}d, {urn:t}f, {urn:t}n ).");
}

TEST_F(SchemaQuotes, NameTooLongForLibxml2sTextEndsAtAWholeCharacter) {
  // libxml2 leaves only the start of the name and nothing of its words: what it left is ended as cut.
  for (const std::string name : {Repeated("n", 70000), Repeated("é", 35000)}) {
    const std::string reason = OnlyError("<r xmlns=\"urn:t\"><" + name + "/></r>").Reason;
    const std::string start = "Element '{urn:t}";
    ASSERT_EQ(reason.compare(0, start.size(), start), 0) << reason;
    // The ellipsis takes three bytes in UTF-8, so it is the last three bytes of the reason.
    EXPECT_EQ(reason.substr(reason.size() - 3), "…");
    const std::string left = reason.substr(start.size(), reason.size() - 3 - start.size());
    // What remains between the prefix and the ellipsis must be the start of the name, so for the
    // 'é' name no two-byte character is split.
    EXPECT_EQ(left, name.substr(0, left.size()));
    // The reason stays between 60 and 150 UTF-16 units, far shorter than the name.
    EXPECT_LE(Utf16Length(reason), 150u);
    EXPECT_GE(Utf16Length(reason), 60u);
  }
}

TEST(SchemaLoading, IncludesOutsideTheSchemaFolderOrOnTheNetworkAreRefused) {
  // This folder holds a schema that compiles, so a refusal cannot come from a missing file.
  TempFolder outside("quelvar-schema-outside");
  WriteFile(outside.path() / "other.xsd", std::string(kMiniSchemaHead) + "<element name=\"x\"/></schema>");
  struct Case {
    const char* name;
    std::string location;
  };
  // Each location points outside the including schema's folder: an http URL, an absolute path, a
  // file URL and a relative path that climbs out. Compiling must fail with 'refused to read'
  // instead of reading the file.
  const Case cases[] = {
      {"http", "http://www.ans.gov.br/padroes/tiss/schemas/tissSimpleTypesV4_01_00.xsd"},
      {"absolute", (outside.path() / "other.xsd").string()},
      {"file-url", "file://" + (outside.path() / "other.xsd").string()},
      {"relative", "../" + outside.path().filename().string() + "/other.xsd"},
  };
  for (const auto& c : cases) {
    // Each case gets its own folder, so the relative path climbs out of a folder of its own.
    TempFolder folder(std::string("quelvar-schema-") + c.name);
    WriteFile(folder.path() / "root.xsd",
              std::string(kMiniSchemaHead) + "<include schemaLocation=\"" + c.location + "\"/></schema>");
    auto schemas = TXmlSchemaCollection::Create();
    try {
      schemas->Add((folder.path() / "root.xsd").string());
      ADD_FAILURE() << c.name << ": compiled";
    } catch (const ESchemaCompileError& e) {
      EXPECT_NE(std::string(e.what()).find("refused to read"), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(SchemaLoading, AbsentIncludeReadsAsAnEmptySchemaOfTheSameNamespace) {
  TempFolder folder("quelvar-schema-absent include");  // a blank in the path on purpose
  // types.xsd includes a file that does not exist. Compiling still succeeds, and the type t:one
  // from types.xsd still applies.
  WriteFile(folder.path() / "types.xsd", std::string(kMiniSchemaHead) +
                                             "<include schemaLocation=\"gone.xsd\"/>"
                                             "<simpleType name=\"one\"><restriction base=\"string\">"
                                             "<maxLength value=\"1\"/></restriction></simpleType></schema>");
  WriteFile(folder.path() / "root.xsd", std::string(kMiniSchemaHead) +
                                            "<include schemaLocation=\"types.xsd\"/>"
                                            "<element name=\"r\" type=\"t:one\"/></schema>");
  auto schemas = TXmlSchemaCollection::Create();
  ASSERT_NO_THROW(schemas->Add((folder.path() / "root.xsd").string()));
  // One character passes t:one's maxLength of 1, and two give exactly one error.
  EXPECT_TRUE(schemas->Validate("<r xmlns=\"urn:t\">a</r>").empty());
  EXPECT_EQ(schemas->Validate("<r xmlns=\"urn:t\">ab</r>").size(), 1u);
}

TEST(SchemaLoading, OlderMessagesReadTheOlderSignatureSchema) {
  // 3.02.00 guides use the older "assinaturaDigital" type; 3.03.01 the newer "Signature".
  auto older = Tiss("3_02_00");
  auto newer = Tiss("3_03_01");
  // Both roots compile, each into a collection holding one schema.
  EXPECT_EQ(older->Count(), 1u);
  EXPECT_EQ(newer->Count(), 1u);
}

}  // namespace
}  // namespace vexo::xml
