// The state of one open file as its controller reports it with every event.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace quelvar {

// One bit each, bit 0 first; the order is fixed.
enum TFileStateFlag : uint8_t {
  sfAberto,      // a file is loaded
  sfModificado,  // the text was changed since it was loaded or saved
  sfValidando,   // a validation run is in progress
  sfValidado,    // at least one run has finished since the file was loaded
  sfValido,      // the last finished run retained no error finding
  sfInvalido,    // the last finished run retained at least one error finding
};

class TFileStateFlags {
public:
  constexpr TFileStateFlags() = default;
  constexpr TFileStateFlags(std::initializer_list<TFileStateFlag> flags) {
    for (TFileStateFlag flag : flags) Include(flag);
  }

  constexpr bool Contains(TFileStateFlag flag) const { return (bits_ & Bit(flag)) != 0; }
  constexpr void Include(TFileStateFlag flag) { bits_ = static_cast<uint8_t>(bits_ | Bit(flag)); }
  constexpr void Exclude(TFileStateFlag flag) { bits_ = static_cast<uint8_t>(bits_ & ~Bit(flag)); }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr uint8_t Bits() const { return bits_; }

  friend constexpr bool operator==(TFileStateFlags a, TFileStateFlags b) = default;

private:
  static constexpr uint8_t Bit(TFileStateFlag flag) { return static_cast<uint8_t>(1u << flag); }
  uint8_t bits_ = 0;
};

// "[sfAberto,sfValidado]", for logs and test output.
std::string FileStateFlagsText(TFileStateFlags flags);

}  // namespace quelvar
