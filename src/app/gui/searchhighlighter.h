// Paints every visible occurrence of the last searched text in the XML editor, except the selected one.
#pragma once

#include <QColor>
#include <QObject>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QsciScintilla;

namespace quelvar {

// Attached to one text control while the search panel is open; detaching (destroying) it takes its
// highlight away. Matching is the search's: plain text, any case. The pattern is read at every repaint.
class TSearchTextHighlighter : public QObject {
  Q_OBJECT

public:
  TSearchTextHighlighter(QsciScintilla* AMemo, QColor ABackground, std::function<std::string()> APattern);
  ~TSearchTextHighlighter() override;

  // The painted occurrences as (byte position, length), in text order.
  std::vector<std::pair<long, long>> Destaques() const;
  // Paints the visible lines again.
  void Atualizar();

private:
  void Limpar();

  QsciScintilla* FMemo;
  std::function<std::string()> FPattern;
  std::vector<std::pair<long, long>> FDestaques;
  bool FAtualizando = false;
};

}  // namespace quelvar
