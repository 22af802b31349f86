// Colours the XML text of one text control a screenful at a time, from the states its lines start in
// (app/core/coloracaoxml.h).
#pragma once

#include <QObject>
#include <array>
#include <cstdint>

#include "app/core/coloracaoxml.h"

class QsciScintilla;
class QTimer;

namespace quelvar {

class TColoracaoEditor : public QObject {
  Q_OBJECT

public:
  // Gives AMemo a document that keeps no colour per character, so it must come before any other setting of
  // the control's document (character set, line breaks, indentation).
  explicit TColoracaoEditor(QsciScintilla* AMemo);

  // The whole text was put in without change notices: the states are read again from the top.
  void TextoDefinido();
  // Lines whose start state is known so far.
  size_t LinhasConhecidas() const { return FEstados.Conhecidas(); }
  // The indicators that carry a character's colour and its background.
  static constexpr int kIndicadorFundo = 7;
  static constexpr int kIndicadorCor = 9;

protected:
  bool eventFilter(QObject* AObjeto, QEvent* AEvento) override;

private:
  void AoModificar(int APosicao, int ATipo);
  void LerAdiante();
  void ColorirVisiveis();
  // The text's line at the top of the screen.
  long PrimeiraVisivel() const;
  void Apagar(long AInicio, long AFim);

  QsciScintilla* FMemo;
  TEstadosLinhasXml FEstados;
  QTimer* FLeitura;
  // Per kind of run: the indicator value of its colour and of its background; 0 where it has the text's own.
  std::array<long, 256> FCor{};
  std::array<long, 256> FFundo{};
  // What was coloured last: the text's version and the lines.
  uint64_t FVersao = 0;
  uint64_t FVersaoColorida = UINT64_MAX;
  long FPrimeiraColorida = -1;
  long FFimColorido = -1;
};

}  // namespace quelvar
