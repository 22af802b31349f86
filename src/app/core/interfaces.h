// The controller of one open file, as the windows see it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/core/events.h"
#include "app/core/types.h"

namespace quelvar {

// What Save and SaveAs do with a character the program's code page cannot hold.
enum class TUnmappableCharacters {
  ucRefuse,   // raise EUnmappableCharacter and write nothing
  ucReplace,  // write "?" in its place: the caller chose so, knowing it
};

class IQuelvarController {
public:
  virtual ~IQuelvarController() = default;

  // Reads the file and raises OnFileOpen, then OnStateChange. The name already loaded does nothing.
  // Raises EFileNotFound (also, saying what it is, for a name that is no regular file: a folder, a
  // device, a pipe or a socket), EAlreadyFileLoaded; a file that cannot be read raises vexo::Exception and
  // leaves the controller as it was.
  virtual void LoadFromFile(const std::string& AFileName) = 0;
  // Raises OnFileClose; unless an observer refused, empties the controller and raises OnStateChange.
  virtual void CloseFile() = 0;
  virtual std::string FileName() const = 0;
  // The version of the file bound by the last run; empty before a run bound one.
  virtual std::string VersaoTiss() const = 0;
  virtual bool Modified() const = 0;
  // Marks the text modified; OnStateChange only the first time.
  virtual void Modify() = 0;
  // Runs the whole pipeline on the given text (the editor's, not the file on disk) and delivers the
  // retained findings through OnValidate. A call made while a run is in progress does nothing. The run
  // keeps its own copy of the text: a caller that no longer needs it moves it in.
  virtual void Validate(std::string Xml, const std::vector<std::string>& AEnabledValidations) = 0;
  // The same for a caller that keeps its text (a text control's own buffer, read in place, which must not
  // change during the call): the text is copied only when the run needs a copy of its own.
  virtual void ValidateText(std::string_view Xml, const std::vector<std::string>& AEnabledValidations) = 0;
  // Writes the text to the file's name, atomically. With ucRefuse a character the code page cannot hold
  // raises EUnmappableCharacter before anything is written.
  virtual void Save(const std::string& Xml, TUnmappableCharacters AUnmappable) = 0;
  void Save(const std::string& Xml) { Save(Xml, TUnmappableCharacters::ucRefuse); }
  // Writes the text under a new name and adopts that name once the text is written.
  virtual void SaveAs(const std::string& Xml, const std::string& FileName, TUnmappableCharacters AUnmappable) = 0;
  void SaveAs(const std::string& Xml, const std::string& FileName) {
    SaveAs(Xml, FileName, TUnmappableCharacters::ucRefuse);
  }
  virtual TValidatorEvents& Events() = 0;
  virtual TFileStateFlags FileStateFlags() const = 0;
};

}  // namespace quelvar
