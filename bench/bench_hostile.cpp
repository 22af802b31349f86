// `tissprobe check` of files of hostile sizes side by side with `xmllint --noout --huge --nonet --schema` on
// the same file: wall time and peak memory of each, their ratio, and the size of the listing against the
// size of the file. Each file is the SP/SADT batch of bench_check (TISS 4.01.00, 100 guides, valid against
// its schema, hash right) with one thing made huge:
//
//   number     the first guide's numeroGuiaPrestador of --mb MB (default 100) of digits, which every
//              finding about that guide names: check within 3x xmllint, its listing within 2x the file;
//   accented   the same of accented letters, which the parsers hand over in small pieces;
//   attribute  an attribute of half that size on the root element;
//   nesting    100,000 elements nested in the header;
//   attributes a start tag with 200,000 attributes, and one with 1,000,000 namespace declarations;
//   entities   a billion laughs: nine entity levels, each ten of the one below.
//
//   bench_hostile [--mb N] [--runs N] [--case NAME] [--probe PATH] [--xmllint PATH] [--keep]
//
// Run it on a release build: the figures of a sanitizer build say nothing about the program.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "lote_spsadt.h"
#include "bench_run.h"

namespace fs = std::filesystem;

namespace {

using bench::Arg;
using bench::Batch;
using bench::BestOf;
using bench::Flag;
using bench::kSharedDir;
using bench::TussCodes;

struct Case {
  const char* name;
  // The file's text from the valid batch and the size asked for, in bytes.
  std::function<std::string(const std::vector<std::string>& codes, size_t bytes)> make;
  // Whether this case has targets to meet; the others are measured only.
  bool targets;
};

std::string Repeated(const std::string& unit, size_t bytes) {
  std::string out;
  out.reserve(bytes + unit.size());
  while (out.size() < bytes) out += unit;
  out.resize(bytes - bytes % unit.size());
  return out;
}

std::string InsertAfter(std::string text, const std::string& anchor, const std::string& what) {
  const size_t at = text.find(anchor);
  if (at == std::string::npos) return text;
  return text.insert(at + anchor.size(), what);
}

std::string Nested(const std::string& name, int depth) {
  std::string out;
  out.reserve(static_cast<size_t>(depth) * (2 * name.size() + 5));
  for (int i = 0; i < depth; ++i) out += "<" + name + ">";
  for (int i = 0; i < depth; ++i) out += "</" + name + ">";
  return out;
}

std::string Attributes(const char* form, int count) {
  std::string out;
  char one[48];
  for (int i = 0; i < count; ++i) {
    std::snprintf(one, sizeof one, form, i);
    out += one;
  }
  return out;
}

const char* const kRoot = "<ans:mensagemTISS";

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"number", [](const auto& codes, size_t bytes) { return Batch(10, 10, codes, Repeated("1234567890", bytes)); }, true},
      {"accented",
       [](const auto& codes, size_t bytes) {
         // Windows-1252 bytes, as files are: "ção" over and over.
         return Batch(10, 10, codes, Repeated("\xE7\xE3o", bytes));
       },
       false},
      {"attribute",
       [](const auto& codes, size_t bytes) {
         return InsertAfter(Batch(10, 10, codes), kRoot, " a=\"" + Repeated("x", bytes / 2) + "\"");
       },
       false},
      {"nesting",
       [](const auto& codes, size_t) {
         return InsertAfter(Batch(10, 10, codes), "<ans:cabecalho>\n", Nested("ans:x", 100000));
       },
       false},
      {"attributes",
       [](const auto& codes, size_t) {
         return InsertAfter(InsertAfter(Batch(10, 10, codes), "<ans:cabecalho>\n",
                                        "<ans:x" + Attributes(" a%d=\"v\"", 200000) + "/>"),
                            "<ans:cabecalho>\n", "<ans:y" + Attributes(" xmlns:p%d=\"urn:x\"", 1000000) + "/>");
       },
       false},
      {"entities",
       [](const auto& codes, size_t) {
         std::string doctype = "<!DOCTYPE ans:mensagemTISS [\n <!ENTITY lol \"lol\">\n";
         for (int i = 1; i <= 9; ++i) {
           doctype += " <!ENTITY lol" + std::to_string(i) + " \"";
           for (int k = 0; k < 10; ++k) doctype += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
           doctype += "\">\n";
         }
         doctype += "]>\n";
         std::string text = Batch(10, 10, codes);
         text.insert(text.find(kRoot), doctype);
         const std::string anchor = "<ans:numeroLote>";
         return InsertAfter(text, anchor, "&lol9;");
       },
       false},
  };
  return cases;
}

}  // namespace

int main(int argc, char** argv) {
  const double mb = std::atof(Arg(argc, argv, "--mb", "100").c_str());
  const int runs = std::max(1, std::atoi(Arg(argc, argv, "--runs", "3").c_str()));
  const std::string only = Arg(argc, argv, "--case", "");
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const std::string probe =
      Arg(argc, argv, "--probe", (self.parent_path().parent_path() / "tools" / "tissprobe" / "tissprobe").string());
  const std::string xmllint = Arg(argc, argv, "--xmllint", "xmllint");
  const std::string schema = kSharedDir + "/tiss-schemas/tissV4_01_00.xsd";

  const std::vector<std::string> codes = TussCodes();
  if (codes.empty()) {
    std::fprintf(stderr, "no TUSS codes in %s/tuss/tabela22.csv\n", kSharedDir.c_str());
    return 2;
  }
  const fs::path dir = fs::temp_directory_path() / ("bench_hostile_" + std::to_string(getpid()));
  fs::create_directories(dir);

  bool all = true;
  for (const Case& c : Cases()) {
    if (!only.empty() && only != c.name) continue;
    const std::string file = (dir / (std::string(c.name) + ".xml")).string();
    {
      const std::string text = c.make(codes, static_cast<size_t>(mb * (1 << 20)));
      std::ofstream(file, std::ios::binary) << text;
    }
    const double fileMb = static_cast<double>(fs::file_size(file)) / (1 << 20);
    std::printf("== %s: %s, %.1f MB\n", c.name, file.c_str(), fileMb);
    const auto [lint, check] =
        BestOf(runs, {xmllint, "--noout", "--huge", "--nonet", "--schema", schema, file}, {probe, "check", file}, dir);
    const double ratio = check.seconds / lint.seconds;
    const double listing = static_cast<double>(fs::file_size(dir / "check.out")) / (1 << 20);
    std::printf("best of %d: xmllint %.2f s, peak %.0f MB; check %.2f s, peak %.0f MB, exit %d\n", runs, lint.seconds,
                lint.peakKb / 1024.0, check.seconds, check.peakKb / 1024.0, check.status);
    const bool sound = check.status == 0 || check.status == 1;
    if (c.targets) {
      const bool timeMet = ratio <= 3.0, listingMet = listing <= 2 * fileMb;
      std::printf("time ratio check/xmllint: %.2f (target <= 3) %s\n", ratio, timeMet ? "met" : "NOT MET");
      std::printf("listing %.2f MB, %.3fx the file (target <= 2) %s\n", listing, listing / fileMb,
                  listingMet ? "met" : "NOT MET");
      all = all && timeMet && listingMet;
    } else {
      std::printf("time ratio check/xmllint: %.2f; listing %.2f MB, %.3fx the file\n", ratio, listing, listing / fileMb);
    }
    if (!sound) std::printf("check did not end with findings (exit %d)\n", check.status);
    all = all && sound;
  }

  if (!Flag(argc, argv, "--keep")) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  } else {
    std::printf("kept: %s\n", dir.c_str());
  }
  return all ? 0 : 1;
}
