/*
 * Marks the matches of a pattern on the visible lines of one text control with a Scintilla
 * indicator. The constructor sets up the indicator as an opaque full box under the text, hooks the
 * control's update notification to Atualizar, and paints once. Atualizar collects the matches line
 * by line, skips the one at the selection start, and repaints only when the list changed. Limpar
 * clears exactly the ranges recorded in FDestaques, and the destructor uses it to take the
 * highlight away.
 */
#include "app/gui/searchhighlighter.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

#include "app/gui/scintilla.h"

namespace quelvar {
namespace {

// The first indicator number left to containers.
constexpr int kIndicator = 8;

}  // namespace

TSearchTextHighlighter::TSearchTextHighlighter(QsciScintilla* AMemo, QColor ABackground,
                                               std::function<std::string()> APattern)
    : QObject(AMemo), FMemo(AMemo), FPattern(std::move(APattern)) {
  sci::Send(FMemo, QsciScintillaBase::SCI_INDICSETSTYLE, kIndicator, QsciScintillaBase::INDIC_FULLBOX);
  // The colour goes through the QColor overload of SendScintilla, which sci::Send cannot pass.
  FMemo->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, static_cast<unsigned long>(kIndicator), ABackground);
  // Fill and outline fully opaque.
  sci::Send(FMemo, QsciScintillaBase::SCI_INDICSETALPHA, kIndicator, 255);
  sci::Send(FMemo, QsciScintillaBase::SCI_INDICSETOUTLINEALPHA, kIndicator, 255);
  // Under the text, so the matched text is drawn over the highlight.
  sci::Send(FMemo, QsciScintillaBase::SCI_INDICSETUNDER, kIndicator, 1);
  // Fires on scrolling, selection and text changes, so the visible lines are searched again after
  // each of them.
  connect(FMemo, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { Atualizar(); });
  Atualizar();
}

TSearchTextHighlighter::~TSearchTextHighlighter() { Limpar(); }

// Returns a copy, which later repaints do not change.
std::vector<std::pair<long, long>> TSearchTextHighlighter::Destaques() const { return FDestaques; }

void TSearchTextHighlighter::Limpar() {
  if (FDestaques.empty()) return;
  // The clear acts on the current indicator, so this one is selected first.
  sci::Send(FMemo, QsciScintillaBase::SCI_SETINDICATORCURRENT, kIndicator);
  for (const auto& [position, length] : FDestaques)
    sci::Send(FMemo, QsciScintillaBase::SCI_INDICATORCLEARRANGE, position, length);
  FDestaques.clear();
}

void TSearchTextHighlighter::Atualizar() {
  // Changing indicators raises the update notification again.
  if (FAtualizando) return;
  FAtualizando = true;
  std::vector<std::pair<long, long>> painted;
  // With no callback or an empty pattern, painted stays empty and any earlier highlight is cleared
  // below.
  const std::string pattern = FPattern ? FPattern() : std::string();
  if (!pattern.empty()) {
    const long first = sci::Send(FMemo, QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const long onScreen = sci::Send(FMemo, QsciScintillaBase::SCI_LINESONSCREEN);
    const long lineCount = sci::Send(FMemo, QsciScintillaBase::SCI_GETLINECOUNT);
    const long last = std::min(lineCount - 1, first + onScreen);
    const long selectionStart = sci::Send(FMemo, QsciScintillaBase::SCI_GETSELECTIONSTART);
    // Searching moves the target, so the caller's target is saved here and restored after the
    // loop.
    const long targetStart = sci::Send(FMemo, QsciScintillaBase::SCI_GETTARGETSTART);
    const long targetEnd = sci::Send(FMemo, QsciScintillaBase::SCI_GETTARGETEND);
    // Flags 0: plain text, any case, not whole words only.
    sci::Send(FMemo, QsciScintillaBase::SCI_SETSEARCHFLAGS, 0);
    for (long line = first; line <= last; ++line) {
      long from = sci::Send(FMemo, QsciScintillaBase::SCI_POSITIONFROMLINE, line);
      const long to = sci::Send(FMemo, QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
      // Each search is limited to the rest of the line [from, to).
      while (from < to) {
        sci::Send(FMemo, QsciScintillaBase::SCI_SETTARGETRANGE, from, to);
        const long found = sci::SendText(FMemo, QsciScintillaBase::SCI_SEARCHINTARGET, pattern.size(), pattern.c_str());
        if (found < 0) break;
        const long end = sci::Send(FMemo, QsciScintillaBase::SCI_GETTARGETEND);
        // The match at the selection start is the one the search selected; it is left unpainted so
        // the selection colour shows.
        if (found != selectionStart) painted.emplace_back(found, end - found);
        // The next search starts after this match; the found + 1 keeps a zero-length match from
        // repeating. A match at 100 ending at 103 continues from 103.
        from = std::max(end, found + 1);
      }
    }
    sci::Send(FMemo, QsciScintillaBase::SCI_SETTARGETRANGE, targetStart, targetEnd);
  }
  // An unchanged list makes no indicator calls, so the repaint does not raise a new update
  // notification.
  if (painted != FDestaques) {
    Limpar();
    sci::Send(FMemo, QsciScintillaBase::SCI_SETINDICATORCURRENT, kIndicator);
    for (const auto& [position, length] : painted)
      sci::Send(FMemo, QsciScintillaBase::SCI_INDICATORFILLRANGE, position, length);
    FDestaques = std::move(painted);
  }
  FAtualizando = false;
}

}  // namespace quelvar
