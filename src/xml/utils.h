// Lexical conversions between XML text and values, whole-text helpers and searches over a
// libxml2 document. Every text here is locale-independent: "." for decimals, ISO 8601 dates.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <libxml/tree.h>

#include "xml/datetime.h"

namespace vexo::xml {

// Called for each element of a walk; setting the flag ends the walk.
using TNodesScanProc = std::function<void(xmlNodePtr node, bool& stop)>;

class TXmlUtils {
public:
  // ISO 8601 readers. A date-time with a zone designator is converted to the machine's local
  // time; without one it is taken as written. A date alone keeps its calendar date, zone or not.
  // Failures raise EXmlConversionError with the text of the kind of value asked for.
  static TDate StrToDate(const std::string& Value);
  static TDateTime StrToDateTime(const std::string& Value);
  static TTime StrToTime(const std::string& Value);
  // Decimal with "." and an optional exponent, no thousands separator; never NaN, infinity or hex.
  static double StrToFloat(const std::string& Value);
  // Optional sign and decimal digits within 32 bits; no hex.
  static int32_t StrToInt(const std::string& Value);

  static std::string DateToStr(TDate Value);          // yyyy-mm-dd
  static std::string DateTimeToStr(TDateTime Value);  // yyyy-mm-ddThh:nn:ss
  static std::string TimeToStr(TTime Value);          // hh:nn:ss, with .zzz when the milliseconds are not 0
  static std::string FloatToStr(double Value);        // up to 15 significant digits
  static std::string IntToStr(int32_t Value);

  // The text re-indented by the formatter, without forced encoding.
  static std::string IndentXML(const std::string& Xml);
  // The text with every element name reduced to its local name, under a new utf-8 declaration.
  static std::string RemoveNamespaces(const std::string& Xml);

  // Walks the descendant elements of XmlNode (never XmlNode itself) in document order until Proc
  // sets the flag. A null node is no walk. Proc must not unlink nodes of the document.
  static void NodesScan(xmlNodePtr XmlNode, const TNodesScanProc& Proc);
  static void NodesScan(xmlDocPtr XmlDocument, const TNodesScanProc& Proc);
  // The first text child of every descendant element, concatenated without separators.
  static std::string ConcatenateNodesValues(xmlNodePtr XmlNode);
  // First descendant element whose qualified name equals / contains / ends with NodeName
  // (case-sensitive; an empty NodeName ends every name); nullptr when there is none.
  static xmlNodePtr FindFirstNode(xmlNodePtr XmlNode, const std::string& NodeName);
  static xmlNodePtr FindFirstLikeNode(xmlNodePtr XmlNode, const std::string& NodeName);
  static xmlNodePtr FindFirstNodeEndsWith(xmlNodePtr XmlNode, const std::string& NodeName);
  // The libxml2 document underneath the platform document; EInvalidCast when there is none.
  static std::shared_ptr<xmlDoc> XmlDocumentToDOMDocument60(const std::shared_ptr<xmlDoc>& XmlDocument);

  // "prefix:name" of an element or attribute as the document wrote it.
  static std::string QualifiedName(xmlNodePtr node);
};

}  // namespace vexo::xml
