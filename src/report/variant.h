// The value of a cell or of a table column: nothing, a text, a number, a date or a truth value.
#pragma once

#include <string>
#include <type_traits>

#include "xml/datetime.h"

namespace quelvar::report {

class TVariant {
public:
  enum class Kind { Empty, Text, Number, Date, Boolean };

  TVariant() = default;
  TVariant(std::string text) : FKind(Kind::Text), FText(std::move(text)) {}
  TVariant(const char* text) : FKind(Kind::Text), FText(text) {}
  TVariant(double number) : FKind(Kind::Number), FNumber(number) {}
  template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
  TVariant(I number) : FKind(Kind::Number), FNumber(static_cast<double>(number)) {}
  TVariant(bool value) : FKind(Kind::Boolean), FNumber(value ? 1 : 0) {}

  // A date and time as days since 30/12/1899, the fraction being the time of day.
  static TVariant Date(vexo::xml::TDateTime value);
  // A date read from a text: "yyyy-mm-dd" (as TISS files write it, optionally followed by "T" or a
  // blank and "hh:mm[:ss]") or "dd/mm/yyyy" becomes a date; an empty text stays empty and any other
  // text stays the text it is, so a value that is not a date never prints as the zero date.
  static TVariant DateFromText(const std::string& text);

  Kind GetKind() const { return FKind; }
  bool IsEmpty() const { return FKind == Kind::Empty || (FKind == Kind::Text && FText.empty()); }
  bool IsText() const { return FKind == Kind::Text; }
  bool IsNumeric() const { return FKind == Kind::Number || FKind == Kind::Date; }

  const std::string& Text() const { return FText; }
  double Number() const { return FNumber; }
  bool Boolean() const { return FNumber != 0; }

  // The value as plain text (numbers in the pt-BR general form, dates as dd/mm/yyyy).
  std::string ToString() const;

  bool operator==(const TVariant& other) const;

private:
  Kind FKind = Kind::Empty;
  std::string FText;
  double FNumber = 0;
};

}  // namespace quelvar::report
