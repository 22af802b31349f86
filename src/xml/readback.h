// A tree made what reading back its own indented text would give, without writing or reading it: the road
// between two steps of work that each want a document as freshly read, for a tree that only the program's
// own reader and its own edits made.
#pragma once

#include "xml/node.h"

namespace vexo::xml {

// Makes ADocument, in place, the tree TXmlMappingBuilder would read from the text TXmlMappingWriter writes
// of it indented (node positions and ids aside, which only a text gives):
// - elements that reads through the bindings created and nothing was written into are dropped (the writer
//   leaves them out);
// - every line break (CR LF, CR or LF) in the value of an element, in a comment or in a processing
//   instruction becomes CR LF, as the reader gives them in a text whose lines end in CR LF, which the
//   indented text of a document whose root holds an element is.
// Returns false, with the tree left as it was, for a tree this cannot answer for; the caller then writes the
// text and reads it: a document whose root holds no element or that has anything after its root; a value
// beside child elements, comments or processing instructions, or read in pieces; a CDATA section or a text
// node in a child list; a declaration other than the reader makes; an attribute value holding a CR, an
// attribute repeated on its element, or a prefix no namespace declaration in scope binds (a text the
// namespace-aware check would refuse); a node of another implementation.
bool ReadBackInPlace(IXmlDocumentNode& ADocument);

}  // namespace vexo::xml
