// What every libxml2 parse of a text of the program shares: its options and the owner of its context.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace vexo::xml::detail {

// HUGE lifts the size limits that a large batch of claim forms can reach; NOENT and DTDLOAD stay
// off so that no entity is ever fetched from outside the text. OLD10 takes names by the same rules
// as the reader that builds the tree (the letters of XML 1.0 before its fifth edition), so a text
// passed here is never one the reader then refuses.
constexpr int kTextParseOptions =
    XML_PARSE_NONET | XML_PARSE_BIG_LINES | XML_PARSE_HUGE | XML_PARSE_IGNORE_ENC | XML_PARSE_OLD10;

// libxml2 skips its entity-amplification guard under XML_PARSE_HUGE. Every entity declaration needs
// the literal "<!ENTITY" in the text (no external subset is read), so a text without one keeps the
// raised limits and a text with one is parsed with the guard on.
constexpr int TextParseOptions(bool ADeclaresEntities) {
  return ADeclaresEntities ? kTextParseOptions & ~XML_PARSE_HUGE : kTextParseOptions;
}

// Frees a parser context with the document a parse may have left in it (the declarations of a
// document type, when no tree was asked for).
struct ParserContextFree {
  void operator()(xmlParserCtxtPtr ctxt) const {
    xmlFreeDoc(ctxt->myDoc);
    ctxt->myDoc = nullptr;
    xmlFreeParserCtxt(ctxt);
  }
};
using TParserContext = std::unique_ptr<xmlParserCtxt, ParserContextFree>;

}  // namespace vexo::xml::detail
