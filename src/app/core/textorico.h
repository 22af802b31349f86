// The content of a vendor message written as rich text (RTF): its text in runs, each with its bold, italic
// and underline. Only what a message shows is read; the font and colour tables, pictures, fields'
// instructions and the other destinations that are not text are skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelvar {

struct TTrechoTexto {
  std::string Texto;  // UTF-8; paragraphs and line breaks end with "\n"
  bool Negrito = false;
  bool Italico = false;
  bool Sublinhado = false;

  bool operator==(const TTrechoTexto&) const = default;
};

// The runs of an RTF text, neighbours of equal format joined. A text that does not begin with "{\rtf" is
// taken as plain text: one run, as it is. Characters in the file's bytes and in \'hh escapes are read in the
// program's code page; \uN gives the Unicode character N.
std::vector<TTrechoTexto> LerTextoRico(std::string_view ARtf);

}  // namespace quelvar
