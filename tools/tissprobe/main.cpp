#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "probe.h"
#include "xml/codec.h"
#include "xml/exceptions.h"
#include "xml/utf16.h"

namespace tissprobe {
namespace {

struct Entry {
  std::string usage;
  Handler handler;
};

std::map<std::string, Entry>& Commands() {
  static std::map<std::string, Entry> commands;
  return commands;
}

}  // namespace

Registration::Registration(const std::string& name, const std::string& usage, Handler handler) {
  Commands()[name] = Entry{usage, std::move(handler)};
}

std::string ExceptionText(const vexo::Exception& e) {
  std::string text = e.ClassName() + ": " + e.Message();
  if (const auto* invalid = dynamic_cast<const vexo::xml::EInvalidXml*>(&e); invalid && !invalid->Reason().empty())
    text += " " + invalid->Reason() + " (line " + std::to_string(invalid->Line()) + ", column " +
            std::to_string(invalid->Column()) + ")";
  return text;
}

std::string ReadInput(const std::string& path) {
  try {
    return vexo::xml::ReadAnsiFile(path);
  } catch (const vexo::Exception& e) {
    throw UsageError(e.Message());
  }
}

namespace {

// errno of the first write to stdout that failed; 0 while none has.
int outputErrno = 0;

void NoteOutputError() {
  if (outputErrno == 0) outputErrno = errno != 0 ? errno : EIO;
}

}  // namespace

void WriteBytes(std::FILE* out, std::string_view bytes) {
  if (out == stdout && outputErrno != 0) return;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() && out == stdout) NoteOutputError();
}

void FlushOutput(std::FILE* out) {
  // The cause is known only now: a later flush finds the failure marked on the stream, not its errno.
  errno = 0;
  if (std::fflush(out) != 0 && out == stdout) NoteOutputError();
}

int FinishOutput(int code) {
  FlushOutput(stdout);
  errno = 0;
  if (std::ferror(stdout)) NoteOutputError();
  if (outputErrno == 0) return code;
  std::fprintf(stderr, "tissprobe: cannot write the output: %s\n", std::strerror(outputErrno));
  return 2;
}

void WriteOutput(const std::string& utf8) {
  // Converted a block at a time, so that a large text is not held twice. A block ends before a byte
  // that starts a character, so no character is split between two blocks.
  constexpr size_t kBlock = size_t{1} << 20;
  for (size_t at = 0; at < utf8.size();) {
    size_t end = std::min(utf8.size(), at + kBlock);
    while (end < utf8.size() && end > at && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    if (end == at) end = std::min(utf8.size(), at + kBlock);
    const std::string bytes = vexo::xml::Utf8ToAnsi(std::string_view(utf8).substr(at, end - at));
    WriteBytes(stdout, bytes);
    at = end;
  }
  FlushOutput(stdout);
}

void WriteReport(const std::string& utf8) {
  WriteBytes(stdout, utf8);
  FlushOutput(stdout);
}

namespace {

// Bytes a JSON string cannot hold as they are: controls, the quote, the backslash, and every byte of a
// multi-byte UTF-8 sequence (which must be checked before it is copied).
constexpr std::array<bool, 256> kJsonAttention = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[static_cast<size_t>(c)] = true;
  for (int c = 0x80; c < 0x100; ++c) table[static_cast<size_t>(c)] = true;
  table['"'] = true;
  table['\\'] = true;
  return table;
}();

}  // namespace

bool AppendJsonText(std::string& out, std::string_view utf8) {
  // The bytes the JSON library writes for a string (no ASCII escaping), without building a JSON value
  // per text: a listing writes hundreds of thousands of them.
  static const char kHex[] = "0123456789abcdef";
  const size_t start = out.size();
  out.reserve(start + utf8.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t size = utf8.size();
  size_t i = 0;
  while (i < size) {
    size_t run = i;
    while (run < size && !kJsonAttention[bytes[run]]) ++run;
    out.append(utf8.data() + i, run - i);
    i = run;
    if (i >= size) break;
    const unsigned char c = bytes[i];
    if (c >= 0x80) {
      // Two-byte sequences (the accented letters) are checked here; longer ones by the decoder.
      if (c >= 0xC2 && c <= 0xDF && i + 1 < size && (bytes[i + 1] & 0xC0) == 0x80) {
        out.append(utf8.data() + i, 2);
        i += 2;
        continue;
      }
      char32_t cp = 0;
      size_t next = i;
      if (!vexo::xml::DecodeUtf8(utf8, next, cp)) {
        out.resize(start);
        return false;
      }
      out.append(utf8.data() + i, next - i);
      i = next;
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0x0F];
    }
    ++i;
  }
  return true;
}

void AppendJson(std::string& out, std::string_view utf8) {
  out.reserve(out.size() + utf8.size() + 2);
  out += '"';
  if (!AppendJsonText(out, utf8)) {
    // A text that is not valid UTF-8 is left to the library, whose replacement of broken sequences is
    // what the listings always showed.
    out.pop_back();
    out += nlohmann::json(std::string(utf8)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return;
  }
  out += '"';
}

std::string Json(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size() + 2);
  AppendJson(out, utf8);
  return out;
}

bool ParsedArgs::Has(const std::string& name) const {
  for (const auto& [k, v] : options)
    if (k == name) return true;
  return false;
}

std::string ParsedArgs::Get(const std::string& name, const std::string& fallback) const {
  for (const auto& [k, v] : options)
    if (k == name) return v;
  return fallback;
}

ParsedArgs ParseArgs(const Args& args, const std::vector<std::string>& valueOptions,
                     const std::vector<std::string>& flags) {
  ParsedArgs parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--", 0) == 0) {
      bool known = false;
      for (const auto& o : valueOptions) {
        if (a == o) {
          if (i + 1 >= args.size()) throw UsageError("option " + a + " needs a value");
          parsed.options.emplace_back(a, args[++i]);
          known = true;
        }
      }
      for (const auto& f : flags) {
        if (a == f) {
          parsed.options.emplace_back(a, "");
          known = true;
        }
      }
      if (!known) throw UsageError("unknown option " + a);
    } else {
      parsed.positional.push_back(a);
    }
  }
  return parsed;
}

}  // namespace tissprobe

int main(int argc, char** argv) {
  using namespace tissprobe;
  // A write past the file-size limit (ulimit -f) then fails with its error, told like a full disk, instead of
  // ending the probe with a file half written beside the output.
  std::signal(SIGXFSZ, SIG_IGN);
  auto usage = [] {
    std::cerr << "usage: tissprobe COMMAND ...\n";
    for (const auto& [name, entry] : Commands()) std::cerr << "  " << entry.usage << "\n";
  };
  if (argc < 2) {
    usage();
    return 2;
  }
  auto it = Commands().find(argv[1]);
  if (it == Commands().end()) {
    std::cerr << "tissprobe: unknown command " << argv[1] << "\n";
    return 2;
  }
  Args args(argv + 2, argv + argc);
  try {
    return FinishOutput(it->second.handler(args));
  } catch (const UsageError& e) {
    std::cerr << "tissprobe: " << e.what() << "\n";
    return 2;
  } catch (const vexo::Exception& e) {
    std::cerr << "tissprobe: " << e.ClassName() << ": " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "tissprobe: " << e.what() << "\n";
    return 2;
  }
}
