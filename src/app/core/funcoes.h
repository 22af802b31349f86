// Small text routines of the reports and the windows: a file's size as people read it, a number with the
// decimal comma, a text cut at a separator, and a text with its braced parts left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelvar {

class TFuncoes {
public:
  TFuncoes() = delete;

  // The size of a file: below 1,048,576 bytes in KB ("#0.00 KB"), from there in MB ("#0.00 MB"), with the
  // Brazilian decimal comma ("1024,00 KB", "1,00 MB"); "0 KB" when there is no such file.
  static std::string GetTamanhoArquivo(const std::string& Arquivo);
};

// "#0.00" with the decimal comma and no grouping, whatever the machine's locale: 1234.5 -> "1234,50".
std::string DuasCasasDecimaisBr(double value);

// Clears Lista and fills it with the pieces of Texto between occurrences of Separador: Texto with a
// separator appended is cut piece by piece until nothing is left, so "a\r\nb" gives "a" and "b", "a\r\n"
// gives "a" and an empty last item, an empty piece between two separators gives an empty item, and an empty
// text gives nothing. An empty separator cuts nothing: the whole text is the one item.
void SepararTexto(std::vector<std::string>& Lista, std::string_view Texto, std::string_view Separador);

// The text with every "{" and "}" left out and, after each "{", everything up to the next "}". Braces do
// not nest: the first "}" resumes copying ("a{b{c}d}e" gives "ade").
std::string RemoverTextoEntreChaves(std::string_view Texto);

}  // namespace quelvar
