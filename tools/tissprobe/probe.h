// The developer probe: each subcommand registers itself from its own cmd_*.cpp file.
#pragma once

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vexo {
class Exception;
}

namespace tissprobe {

// A usage or input error: the probe prints the message on stderr and exits with 2.
class UsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

using Args = std::vector<std::string>;
using Handler = std::function<int(const Args&)>;

struct Registration {
  Registration(const std::string& name, const std::string& usage, Handler handler);
};

// "Class: message" of an exception, and for a text that is not well formed also where and why: the
// reader's reason, then its line and column.
std::string ExceptionText(const vexo::Exception& e);

// Reads a file through the ANSI codec; a missing file is a UsageError.
std::string ReadInput(const std::string& path);
// Writes the bytes to `out` as they are. A write to stdout that fails (a full disk) is remembered, and
// FinishOutput then turns the command's exit status into 2.
void WriteBytes(std::FILE* out, std::string_view bytes);
// Flushes `out`; a flush of stdout that fails is remembered as a failed write is.
void FlushOutput(std::FILE* out);
// The exit status of a command that returns `code`, its output flushed: 2, with the reason on stderr,
// when a write to stdout failed.
int FinishOutput(int code);
// Writes file content (an XML text) to stdout through the ANSI codec, as a file would hold it
// (no final newline added).
void WriteOutput(const std::string& utf8);
// Writes a report (findings, trees, lists) to stdout as UTF-8, as terminals and JSON readers expect.
void WriteReport(const std::string& utf8);
// A text as a JSON string literal.
std::string Json(const std::string& utf8);
// The same appended to `out`.
void AppendJson(std::string& out, std::string_view utf8);
// What stands between the quotes of that literal, appended to `out`, for a text that is valid UTF-8;
// false, with nothing appended, for any other (which AppendJson leaves to the JSON library). Two valid
// texts give apart what they give joined.
bool AppendJsonText(std::string& out, std::string_view utf8);

// Splits "--name value" options (and "--flag" switches listed in `flags`) from positional args.
struct ParsedArgs {
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> options;
  bool Has(const std::string& name) const;
  std::string Get(const std::string& name, const std::string& fallback = "") const;
};
ParsedArgs ParseArgs(const Args& args, const std::vector<std::string>& valueOptions,
                     const std::vector<std::string>& flags);

}  // namespace tissprobe
