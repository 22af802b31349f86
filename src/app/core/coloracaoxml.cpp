#include "app/core/coloracaoxml.h"

namespace quelvar {

namespace {

bool Alnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Digito(unsigned char c) { return c >= '0' && c <= '9'; }
bool Letra(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Um(unsigned char c, const char* conjunto) {
  for (; *conjunto; ++conjunto)
    if (c == static_cast<unsigned char>(*conjunto)) return true;
  return false;
}
// What continues a tag's name, an attribute's name and a bare value. Bytes of characters beyond ASCII count
// as letters.
bool DoNome(unsigned char c) { return Alnum(c) || c >= 0x80 || Um(c, ".-_:!#["); }
bool DoAtributo(unsigned char c) { return Alnum(c) || c >= 0x80 || Um(c, ".-_:!#/"); }
bool DaPalavra(unsigned char c) { return Alnum(c) || c >= 0x80 || Um(c, ".-_:!#"); }
// Entity references take ASCII only; a byte at or above 0x80 is handled apart in Passo.
bool DaEntidade(unsigned char c) { return Alnum(c) || Um(c, "#.-_:"); }
// Decides whether a bare value is coloured as a number: "12", "-1", ".5" and "#FF" count, "abc"
// does not.
bool InicioDeNumero(unsigned char c) { return Digito(c) || Um(c, ".-#"); }

// The states within a line as well as those a line can start in.
enum class E : uint8_t {
  Texto,
  Nome,            // a tag's name, after < or </ or <?
  Marcacao,
  Atributo,
  ValorEsperado,   // just after '='
  Valor,           // a bare value
  Aspas,
  Apostrofos,
  Entidade,
  Comentario,
  CData,
  Comando,         // the word after <!
  Declaracao,
  Bloco,
  AspasDeclaracao,
};

class TColoridor {
 public:
  // Maps each state a line can start in to an inner state; the Instrucao variants also set pi_.
  TColoridor(std::string_view texto, TEstadoXml inicio, std::vector<TTrechoXml>* trechos,
             std::vector<TEstadoXml>* estados)
      : t_(texto), n_(texto.size()), trechos_(trechos), estados_(estados) {
    switch (inicio) {
      case TEstadoXml::Texto: e_ = E::Texto; break;
      case TEstadoXml::Marcacao: e_ = E::Marcacao; break;
      case TEstadoXml::Aspas: e_ = E::Aspas; break;
      case TEstadoXml::Apostrofos: e_ = E::Apostrofos; break;
      case TEstadoXml::Instrucao: e_ = E::Marcacao; pi_ = true; break;
      case TEstadoXml::InstrucaoAspas: e_ = E::Aspas; pi_ = true; break;
      case TEstadoXml::InstrucaoApostrofos: e_ = E::Apostrofos; pi_ = true; break;
      case TEstadoXml::Comentario: e_ = E::Comentario; break;
      case TEstadoXml::CData: e_ = E::CData; break;
      case TEstadoXml::Declaracao: e_ = E::Declaracao; break;
      case TEstadoXml::DeclaracaoBloco: e_ = E::Bloco; break;
    }
  }

  TEstadoXml Colorir() {
    // A step may take several characters, so each one it passed is checked for a line end, and the
    // state recorded is the one after the step.
    while (i_ < n_) {
      const size_t antes = i_;
      Passo();
      if (estados_)
        for (size_t k = antes; k < i_; ++k)
          if (FimDeLinha(k)) estados_->push_back(Persistente());
    }
    Pintar(n_, EstiloEmCurso());
    return Persistente();
  }

 private:
  // Gives 0 past the end, so look-ahead such as At(i_ + 1) needs no bounds check.
  unsigned char At(size_t k) const { return k < n_ ? static_cast<unsigned char>(t_[k]) : 0; }
  bool Em(size_t k, std::string_view s) const { return t_.substr(k, s.size()) == s; }
  // A CR counts only without an LF after it, so "\r\n" ends one line, at its LF.
  bool FimDeLinha(size_t k) const { return t_[k] == '\n' || (t_[k] == '\r' && At(k + 1) != '\n'); }

  // Colours the text from the end of the last run up to AFim.
  void Pintar(size_t AFim, uint8_t AEstilo) {
    if (AFim <= inicio_) return;
    if (trechos_) {
      // Adjacent runs of one style merge: for "<a>", "<a" and then ">" painted as exTag give one
      // run of three characters.
      if (!trechos_->empty() && trechos_->back().Estilo == AEstilo &&
          trechos_->back().Inicio + trechos_->back().Tamanho == inicio_)
        trechos_->back().Tamanho += AFim - inicio_;
      else
        trechos_->push_back({inicio_, AFim - inicio_, AEstilo});
    }
    // inicio_ moves even when no runs are collected, so the states come out the same with trechos_
    // null.
    inicio_ = AFim;
  }

  uint8_t EstiloEmCurso() const {
    switch (e_) {
      case E::Texto: return exTexto;
      case E::Nome: return exTag;
      case E::Marcacao:
      case E::ValorEsperado: return exOutro;
      case E::Atributo: return exAtributo;
      // inicio_ is where the value began, so its first character decides.
      case E::Valor: return InicioDeNumero(At(inicio_)) ? exNumero : exValor;
      case E::Aspas: return exAspas;
      case E::Apostrofos: return exApostrofos;
      case E::Entidade: return exEntidade;
      case E::Comentario: return exComentario;
      case E::CData: return exCData;
      case E::Comando: return exComandoDeclaracao;
      case E::Declaracao: return exDeclaracao;
      case E::Bloco: return exBlocoDeclaracao;
      case E::AspasDeclaracao: return exAspasDeclaracao;
    }
    return exTexto;
  }

  // Where a line end leaves the text: every state that cannot cross a line has ended by then.
  TEstadoXml Persistente() const {
    switch (e_) {
      case E::Texto:
      case E::Entidade: return TEstadoXml::Texto;
      case E::Aspas: return pi_ ? TEstadoXml::InstrucaoAspas : TEstadoXml::Aspas;
      case E::Apostrofos: return pi_ ? TEstadoXml::InstrucaoApostrofos : TEstadoXml::Apostrofos;
      case E::Nome:
      case E::Marcacao:
      case E::Atributo:
      case E::ValorEsperado:
      case E::Valor: return pi_ ? TEstadoXml::Instrucao : TEstadoXml::Marcacao;
      case E::Comentario: return TEstadoXml::Comentario;
      case E::CData: return TEstadoXml::CData;
      case E::Comando:
      case E::Declaracao: return TEstadoXml::Declaracao;
      case E::Bloco: return TEstadoXml::DeclaracaoBloco;
      case E::AspasDeclaracao: return voltaBloco_ ? TEstadoXml::DeclaracaoBloco : TEstadoXml::Declaracao;
    }
    return TEstadoXml::Texto;
  }

  // Past the character at i_, in AEstado.
  void Ir(E AEstado) {
    e_ = AEstado;
    i_ += 1;
  }

  // Whether the tag ends at i_ with '>', or the instruction with '?>'.
  bool Fecha(unsigned char c) const { return c == '>' || (pi_ && c == '?' && At(i_ + 1) == '>'); }

  // The end of a tag (> or />) or of a processing instruction (?>), if one starts at i_: coloured, and the
  // text goes on.
  bool FimDaMarcacao(unsigned char c) {
    // A bare '>' also ends a processing instruction, painted exTag.
    if (c == '>') {
      Pintar(i_ + 1, exTag);
      i_ += 1;
    } else if (c == '/' && At(i_ + 1) == '>') {
      Pintar(i_ + 2, exFimTag);
      i_ += 2;
    } else if (pi_ && c == '?' && At(i_ + 1) == '>') {
      Pintar(i_ + 2, exFimXml);
      i_ += 2;
    } else {
      return false;
    }
    e_ = E::Texto;
    pi_ = false;
    return true;
  }

  // Inside a comment or a CDATA section, which ends with AFim, taken in.
  void Fechar(std::string_view AFim, uint8_t AEstilo) {
    // The first-character test spares the substring compare on most characters; any other
    // character is taken one at a time in the same state.
    if (At(i_) != static_cast<unsigned char>(AFim[0]) || !Em(i_, AFim)) {
      i_ += 1;
      return;
    }
    // The closing sequence joins the comment's or section's run, as its opening did, since the
    // text before '<' was painted off when it began.
    Pintar(i_ + AFim.size(), AEstilo);
    e_ = E::Texto;
    i_ += AFim.size();
  }

  void Passo() {
    const unsigned char c = At(i_);
    switch (e_) {
      case E::Texto:
        if (c == '<') {
          Pintar(i_, exTexto);
          // The longer openings are tried before plain "<!", which would otherwise catch them.
          if (Em(i_, "<!--")) {
            e_ = E::Comentario;
            i_ += 4;
          } else if (Em(i_, "<![CDATA[")) {
            e_ = E::CData;
            i_ += 9;
          } else if (At(i_ + 1) == '!') {
            Pintar(i_ + 2, exDeclaracao);
            e_ = E::Comando;
            i_ += 2;
          } else if (At(i_ + 1) == '?') {
            Pintar(i_ + 2, exInicioXml);
            e_ = E::Nome;
            pi_ = true;
            i_ += 2;
          } else {
            e_ = E::Nome;
            // The '<' or '</' stays unpainted and joins the name's exTag run.
            i_ += At(i_ + 1) == '/' ? 2 : 1;
          }
        } else if (c == '&') {
          Pintar(i_, exTexto);
          e_ = E::Entidade;
          i_ += 1;
        } else {
          i_ += 1;
        }
        return;
      // E.g. "<?xml?>" paints "<?" as exInicioXml, "xml" as exTagDesconhecida and "?>" as
      // exFimXml, while in "<?xml version" the name "xml" is exTag.
      case E::Nome:
        if (DoNome(c)) {
          i_ += 1;
          return;
        }
        // A name cut short by the end of the instruction is one the scheme does not know.
        Pintar(i_, pi_ && c == '?' && At(i_ + 1) == '>' ? exTagDesconhecida : exTag);
        if (FimDaMarcacao(c)) return;
        break;
      case E::Marcacao:
        // '/>' closes here as well, though Fecha does not cover it.
        if (Fecha(c) || (c == '/' && At(i_ + 1) == '>')) {
          Pintar(i_, exOutro);
          FimDaMarcacao(c);
          return;
        }
        // The quote itself opens the string's run.
        if (c == '"' || c == '\'') {
          Pintar(i_, exOutro);
          e_ = c == '"' ? E::Aspas : E::Apostrofos;
        } else if (c == '=') {
          Pintar(i_ + 1, exOutro);
          e_ = E::ValorEsperado;
        } else if (Digito(c)) {
          Pintar(i_, exOutro);
          e_ = E::Valor;
        } else if (DaPalavra(c)) {
          Pintar(i_, exOutro);
          e_ = E::Atributo;
        }
        // Any other character, such as a space, stays in the exOutro run.
        i_ += 1;
        return;
      case E::Atributo:
        if (DoAtributo(c)) return Ir(E::Atributo);
        Pintar(i_, exAtributo);
        if (c == '=') {
          Pintar(i_ + 1, exOutro);
          return Ir(E::ValorEsperado);
        }
        if (Fecha(c)) {
          FimDaMarcacao(c);
          return;
        }
        break;
      case E::ValorEsperado:
        // Nothing is painted: the quote or first character joins the run that began just after
        // '='.
        if (c == '"' || c == '\'') return Ir(c == '"' ? E::Aspas : E::Apostrofos);
        if (DaPalavra(c)) return Ir(E::Valor);
        if (Fecha(c)) {
          FimDaMarcacao(c);
          return;
        }
        break;
      case E::Valor:
        if (DaPalavra(c)) return Ir(E::Valor);
        // E.g. "width=12 " paints "12" as exNumero and "width=ab " paints "ab" as exValor.
        Pintar(i_, EstiloEmCurso());
        if (Fecha(c)) {
          FimDaMarcacao(c);
          return;
        }
        break;
      case E::Aspas:
      case E::Apostrofos:
        // Only the quote that opened the string closes it; the other kind inside is content.
        if (c == (e_ == E::Aspas ? '"' : '\'')) {
          Pintar(i_ + 1, e_ == E::Aspas ? exAspas : exApostrofos);
          e_ = E::Marcacao;
        }
        i_ += 1;
        return;
      case E::Entidade:
        if (c == ';') {
          // E.g. "&amp;" becomes one exEntidade run.
          Pintar(i_ + 1, exEntidade);
          e_ = E::Texto;
          i_ += 1;
        } else if (DaEntidade(c)) {
          i_ += 1;
        } else if (c >= 0x80) {
          // The first byte of a character beyond ASCII is not taken into the reference.
          Pintar(i_, exEntidade);
          // i_ does not move, so Texto reads that byte again.
          e_ = E::Texto;
        } else {
          // A reference cut short: it and the character that cut it are marked unknown.
          Pintar(i_ + 1, exTagDesconhecida);
          // E.g. "& " paints both characters as exTagDesconhecida; a line end there is taken in
          // the same way, so the line ends in Texto.
          e_ = E::Texto;
          i_ += 1;
        }
        return;
      case E::Comentario:
        Fechar("-->", exComentario);
        return;
      case E::CData:
        Fechar("]]>", exCData);
        return;
      case E::Comando:
        // Letters only; the first other character is left for the body state, since i_ does not
        // move.
        if (Letra(c)) {
          i_ += 1;
          return;
        }
        Pintar(i_, exComandoDeclaracao);
        e_ = voltaBloco_ ? E::Bloco : E::Declaracao;
        return;
      case E::Declaracao:
      case E::Bloco: {
        const bool bloco = e_ == E::Bloco;
        const uint8_t estilo = bloco ? exBlocoDeclaracao : exDeclaracao;
        if (c == '"') {
          Pintar(i_, estilo);
          // Remembers whether to come back to the block after the string.
          voltaBloco_ = bloco;
          e_ = E::AspasDeclaracao;
        } else if (!bloco && c == '>') {
          Pintar(i_ + 1, exDeclaracao);
          e_ = E::Texto;
        } else if (!bloco && c == '[') {
          // The '[' joins the block's run; at ']' the bracket likewise joins the declaration's.
          Pintar(i_, exDeclaracao);
          e_ = E::Bloco;
        } else if (bloco && c == ']') {
          Pintar(i_, exBlocoDeclaracao);
          voltaBloco_ = false;
          e_ = E::Declaracao;
        }
        i_ += 1;
        return;
      }
      case E::AspasDeclaracao:
        // A line end also closes the string, so a declaration string never carries into the next
        // line.
        if (c == '"' || FimDeLinha(i_)) {
          Pintar(i_ + 1, exAspasDeclaracao);
          e_ = voltaBloco_ ? E::Bloco : E::Declaracao;
        }
        i_ += 1;
        return;
    }
    // What ended a name, an attribute or a value goes with the text between attributes, unread.
    e_ = E::Marcacao;
    i_ += 1;
  }

  std::string_view t_;
  size_t n_;
  std::vector<TTrechoXml>* trechos_;
  std::vector<TEstadoXml>* estados_;
  E e_ = E::Texto;
  // Set inside <? ... ?>: lets '?>' close and picks the Instrucao start states.
  bool pi_ = false;
  bool voltaBloco_ = false;
  size_t i_ = 0;
  // Start of the text not yet painted; only Pintar moves it.
  size_t inicio_ = 0;
};

}  // namespace

TEstadoXml ColorirXml(std::string_view AText, TEstadoXml AEstado, std::vector<TTrechoXml>* ATrechos,
                      std::vector<TEstadoXml>* AEstadosLinhas) {
  // Either output may be null; with both null only the state at the end of the text comes back.
  return TColoridor(AText, AEstado, ATrechos, AEstadosLinhas).Colorir();
}

void TEstadosLinhasXml::Reiniciar() {
  FEstados.clear();
  FEstados.push_back(TEstadoXml::Texto);
}

void TEstadosLinhasXml::InvalidarDesde(size_t ALinha) {
  if (ALinha + 1 < FEstados.size()) FEstados.resize(ALinha + 1);
}

void TEstadosLinhasXml::Avancar(std::string_view AText) {
  // Reiniciar must have run first: back() on an empty list is undefined.
  const TEstadoXml inicio = FEstados.back();
  // Appends one state per line end in AText, so the text must begin at the line whose start state
  // is last; text after the last line end adds nothing.
  ColorirXml(AText, inicio, nullptr, &FEstados);
}

}  // namespace quelvar
