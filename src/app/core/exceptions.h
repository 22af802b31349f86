// The application's own exceptions: mistakes of the caller of a controller or of the controller manager.
#pragma once

#include <cstdint>
#include <string>

#include "xml/exceptions.h"

namespace quelvar {

VEXO_DECLARE_EXCEPTION(EQuelvarException, vexo::Exception);
VEXO_DECLARE_EXCEPTION(EFileNotFound, EQuelvarException);
VEXO_DECLARE_EXCEPTION(EFileNotLoaded, EQuelvarException);
VEXO_DECLARE_EXCEPTION(EAlreadyFileLoaded, EQuelvarException);
VEXO_DECLARE_EXCEPTION(EDuplicateController, EQuelvarException);

// A text to be saved holds a character the program's code page cannot hold. Nothing was written: the
// caller decides whether to save with "?" in its place. Line and Column (1-based, UTF-16 units) point
// at the first such character; Count is how many there are.
class EUnmappableCharacter : public EQuelvarException {
public:
  EUnmappableCharacter(std::string ACharacter, int64_t ALine, int64_t AColumn, int64_t ACount);
  std::string ClassName() const override { return "EUnmappableCharacter"; }

  // The character as UTF-8; U+FFFD for a broken UTF-8 sequence.
  const std::string& Character() const { return FCharacter; }
  int64_t Line() const { return FLine; }
  int64_t Column() const { return FColumn; }
  int64_t Count() const { return FCount; }

private:
  std::string FCharacter;
  int64_t FLine;
  int64_t FColumn;
  int64_t FCount;
};

}  // namespace quelvar
