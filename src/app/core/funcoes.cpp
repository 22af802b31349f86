/*
 * Text helpers: a file's size from stat, numbers with a decimal comma, a text split at a
 * separator, and a text with its braced parts dropped.
 */
#include "app/core/funcoes.h"

#include <sys/stat.h>

#include <cstdint>

#include "tiss/core/numbers.h"

namespace quelvar {

std::string DuasCasasDecimaisBr(double value) {
  std::string text = vexo::tiss::MoneyText(value);
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

std::string TFuncoes::GetTamanhoArquivo(const std::string& Arquivo) {
  // Any kind of entry is looked up, as a directory search by name would find it.
  struct stat info {};
  if (Arquivo.empty() || ::stat(Arquivo.c_str(), &info) != 0) return "0 KB";
  const auto size = static_cast<double>(static_cast<uint64_t>(info.st_size));
  // The choice between KB and MB is made on the byte count: 1536 bytes give "1,50 KB" and 1048576
  // bytes give "1,00 MB".
  if (info.st_size < 1048576) return DuasCasasDecimaisBr(size / 1024) + " KB";
  return DuasCasasDecimaisBr(size / 1024 / 1024) + " MB";
}

void SepararTexto(std::vector<std::string>& Lista, std::string_view Texto, std::string_view Separador) {
  Lista.clear();
  if (Texto.empty()) return;
  if (Separador.empty()) {
    Lista.emplace_back(Texto);
    return;
  }
  std::string rest(Texto);
  // With the separator appended, find always finds one, so the last piece needs no special case
  // and the loop ends right after it.
  rest += Separador;
  size_t start = 0;
  while (start < rest.size()) {
    const size_t at = rest.find(Separador, start);
    Lista.emplace_back(rest, start, at - start);
    start = at + Separador.size();
  }
}

std::string RemoverTextoEntreChaves(std::string_view Texto) {
  std::string result;
  result.reserve(Texto.size());
  bool copying = true;
  for (char c : Texto) {
    if (c == '{') {
      copying = false;
    } else if (c == '}') {
      copying = true;
    } else if (copying) {
      result += c;
    }
  }
  return result;
}

}  // namespace quelvar
