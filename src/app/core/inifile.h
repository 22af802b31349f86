// A small ini file: "[Section]" headers and "Key=Value" lines, read and written through the program's
// code page.
//
// Section and key names match without regard to ASCII case, and the first match wins. A value is everything
// after the first "=", blanks around it trimmed: "=" and ";" inside it are part of it. Lines that are not
// touched by a write (other sections, other keys, comments, blank lines) are written back as they were.
#pragma once

#include <string>
#include <vector>

namespace quelvar {

// How the file's bytes become text: through the program's code page, or taken as UTF-8 as they are
// (files the vendor publishes in UTF-8).
enum class TIniEncoding { Ansi, Utf8 };

class TIniFile {
public:
  // Reads the file now; a missing file is an empty one.
  explicit TIniFile(std::string fileName, TIniEncoding encoding = TIniEncoding::Ansi);

  const std::string& FileName() const { return fileName_; }

  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue) const;
  // The value as a decimal whole number, or defaultValue when it is missing, not a number or out of range.
  int ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const;
  // Section names in file order, each once.
  std::vector<std::string> ReadSections() const;

  // Changes the value in memory; UpdateFile puts it on disk. Line breaks in the value are dropped, since
  // they would end the line and start another key.
  void WriteString(const std::string& section, const std::string& ident, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& ident, int value);

  // Reads the file again, applies the writes made since the last update in their order, and replaces the
  // file atomically, so keys another writer changed meanwhile are kept. Throws vexo::Exception when the
  // existing file cannot be read (writing then would lose what it holds) or the new one cannot be written.
  void UpdateFile();

private:
  struct Write {
    std::string section;
    std::string ident;
    std::string value;
  };

  struct Content {
    std::vector<std::string> lines;  // without their line ends
    bool crlf = false;               // the file's lines end with CR LF
    bool readable = true;
  };

  static Content Load(const std::string& fileName, TIniEncoding encoding);
  static void Apply(Content& content, const Write& write);
  static std::string Serialize(const Content& content);
  const std::string* FindValueLine(const std::string& section, const std::string& ident) const;

  std::string fileName_;
  TIniEncoding encoding_;
  Content content_;
  std::vector<Write> pending_;
};

}  // namespace quelvar
