#include "xml/libxml_error.h"

#include <libxml/entities.h>
#include <libxml/parser.h>

#include <array>
#include <charconv>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "xml/message.h"
#include "xml/utf16.h"

namespace vexo::xml::detail {
namespace {

// libxml2 (error.c) writes a text into 150 bytes first and then into as many as it needs, but only
// while that stays under 64000 bytes: a text of kCutShortFrom bytes or more is left as its first
// kFirstTry - 1 bytes.
constexpr size_t kFirstTry = 150;
constexpr size_t kCutShortFrom = 64000 - kFirstTry - 1;

// Room for the words of a parser's text around the strings it quotes: a parser's text cut short
// quotes strings of at least kCutShortFrom - kWordsRoom bytes in all.
constexpr size_t kWordsRoom = 1024;

std::string_view StrOf(const char* s) { return s != nullptr ? std::string_view(s) : std::string_view(); }

std::array<const char*, 3> StringsOf(const xmlError& e) { return {e.str1, e.str2, e.str3}; }

bool Longer(std::string_view s) { return s.size() > kShownValueUnits && Utf16Length(s) > kShownValueUnits; }

// A wording of libxml2 that quotes names or values of the file.
struct TShape {
  int code;  // 0: whatever the error's code
  // As libxml2 writes it: "%s" takes the next of the error's str1 to str3, "%d" its int1, "%%" is "%";
  // and "%w" stands for the words before the first string as libxml2 kept them.
  const char* format;
  // When two wordings of one code begin alike: whether this one is the error's.
  bool (*fits)(const xmlError&) = nullptr;
};

bool BeginsWithColon(const xmlError& e) { return StrOf(e.str1).substr(0, 1) == ":"; }
bool NotBeginsWithColon(const xmlError& e) { return !BeginsWithColon(e); }

// libxml2 says an entity failed to parse only of one the document declares.
bool Declared(const xmlError& e) {
  const auto* ctxt = static_cast<const xmlParserCtxt*>(e.ctxt);
  if (ctxt == nullptr || ctxt->myDoc == nullptr || e.str1 == nullptr) return false;
  return xmlGetDocEntity(ctxt->myDoc, reinterpret_cast<const xmlChar*>(e.str1)) != nullptr;
}
bool Undeclared(const xmlError& e) { return !Declared(e); }

// What the schema validator writes after the element (and attribute) it names, for the errors whose
// first string is a value of the file.
const TShape kValidatorShapes[] = {
    {0, "[facet 'enumeration'] The value '%s' is not an element of the set {%s}.\n"},
    {0, "[facet 'pattern'] The value '%s' is not accepted by the pattern '%s'.\n"},
    {0, "[facet 'minInclusive'] The value '%s' is less than the minimum value allowed ('%s').\n"},
    {0, "[facet 'maxInclusive'] The value '%s' is greater than the maximum value allowed ('%s').\n"},
    {0, "[facet 'minExclusive'] The value '%s' must be greater than '%s'.\n"},
    {0, "[facet 'maxExclusive'] The value '%s' must be less than '%s'.\n"},
    {0, "[facet 'totalDigits'] The value '%s' has more digits than are allowed ('%s').\n"},
    {0, "[facet 'fractionDigits'] The value '%s' has more fractional digits than are allowed ('%s').\n"},
    {0, "[facet 'length'] The value '%s' has a length of '%s'; this differs from the allowed length of '%s'.\n"},
    {0, "[facet 'minLength'] The value '%s' has a length of '%s'; this underruns the allowed minimum length of "
        "'%s'.\n"},
    {0, "[facet 'maxLength'] The value '%s' has a length of '%s'; this exceeds the allowed maximum length of "
        "'%s'.\n"},
    {0, "The value '%s' does not match the fixed value constraint '%s'.\n"},
    {0, "The initial value '%s' does not match the fixed value constraint '%s'.\n"},
    {0, "The actual value '%s' does not match the fixed value constraint '%s'.\n"},
    {XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1,
     "The QName value '%s' has no corresponding namespace declaration in scope.\n"},
    {XML_SCHEMAV_CVC_ELT_4_2,
     "The QName value '%s' of the xsi:type attribute does not resolve to a type definition.\n"},
    // libxml2 names the type after these words ("the atomic type 'xs:date'", "the local atomic type"), which
    // the error does not record: a text cut short is written again without it.
    {XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1, "'%s' is not a valid value of the atomic type.\n"},
    {XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_2, "'%s' is not a valid value of the list type.\n"},
    {XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_3, "'%s' is not a valid value of the union type.\n"},
};

// The parser's texts that quote a name or a value of unbounded length (every string they quote is the
// file's).
const TShape kParserShapes[] = {
    {XML_ERR_ATTRIBUTE_REDEFINED, "Attribute %s:%s redefined\n"},
    {XML_ERR_ATTRIBUTE_REDEFINED, "Attribute %s redefined\n"},
    {XML_ERR_TAG_NAME_MISMATCH, "Opening and ending tag mismatch: %s line %d and %s\n"},
    {XML_ERR_TAG_NOT_FINISHED, "Premature end of data in tag %s line %d\n"},
    {XML_ERR_GT_REQUIRED, "Couldn't find end of Start Tag %s line %d\n"},
    // Its words are all before the name, so the start that libxml2 kept holds them.
    {XML_ERR_ATTRIBUTE_WITHOUT_VALUE, "%w%s\n"},
    {XML_NS_ERR_UNDEFINED_NAMESPACE, "Namespace prefix %s for %s on %s is not defined\n"},
    {XML_NS_ERR_UNDEFINED_NAMESPACE, "Namespace prefix %s on %s is not defined\n"},
    {XML_NS_ERR_ATTRIBUTE_REDEFINED, "Namespaced Attribute %s in '%s' redefined\n"},
    {XML_WAR_NS_URI, "xmlns:%s: '%s' is not a valid URI\n"},
    {XML_WAR_NS_URI, "xmlns: '%s' is not a valid URI\n"},
    {XML_NS_ERR_XML_NAMESPACE, "xmlns:%s: Empty XML namespace is not allowed\n"},
    {XML_NS_ERR_QNAME, "Failed to parse QName '%s:%s:'\n"},
    // A name after a lone ":"; a prefix followed by nothing is an NCName, which never begins with one.
    {XML_NS_ERR_QNAME, "Failed to parse QName '%s'\n", BeginsWithColon},
    {XML_NS_ERR_QNAME, "Failed to parse QName '%s:'\n", NotBeginsWithColon},
    {XML_NS_ERR_QNAME, "Name %s is not XML Namespace compliant\n"},
    {XML_ERR_UNDECLARED_ENTITY, "Entity '%s' not defined\n", Undeclared},
    {XML_ERR_UNDECLARED_ENTITY, "Entity '%s' failed to parse\n", Declared},
    {XML_WAR_UNDECLARED_ENTITY, "Entity '%s' not defined\n"},
    {XML_ERR_UNKNOWN_VERSION, "Unsupported version '%s'\n"},
    {XML_ERR_SPACE_REQUIRED, "ParsePI: PI %s space expected\n"},
    {XML_ERR_PI_NOT_FINISHED, "ParsePI: PI %s never end ...\n"},
    {XML_NS_ERR_COLON, "colons are forbidden from PI names '%s'\n"},
    {XML_DTD_XMLID_VALUE, "xml:id : attribute value %s is not an NCName\n"},
    {XML_DTD_ID_REDEFINED, "ID %s already defined\n"},
};

// The words of AKept, the start of a text libxml2 kept, before the error's first string: up to the first
// place from which the rest of AKept begins that string. None when no such place is left.
std::optional<std::string_view> KeptWords(const xmlError& e, std::string_view AKept) {
  const std::string_view first = StrOf(e.str1);
  for (size_t at = 0; at < AKept.size(); ++at) {
    const std::string_view rest = AKept.substr(at);
    if (first.substr(0, rest.size()) == rest) return AKept.substr(0, at);
  }
  return std::nullopt;
}

// Calls APiece(text, index) for each piece of the text a wording gives, in order: index is that of the
// quoted string (0 to 2), or -1 for the wording's own words and numbers. AKept: the start libxml2 kept,
// for "%w".
template <class F>
void ForEachPiece(std::string_view AFormat, const xmlError& e, std::string_view AKept, F&& APiece) {
  const auto strings = StringsOf(e);
  size_t next = 0;
  size_t from = 0;
  for (size_t at = AFormat.find('%'); at != std::string_view::npos; at = AFormat.find('%', from)) {
    APiece(AFormat.substr(from, at - from), -1);
    const char kind = at + 1 < AFormat.size() ? AFormat[at + 1] : '\0';
    if (kind == 's') {
      APiece(next < strings.size() ? StrOf(strings[next]) : std::string_view(), static_cast<int>(next));
      ++next;
    } else if (kind == 'w') {
      APiece(KeptWords(e, AKept).value_or(std::string_view()), -1);
    } else if (kind == 'd') {
      char digits[12];
      const char* end = std::to_chars(digits, digits + sizeof digits, e.int1).ptr;
      APiece(std::string_view(digits, static_cast<size_t>(end - digits)), -1);
    } else {
      APiece(AFormat.substr(at, 1), -1);  // "%%"
    }
    from = at + 2;
  }
  APiece(AFormat.substr(from), -1);
}

// Whether a wording is the error's as far as the error tells: its code, the number of strings it
// quotes (libxml2 records exactly those), its own condition, and the start of its text, AStart, that
// libxml2 left. AMinLength: the least length of the whole text.
bool IsWordingOf(const TShape& AShape, const xmlError& e, std::string_view AStart, size_t AMinLength) {
  if (AShape.code != 0 && AShape.code != e.code) return false;
  if (AShape.fits != nullptr && !AShape.fits(e)) return false;
  if (std::string_view(AShape.format).find("%w") != std::string_view::npos && !KeptWords(e, AStart)) return false;
  const auto strings = StringsOf(e);
  size_t quoted = 0;
  for (std::string_view f = AShape.format; f.find("%s") != std::string_view::npos; f.remove_prefix(f.find("%s") + 2))
    ++quoted;
  for (size_t i = 0; i < strings.size(); ++i)
    if ((strings[i] != nullptr) != (i < quoted)) return false;
  // Compared piece by piece: a quoted string may be megabytes long.
  size_t length = 0;
  bool same = true;
  ForEachPiece(AShape.format, e, AStart, [&](std::string_view piece, int) {
    if (same && length < AStart.size()) {
      const std::string_view start = AStart.substr(length, piece.size());
      same = piece.substr(0, start.size()) == start;
    }
    length += piece.size();
  });
  return same && length >= AStart.size() && length >= AMinLength;
}

// The text of a wording, with the strings that AQuotesFile marks shown as ShownValue shows a value.
void AppendWording(std::string& AOut, const TShape& AShape, const xmlError& e, std::string_view AKept,
                   bool (*AQuotesFile)(int)) {
  ForEachPiece(AShape.format, e, AKept, [&](std::string_view piece, int index) {
    if (index >= 0 && AQuotesFile(index))
      AppendShownValue(AOut, piece);
    else
      AOut += piece;
  });
}

bool FirstStringOnly(int index) { return index == 0; }
bool EveryString(int index) { return index >= 0; }

// A qualified name as the validator writes it, "{namespace}local" or "local", each part cut.
void AppendShownQName(std::string& AOut, std::string_view AName) {
  if (AName.size() <= kShownValueUnits) {  // no part can be longer
    AOut += AName;
    return;
  }
  const size_t close = AName.rfind('}');
  if (AName.substr(0, 1) != "{" || close == std::string_view::npos) {
    AppendShownValue(AOut, AName);
    return;
  }
  AOut += '{';
  AppendShownValue(AOut, AName.substr(1, close - 1));
  AOut += '}';
  AppendShownValue(AOut, AName.substr(close + 1));
}

// The validator begins its texts with the element at fault, "Element '{ns}name': ", or the attribute,
// "Element '{ns}name', attribute '{ns}name': ". Appends that part of AText with its names cut and
// returns its length; 0 when the text has no such part or it is cut short. A name holds no blank, nor
// does a namespace name (the parser refuses one), so the first blank after a name ends it.
size_t AppendShownNodePrefix(std::string& AOut, std::string_view AText) {
  constexpr std::string_view kElement = "Element '";
  constexpr std::string_view kAttribute = "attribute '";
  if (AText.substr(0, kElement.size()) != kElement) return 0;
  const size_t start = AOut.size();
  AOut += kElement;
  size_t at = kElement.size();
  for (int name = 0; name < 2; ++name) {
    const size_t blank = AText.find(' ', at);
    if (blank == std::string_view::npos || blank < at + 2) break;
    AppendShownQName(AOut, AText.substr(at, blank - 2 - at));
    const std::string_view end = AText.substr(blank - 2, 3);
    if (end == "': ") {
      AOut += end;
      return blank + 1;
    }
    if (name == 1 || end != "', " || AText.substr(blank + 1, kAttribute.size()) != kAttribute) break;
    AOut += "', ";
    AOut += kAttribute;
    at = blank + 1 + kAttribute.size();
  }
  AOut.resize(start);
  return 0;
}

// Appends AText with the first occurrence of each long string of AQuoted (in that order, each after the
// one before) cut.
void AppendCutting(std::string& AOut, std::string_view AText, std::initializer_list<const char*> AQuoted) {
  size_t from = 0;
  for (const char* quoted : AQuoted) {
    const std::string_view value = StrOf(quoted);
    if (!Longer(value)) continue;
    const size_t at = AText.find(value, from);
    if (at == std::string_view::npos) continue;
    AOut.append(AText.substr(from, at - from));
    AppendShownValue(AOut, value);
    from = at + value.size();
  }
  AOut.append(AText.substr(from));
}

// A text cut short, ended at its last whole character and marked as cut.
std::string EndedCut(std::string_view AText) {
  size_t lead = AText.size();
  while (lead > 0 && AText.size() - lead < 4 && (static_cast<unsigned char>(AText[lead - 1]) & 0xC0) == 0x80) --lead;
  if (lead > 0) {
    const auto first = static_cast<unsigned char>(AText[lead - 1]);
    const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (lead - 1 + length > AText.size()) AText = AText.substr(0, lead - 1);
  }
  std::string ended(AText);
  ended += "…";
  return ended;
}

// Of the strings a validator's text quotes, only the first can come from the file (a value, or a name
// it writes); the others are the schema's (facet values, sets of enumerations), shown whole.
std::string ShownValidatorText(const xmlError& e, std::string_view AText, bool ACutShort) {
  std::string shown;
  shown.reserve(AText.size());
  const size_t prefix = AppendShownNodePrefix(shown, AText);
  const std::string_view rest = AText.substr(prefix);
  if (!ACutShort) {
    AppendCutting(shown, rest, {e.str1});
    return shown;
  }
  // Every text of the validator ends with a line break, so one of kFirstTry - 1 bytes without it was
  // cut short; but the element it names must be whole for the rest to be written again.
  if (prefix != 0 || rest.substr(0, 9) != "Element '")
    for (const TShape& shape : kValidatorShapes)
      if (IsWordingOf(shape, e, rest, 0)) {
        AppendWording(shown, shape, e, rest, FirstStringOnly);
        return shown;
      }
  return EndedCut(AText);
}

std::string ShownParserText(const xmlError& e, std::string_view AText, bool ACutShort) {
  std::string shown;
  if (!ACutShort) {
    AppendCutting(shown, AText, {e.str1, e.str2, e.str3});
    return shown;
  }
  for (const TShape& shape : kParserShapes)
    if (IsWordingOf(shape, e, AText, kCutShortFrom)) {
      AppendWording(shown, shape, e, AText, EveryString);
      return shown;
    }
  // A text of that length without a final line break whose strings could not have made it so long is
  // libxml2's whole text.
  const size_t quoted = StrOf(e.str1).size() + StrOf(e.str2).size() + StrOf(e.str3).size();
  if (quoted + kWordsRoom < kCutShortFrom) return std::string(AText);
  return EndedCut(AText);
}

}  // namespace

std::string ShownErrorText(const xmlError& AError) {
  const std::string_view text = StrOf(AError.message);
  const bool cutShort = text.size() == kFirstTry - 1 && text.back() != '\n';
  return AError.domain == XML_FROM_SCHEMASV ? ShownValidatorText(AError, text, cutShort)
                                            : ShownParserText(AError, text, cutShort);
}

}  // namespace vexo::xml::detail
