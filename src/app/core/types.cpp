/*
 * Formats a flag set as its names in brackets, joined by commas.
 */
#include "app/core/types.h"

namespace quelvar {

std::string FileStateFlagsText(TFileStateFlags flags) {
  static const char* const kNames[] = {"sfAberto", "sfModificado", "sfValidando",
                                       "sfValidado", "sfValido", "sfInvalido"};
  std::string text = "[";
  // kNames is indexed by bit number, so it must follow the enum's order. An empty set gives "[]".
  for (int i = 0; i < 6; ++i) {
    if (!flags.Contains(static_cast<TFileStateFlag>(i))) continue;
    if (text.size() > 1) text += ',';
    text += kNames[i];
  }
  return text + "]";
}

}  // namespace quelvar
