/*
 * Colours a QScintilla control's XML through two indicators instead of styles. The control gets a
 * document that stores no styles, and each style of QScintilla's XML lexer scheme whose colours
 * differ from the plain text becomes an indicator value. A zero-interval timer fills the line
 * start states a slice at a time while the window is idle, and edits or TextoDefinido invalidate
 * them and bump FVersao. Just before each paint only the lines on screen are coloured, skipped
 * when version and lines match the last colouring.
 */
#include "app/gui/coloracaoeditor.h"

#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <string_view>
#include <vector>

#include "app/gui/scintilla.h"

namespace quelvar {
namespace {

using Sci = QsciScintillaBase;

// The indicator takes its colour from the value it is given over each range.
constexpr long kCorDoValor = 1;
// Text read per slice while the window is idle, about a few milliseconds of work.
constexpr long kFatia = 2 * 1024 * 1024;

// Packs a colour as Scintilla's 0xBBGGRR: red (255, 0, 0) gives 0x0000FF, blue (0, 0, 255) gives
// 0xFF0000.
long Bgr(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

}  // namespace

TColoracaoEditor::TColoracaoEditor(QsciScintilla* AMemo) : QObject(AMemo), FMemo(AMemo), FLeitura(new QTimer(this)) {
  // The new document starts with one reference; setting it on the control adds one and the release
  // drops the first, so the control holds the only reference.
  const long documento =
      sci::Send(FMemo, Sci::SCI_CREATEDOCUMENT, 0, static_cast<long>(Sci::SC_DOCUMENTOPTION_STYLES_NONE));
  sci::Send(FMemo, Sci::SCI_SETDOCPOINTER, 0, documento);
  sci::Send(FMemo, Sci::SCI_RELEASEDOCUMENT, 0, documento);

  // The colours of the control's own XML scheme.
  const QsciLexerXML esquema;
  FMemo->setColor(esquema.color(exTexto));
  FMemo->setPaper(esquema.paper(exTexto));
  // Only styles 0 to 31 are read. A style matching the plain text leaves 0 in FCor or FFundo,
  // which ColorirVisiveis takes as no indicator; the others carry SC_INDICVALUEBIT so the value
  // itself is the colour.
  for (int estilo = 0; estilo < 32; ++estilo) {
    if (esquema.color(estilo) != esquema.color(exTexto))
      FCor[estilo] = Bgr(esquema.color(estilo)) | Sci::SC_INDICVALUEBIT;
    if (esquema.paper(estilo) != esquema.paper(exTexto))
      FFundo[estilo] = Bgr(esquema.paper(estilo)) | Sci::SC_INDICVALUEBIT;
  }
  sci::Send(FMemo, Sci::SCI_INDICSETSTYLE, kIndicadorCor, Sci::INDIC_TEXTFORE);
  sci::Send(FMemo, Sci::SCI_INDICSETFLAGS, kIndicadorCor, kCorDoValor);
  sci::Send(FMemo, Sci::SCI_INDICSETSTYLE, kIndicadorFundo, Sci::INDIC_FULLBOX);
  sci::Send(FMemo, Sci::SCI_INDICSETFLAGS, kIndicadorFundo, kCorDoValor);
  // Opaque fill and outline, drawn under the text so the characters stay on top.
  sci::Send(FMemo, Sci::SCI_INDICSETALPHA, kIndicadorFundo, 255);
  sci::Send(FMemo, Sci::SCI_INDICSETOUTLINEALPHA, kIndicadorFundo, 255);
  sci::Send(FMemo, Sci::SCI_INDICSETUNDER, kIndicadorFundo, 1);

  connect(FMemo, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int posicao, int tipo, const char*, int, int, int, int, int, int, int) { AoModificar(posicao, tipo); });
  // An interval of 0 fires whenever the event loop has nothing else to do, so reading runs in
  // slices between the user's input.
  FLeitura->setInterval(0);
  connect(FLeitura, &QTimer::timeout, this, [this] { LerAdiante(); });
  FMemo->viewport()->installEventFilter(this);
}

void TColoracaoEditor::TextoDefinido() {
  FEstados.Reiniciar();
  ++FVersao;
  FLeitura->start();
}

void TColoracaoEditor::AoModificar(int APosicao, int ATipo) {
  // Style, marker and other notices leave the text as it was. An insertion or deletion can change
  // the start state of every line from its own down, so states are dropped from there.
  if (!(ATipo & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT))) return;
  FEstados.InvalidarDesde(static_cast<size_t>(sci::Send(FMemo, Sci::SCI_LINEFROMPOSITION, APosicao)));
  ++FVersao;
  FLeitura->start();
}

bool TColoracaoEditor::eventFilter(QObject* AObjeto, QEvent* AEvento) {
  // Coloured just before the control paints, so no line is ever shown in the wrong colours.
  if (AEvento->type() == QEvent::Paint) ColorirVisiveis();
  return QObject::eventFilter(AObjeto, AEvento);
}

void TColoracaoEditor::LerAdiante() {
  const long linhas = sci::Send(FMemo, Sci::SCI_GETLINECOUNT);
  const long antes = static_cast<long>(FEstados.Conhecidas());
  if (antes >= linhas) {
    FLeitura->stop();
    return;
  }
  const long tamanho = sci::Send(FMemo, Sci::SCI_GETLENGTH);
  // Reading resumes at the start of line antes - 1, the last one whose start state is known.
  const long inicio = sci::Send(FMemo, Sci::SCI_POSITIONFROMLINE, antes - 1);
  const long ate = sci::Send(FMemo, Sci::SCI_LINEFROMPOSITION, std::min(tamanho, inicio + kFatia)) + 1;
  const long fim = ate < linhas ? sci::Send(FMemo, Sci::SCI_POSITIONFROMLINE, ate) : tamanho;
  const auto* texto = reinterpret_cast<const char*>(sci::Send(FMemo, Sci::SCI_GETRANGEPOINTER, inicio, fim - inicio));
  FEstados.Avancar(std::string_view(texto, static_cast<size_t>(fim - inicio)));
  if (static_cast<long>(FEstados.Conhecidas()) >= linhas) FLeitura->stop();
  // The lines on screen were waiting for their states.
  const long primeira = PrimeiraVisivel();
  // Repaints only when this slice made the top line's state known; before that the screen could
  // not be coloured.
  if (primeira >= antes && primeira < static_cast<long>(FEstados.Conhecidas())) FMemo->viewport()->update();
}

long TColoracaoEditor::PrimeiraVisivel() const {
  // Turns the top display line into a document line, which differs once lines are folded or
  // wrapped.
  return sci::Send(FMemo, Sci::SCI_DOCLINEFROMVISIBLE, sci::Send(FMemo, Sci::SCI_GETFIRSTVISIBLELINE));
}

void TColoracaoEditor::Apagar(long AInicio, long AFim) {
  if (AFim <= AInicio) return;
  for (const int indicador : {kIndicadorCor, kIndicadorFundo}) {
    sci::Send(FMemo, Sci::SCI_SETINDICATORCURRENT, indicador);
    sci::Send(FMemo, Sci::SCI_INDICATORCLEARRANGE, AInicio, AFim - AInicio);
  }
}

void TColoracaoEditor::ColorirVisiveis() {
  const long linhas = sci::Send(FMemo, Sci::SCI_GETLINECOUNT);
  const long primeira = PrimeiraVisivel();
  const long fimLinhas = std::min(linhas, primeira + sci::Send(FMemo, Sci::SCI_LINESONSCREEN) + 2);
  if (FVersao == FVersaoColorida && primeira == FPrimeiraColorida && fimLinhas == FFimColorido) return;
  const bool conhecida = primeira < static_cast<long>(FEstados.Conhecidas());

  long inicio = 0;
  long fim = 0;
  std::vector<TTrechoXml> trechos;
  if (conhecida) {
    inicio = sci::Send(FMemo, Sci::SCI_POSITIONFROMLINE, primeira);
    fim = fimLinhas < linhas ? sci::Send(FMemo, Sci::SCI_POSITIONFROMLINE, fimLinhas) : sci::Send(FMemo, Sci::SCI_GETLENGTH);
    const auto* texto =
        reinterpret_cast<const char*>(sci::Send(FMemo, Sci::SCI_GETRANGEPOINTER, inicio, fim - inicio));
    ColorirXml(std::string_view(texto, static_cast<size_t>(fim - inicio)), FEstados.Estado(static_cast<size_t>(primeira)),
               &trechos, nullptr);
  }
  // Lines not yet read are shown in the text's own colours until the reading reaches them. Only the lines last
  // coloured carry indicators, however the text moved since: clearing the whole text is as quick.
  Apagar(0, sci::Send(FMemo, Sci::SCI_GETLENGTH));
  for (const int indicador : {kIndicadorCor, kIndicadorFundo}) {
    const auto& valores = indicador == kIndicadorCor ? FCor : FFundo;
    sci::Send(FMemo, Sci::SCI_SETINDICATORCURRENT, indicador);
    for (const TTrechoXml& trecho : trechos) {
      // Runs whose style keeps the text's own colour or background get no indicator.
      if (valores[trecho.Estilo] == 0) continue;
      sci::Send(FMemo, Sci::SCI_SETINDICATORVALUE, static_cast<unsigned long>(valores[trecho.Estilo]));
      sci::Send(FMemo, Sci::SCI_INDICATORFILLRANGE, inicio + static_cast<long>(trecho.Inicio),
                static_cast<long>(trecho.Tamanho));
    }
  }
  // Without a known state the record of the last colouring stays, so the next paint tries again.
  if (!conhecida) return;
  FVersaoColorida = FVersao;
  FPrimeiraColorida = primeira;
  FFimColorido = fimLinhas;
}

}  // namespace quelvar
