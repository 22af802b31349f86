// Qualified class names made at compile time, for the units that declare one set of classes under
// several unit names: kQualifiedName<"v3_04_01", "TGuiaSpSadt"> is "v3_04_01.TGuiaSpSadt", a text of
// static storage as a binding class's name must be.
#pragma once

#include <array>
#include <cstddef>

namespace vexo::tiss {

// A text usable as a template argument.
template <std::size_t N>
struct TFixedText {
  char Text[N]{};
  constexpr TFixedText(const char (&AText)[N]) {
    for (std::size_t i = 0; i < N; ++i) Text[i] = AText[i];
  }
};

template <TFixedText Unit, TFixedText Class>
struct TQualifiedName {
  // Both texts carry their terminating zero; one of them makes room for the dot.
  static constexpr std::array<char, sizeof(Unit.Text) + sizeof(Class.Text)> Make() {
    std::array<char, sizeof(Unit.Text) + sizeof(Class.Text)> name{};
    std::size_t at = 0;
    for (std::size_t i = 0; i + 1 < sizeof(Unit.Text); ++i) name[at++] = Unit.Text[i];
    name[at++] = '.';
    for (std::size_t i = 0; i + 1 < sizeof(Class.Text); ++i) name[at++] = Class.Text[i];
    return name;
  }
  static constexpr std::array<char, sizeof(Unit.Text) + sizeof(Class.Text)> Value = Make();
};

template <TFixedText Unit, TFixedText Class>
inline constexpr const char* kQualifiedName = TQualifiedName<Unit, Class>::Value.data();

}  // namespace vexo::tiss
