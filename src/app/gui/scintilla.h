// Messages to the text control without the overload guessing of its many SendScintilla forms.
#pragma once

#include <Qsci/qsciscintillabase.h>

#include <cstdint>

namespace quelvar::sci {

inline long Send(const QsciScintillaBase* w, unsigned int msg, unsigned long wParam = 0, long lParam = 0) {
  return w->SendScintilla(msg, wParam, lParam);
}

inline long SendText(const QsciScintillaBase* w, unsigned int msg, unsigned long wParam, const char* text) {
  return w->SendScintilla(msg, static_cast<uintptr_t>(wParam), text);
}

}  // namespace quelvar::sci
