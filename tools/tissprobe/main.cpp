#include <cstdio>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "probe.h"
#include "xml/codec.h"
#include "xml/exceptions.h"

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

std::string ReadInput(const std::string& path) {
  try {
    return vexo::xml::ReadAnsiFile(path);
  } catch (const vexo::Exception& e) {
    throw UsageError(e.Message());
  }
}

void WriteOutput(const std::string& utf8) {
  std::string bytes = vexo::xml::Utf8ToAnsi(utf8);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

void WriteReport(const std::string& utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

std::string Json(const std::string& utf8) {
  return nlohmann::json(utf8).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
    return it->second.handler(args);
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
