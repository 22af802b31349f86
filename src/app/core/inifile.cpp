/*
 * Loads an ini file as its text lines, answers reads by scanning those lines, and applies each
 * write to the lines in memory while also queuing it. UpdateFile loads the file again from disk,
 * replays the queued writes on the fresh lines and replaces the file atomically, and only then
 * adopts those lines as the cache. Untouched lines keep their exact text, and one line end style,
 * taken from the first line, is used for the whole file on save.
 */
#include "app/core/inifile.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/core/atomicwrite.h"
#include "xml/codec.h"
#include "xml/exceptions.h"

namespace quelvar {
namespace {

// Only spaces and tabs count as blanks: "  a b \t" gives "a b", and a line of blanks gives an
// empty view.
std::string_view Trim(std::string_view s) {
  const char* blanks = " \t";
  auto first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  auto last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

// Only ASCII A to Z are folded, so "Proxy" matches "PROXY" but accented letters must match
// exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The name of a "[Section]" line, or false when the line is not a header.
bool SectionHeader(std::string_view line, std::string_view* name) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() != '[') return false;
  t.remove_prefix(1);
  // A header without "]" takes the rest of the line as its name, so "[Proxy" names section
  // "Proxy"; text after "]" is ignored.
  auto close = t.find(']');
  *name = Trim(close == std::string_view::npos ? t : t.substr(0, close));
  return true;
}

// Splits a "Key=Value" line; false for blank lines, comments and lines without "=".
bool KeyLine(std::string_view line, std::string_view* key, std::string_view* value) {
  std::string_view t = Trim(line);
  // A line whose first non-blank character is ";" is a comment even when it holds "=".
  if (t.empty() || t.front() == ';') return false;
  auto eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  *key = Trim(t.substr(0, eq));
  *value = Trim(t.substr(eq + 1));
  return true;
}

std::string WithoutLineBreaks(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != '\r' && c != '\n') out.push_back(c);
  return out;
}

}  // namespace

TIniFile::TIniFile(std::string fileName, TIniEncoding encoding)
    : fileName_(std::move(fileName)), encoding_(encoding), content_(Load(fileName_, encoding_)) {}

TIniFile::Content TIniFile::Load(const std::string& fileName, TIniEncoding encoding) {
  Content content;
  std::error_code ec;
  // A missing file, or one whose existence cannot be checked, loads as no lines with readable
  // still true, so UpdateFile can create it.
  if (!std::filesystem::exists(fileName, ec)) return content;
  std::ifstream in(fileName, std::ios::binary);
  std::ostringstream buf;
  if (in) buf << in.rdbuf();
  // An open or read failure marks the content unreadable, which makes UpdateFile throw instead of
  // overwriting the file.
  if (!in || in.bad()) {
    content.readable = false;
    return content;
  }
  std::string text = encoding == TIniEncoding::Ansi ? vexo::xml::AnsiToUtf8(buf.str()) : buf.str();
  std::size_t start = 0;
  bool first = true;
  // Splits on "\n" and drops one trailing "\r" per line: "a\r\nb" gives "a" and "b". A final line
  // end adds no empty line, because the loop stops once start reaches the text's end.
  while (start < text.size()) {
    auto end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    bool hadCr = !line.empty() && line.back() == '\r';
    if (hadCr) line.pop_back();
    // Only the first line that has an "\n" decides crlf; a one-line file without a line end keeps
    // LF.
    if (first && end != std::string::npos) content.crlf = hadCr;
    first = false;
    content.lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return content;
}

// A later header of the same section turns inSection on again, so a key is also found in a
// repeated block; the first match in file order wins.
const std::string* TIniFile::FindValueLine(const std::string& section, const std::string& ident) const {
  bool inSection = false;
  for (const auto& line : content_.lines) {
    std::string_view name, key, value;
    if (SectionHeader(line, &name)) {
      inSection = SameName(name, section);
    } else if (inSection && KeyLine(line, &key, &value) && SameName(key, ident)) {
      return &line;
    }
  }
  return nullptr;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) const {
  const std::string* line = FindValueLine(section, ident);
  std::string_view key, value;
  // The found line is split again to get the value, since FindValueLine returns the whole line.
  if (line == nullptr || !KeyLine(*line, &key, &value)) return defaultValue;
  return std::string(value);
}

int TIniFile::ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const {
  // Examples: "+12" gives 12, "-5" gives -5, "+" or "+-3" give the default, "12abc" gives the
  // default because from_chars stops before the end, and a value beyond int range gives the
  // default through result_out_of_range.
  std::string text = ReadString(section, ident, "");
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') {
    digits.remove_prefix(1);
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return defaultValue;
  }
  int value = 0;
  auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (err != std::errc() || end != digits.data() + digits.size()) return defaultValue;
  return value;
}

std::vector<std::string> TIniFile::ReadSections() const {
  std::vector<std::string> sections;
  for (const auto& line : content_.lines) {
    std::string_view name;
    if (!SectionHeader(line, &name)) continue;
    bool known = false;
    // Repeated headers, compared without regard to case, are listed once with the spelling of
    // their first occurrence.
    for (const auto& s : sections) known = known || SameName(s, name);
    if (!known) sections.emplace_back(name);
  }
  return sections;
}

// Replaces the first matching key line anywhere in the section; otherwise inserts after the last
// non-blank line of the section's first block; with no such section, appends the header and the
// line at the end. Example: lines "[A]", "x=1", "", "[B]" and a write of A/y=2 give "[A]", "x=1",
// "y=2", "", "[B]".
void TIniFile::Apply(Content& content, const Write& write) {
  std::string newLine = write.ident + "=" + write.value;
  auto& lines = content.lines;
  const std::size_t none = lines.size();
  bool inSection = false;
  bool inFirstBlock = false;
  std::size_t lastFilled = none;  // last non-blank line of the section's first block
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view name, key, value;
    if (SectionHeader(lines[i], &name)) {
      inSection = SameName(name, write.section);
      // Only the section's first header starts the first block, since lastFilled is already set
      // for a later one; later blocks are searched for the key but never receive an insertion.
      inFirstBlock = inSection && lastFilled == none;
      // Starting lastFilled at the header lets an empty section get the new key right after its
      // header.
      if (inFirstBlock) lastFilled = i;
      continue;
    }
    if (!inSection) continue;
    if (KeyLine(lines[i], &key, &value) && SameName(key, write.ident)) {
      lines[i] = newLine;
      return;
    }
    // Comment lines count as filled, so a new key goes after a comment that ends the block.
    if (inFirstBlock && !Trim(lines[i]).empty()) lastFilled = i;
  }
  if (lastFilled == none) {
    lines.push_back("[" + write.section + "]");
    lines.push_back(newLine);
    return;
  }
  // New keys go to the end of the section's first block, before the blank lines that part it from the next.
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastFilled) + 1, newLine);
}

std::string TIniFile::Serialize(const Content& content) {
  // Every line, the last one included, gets the line end, so a file that lacked a final line end
  // gains one on save.
  const char* eol = content.crlf ? "\r\n" : "\n";
  std::string text;
  for (const auto& line : content.lines) {
    text += line;
    text += eol;
  }
  return text;
}

void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  // The write is applied to the cached lines so reads see it at once, and queued so UpdateFile can
  // replay it on a fresh load.
  Write write{section, ident, WithoutLineBreaks(value)};
  Apply(content_, write);
  pending_.push_back(std::move(write));
}

void TIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WriteString(section, ident, std::to_string(value));
}

void TIniFile::UpdateFile() {
  Content fresh = Load(fileName_, encoding_);
  // Throwing here leaves pending_ as it was, so a later UpdateFile can still apply the same
  // writes.
  if (!fresh.readable) throw vexo::Exception("Cannot read file \"" + fileName_ + "\".");
  // Writes replay in the order they were made: two writes of one key leave the later value.
  for (const auto& write : pending_) Apply(fresh, write);
  const std::string text = Serialize(fresh);
  WriteFileAtomically(fileName_, encoding_ == TIniEncoding::Ansi ? vexo::xml::Utf8ToAnsi(text) : text);
  // The cache and the queue change only after the write returns; if writing throws, both stay as
  // they were.
  content_ = std::move(fresh);
  pending_.clear();
}

}  // namespace quelvar
