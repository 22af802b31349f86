#include "app/core/textorico.h"

#include <cctype>
#include <cstdint>
#include <set>

#include "xml/codec.h"
#include "xml/utf16.h"

namespace quelvar {
namespace {

// Destinations whose content is not text the reader sees.
const std::set<std::string_view>& Ignorados() {
  // These names are honoured only as the first control word of a group (see inicioGrupo_).
  static const std::set<std::string_view> nomes = {
      "fonttbl",  "colortbl",  "stylesheet", "info",      "pict",          "object",   "header",
      "headerl",  "headerr",   "headerf",    "footer",    "footerl",       "footerr",  "footerf",
      "footnote", "fldinst",   "themedata",  "listtable", "listoverridetable", "rsidtbl", "generator",
      "xmlnstbl", "latentstyles", "datastore", "colorschememapping", "filetbl", "revtbl", "pntext",
      "pntxta",   "pntxtb",    "mmathPr",    "bkmkstart", "bkmkend",       "operator", "author"};
  return nomes;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Leitor {
public:
  explicit Leitor(std::string_view rtf) : rtf_(rtf) {}

  std::vector<TTrechoTexto> Ler() {
    while (pos_ < rtf_.size()) {
      const char c = rtf_[pos_++];
      switch (c) {
        case '{':
          // The saved state lets "}" restore the outer formatting. continue skips the reset below,
          // so inicioGrupo_ stays true until the next token.
          pilha_.push_back(atual_);
          inicioGrupo_ = true;
          continue;
        case '}':
          // An unbalanced "}" is ignored and keeps the current state.
          if (!pilha_.empty()) {
            atual_ = pilha_.back();
            pilha_.pop_back();
          }
          pular_ = 0;
          break;
        case '\\':
          Controle();
          break;
        case '\r':
        case '\n':
          break;
        default:
          Caractere(static_cast<unsigned char>(c));
          break;
      }
      // Any other token ends the group start. "{\fonttbl" is skipped, but in "{\b\fonttbl" the \b
      // comes first, so the font table would be read as text.
      inicioGrupo_ = false;
    }
    return std::move(trechos_);
  }

private:
  struct Estado {
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    bool ignorar = false;
    int uc = 1;  // characters that stand in for each \uN
  };

  void Controle() {
    if (pos_ >= rtf_.size()) return;
    const char c = rtf_[pos_];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++pos_;
      switch (c) {
        case '\\':
        case '{':
        case '}':
          Caractere(static_cast<unsigned char>(c));
          break;
        case '\'': {
          // \' needs two hex digits. Otherwise only the quote is consumed, and the following
          // characters are read as text.
          const int alto = pos_ < rtf_.size() ? HexValue(rtf_[pos_]) : -1;
          const int baixo = pos_ + 1 < rtf_.size() ? HexValue(rtf_[pos_ + 1]) : -1;
          if (alto < 0 || baixo < 0) break;
          pos_ += 2;
          Caractere(static_cast<unsigned char>(alto * 16 + baixo));
          break;
        }
        case '~':
          Unicode(0xA0);
          break;
        case '_':
          Unicode('-');
          break;
        case '*':
          // \* marks the whole current group as skipped, whatever word follows. The flag lives in
          // Estado, so "}" restores it.
          atual_.ignorar = true;
          break;
        case '\r':
        case '\n':
          Texto("\n");
          break;
        default:  // \- (optional hyphen) and unknown symbols show nothing
          break;
      }
      return;
    }
    const size_t inicio = pos_;
    while (pos_ < rtf_.size() && std::isalpha(static_cast<unsigned char>(rtf_[pos_]))) ++pos_;
    const std::string_view palavra = rtf_.substr(inicio, pos_ - inicio);
    bool temParametro = false;
    bool negativo = false;
    long parametro = 0;
    if (pos_ < rtf_.size() && rtf_[pos_] == '-') {
      negativo = true;
      ++pos_;
    }
    while (pos_ < rtf_.size() && std::isdigit(static_cast<unsigned char>(rtf_[pos_]))) {
      temParametro = true;
      // Once the value reaches 10000000, further digits are consumed but not added, which keeps
      // long in range.
      if (parametro < 10000000) parametro = parametro * 10 + (rtf_[pos_] - '0');
      ++pos_;
    }
    if (negativo) parametro = -parametro;
    // A single space after the word is its delimiter, not text.
    if (pos_ < rtf_.size() && rtf_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
    Palavra(palavra, temParametro, parametro);
  }

  void Palavra(std::string_view palavra, bool temParametro, long parametro) {
    if (inicioGrupo_ && Ignorados().count(palavra) > 0) {
      atual_.ignorar = true;
      return;
    }
    // \b and \b1 turn the format on, and \b0 turns it off.
    const bool liga = !temParametro || parametro != 0;
    if (palavra == "b") {
      atual_.negrito = liga;
    } else if (palavra == "i") {
      atual_.italico = liga;
    } else if (palavra == "ul") {
      atual_.sublinhado = liga;
    } else if (palavra == "ulnone") {
      atual_.sublinhado = false;
    } else if (palavra == "plain") {
      atual_.negrito = atual_.italico = atual_.sublinhado = false;
    } else if (palavra == "par" || palavra == "line" || palavra == "row") {
      Texto("\n");
    } else if (palavra == "tab" || palavra == "cell") {
      Texto("\t");
    } else if (palavra == "uc") {
      atual_.uc = temParametro && parametro >= 0 ? static_cast<int>(parametro) : 1;
    } else if (palavra == "u" && temParametro) {
      Unicode(static_cast<uint32_t>(parametro < 0 ? parametro + 65536 : parametro));
      pular_ = atual_.uc;
    } else if (palavra == "emdash") {
      Unicode(0x2014);
    } else if (palavra == "endash") {
      Unicode(0x2013);
    } else if (palavra == "bullet") {
      Unicode(0x2022);
    } else if (palavra == "lquote") {
      Unicode(0x2018);
    } else if (palavra == "rquote") {
      Unicode(0x2019);
    } else if (palavra == "ldblquote") {
      Unicode(0x201C);
    } else if (palavra == "rdblquote") {
      Unicode(0x201D);
    }
  }

  // A character of the text in the program's code page; the first ones after a \uN stand in for it.
  void Caractere(unsigned char byte) {
    if (pular_ > 0) {
      --pular_;
      return;
    }
    const char c = static_cast<char>(byte);
    if (byte < 0x80) {
      Texto(std::string_view(&c, 1));
    } else {
      Texto(vexo::xml::AnsiToUtf8(std::string_view(&c, 1)));
    }
  }

  void Unicode(uint32_t cp) {
    std::string s;
    vexo::xml::AppendUtf8(s, static_cast<char32_t>(cp));
    Texto(s);
  }

  void Texto(std::string_view texto) {
    if (atual_.ignorar || texto.empty()) return;
    // Same formatting as the last run means the text is appended to it; otherwise a new run
    // starts.
    const bool mesmoFormato = !trechos_.empty() && trechos_.back().Negrito == atual_.negrito &&
                              trechos_.back().Italico == atual_.italico &&
                              trechos_.back().Sublinhado == atual_.sublinhado;
    if (!mesmoFormato) {
      TTrechoTexto trecho;
      trecho.Negrito = atual_.negrito;
      trecho.Italico = atual_.italico;
      trecho.Sublinhado = atual_.sublinhado;
      trechos_.push_back(std::move(trecho));
    }
    trechos_.back().Texto.append(texto);
  }

  std::string_view rtf_;
  size_t pos_ = 0;
  Estado atual_;
  std::vector<Estado> pilha_;
  bool inicioGrupo_ = false;
  int pular_ = 0;
  std::vector<TTrechoTexto> trechos_;
};

}  // namespace

std::vector<TTrechoTexto> LerTextoRico(std::string_view ARtf) {
  // Only input starting exactly with "{\rtf" is parsed. Empty input gives no runs at all, not one
  // empty run.
  if (ARtf.substr(0, 5) != "{\\rtf") {
    if (ARtf.empty()) return {};
    TTrechoTexto trecho;
    trecho.Texto = std::string(ARtf);
    return {trecho};
  }
  return Leitor(ARtf).Ler();
}

}  // namespace quelvar
