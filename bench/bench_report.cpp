// The reports of large SP/SADT batches side by side with `tissprobe check` of the same file: wall time and
// peak memory of `form FILE --all --pdf` (every claim form of the batch), of `report guides FILE --pdf` and
// of `report guides FILE --xlsx` (the list of its guides), and their ratios to the check's.
//
// The batches are made as bench_check makes its own (TISS 4.01.00, 100 guides, valid, totals and hash
// right), with 46, 280 and 560 procedures a guide and no other expenses: about 5, 25 and 50 MB, and 10, 56
// and 112 claim-form pages a guide.
//
//   bench_report [--procedures N,N,...] [--runs N] [--probe PATH] [--keep]
//
// The figures that count are those of the largest batch: the claim forms at most 10 times the check's time
// and 1.5 times its peak memory, the list of guides at most 1.2 times its peak memory. Each command runs
// `runs` times in turn with the check, and the fastest run of each counts. Run it on a release build.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_run.h"
#include "lote_spsadt.h"

namespace fs = std::filesystem;

namespace {

using bench::Arg;
using bench::Outcome;

struct Command {
  const char* Name;
  std::vector<std::string> Args;  // after the probe; FILE and OUT stand for the batch and the output
  const char* Extension;           // of the output
  double TimeTarget;               // at most this many times the check's time; 0 = none
  double MemoryTarget;             // at most this many times the check's peak; 0 = none
};

// The probe and the command's arguments, FILE and OUT filled in.
std::vector<std::string> CommandLine(const std::string& probe, const Command& c, const std::string& file,
                                     const std::string& out) {
  std::vector<std::string> line{probe};
  for (const auto& a : c.Args) line.push_back(a == "FILE" ? file : a == "OUT" ? out + c.Extension : a);
  return line;
}

std::string Target(double target) {
  if (target <= 0) return {};
  char text[64];
  std::snprintf(text, sizeof text, " (target <= %.1fx)", target);
  return text;
}

std::vector<int> Counts(const std::string& list) {
  std::vector<int> counts;
  std::stringstream split(list);
  for (std::string n; std::getline(split, n, ',');) counts.push_back(std::max(1, std::atoi(n.c_str())));
  return counts;
}

Outcome Best(const Outcome& a, const Outcome& b) { return b.seconds < a.seconds ? b : a; }

}  // namespace

int main(int argc, char** argv) {
  const std::vector<int> procedures = Counts(Arg(argc, argv, "--procedures", "46,280,560"));
  const int runs = std::max(1, std::atoi(Arg(argc, argv, "--runs", "3").c_str()));
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const std::string probe =
      Arg(argc, argv, "--probe", (self.parent_path().parent_path() / "tools" / "tissprobe" / "tissprobe").string());
  const std::vector<std::string> codes = bench::TussCodes();
  if (codes.empty()) {
    std::fprintf(stderr, "no TUSS codes in %s/tuss/tabela22.csv\n", bench::kSharedDir.c_str());
    return 2;
  }
  const Command commands[] = {
      {"form --all --pdf", {"form", "FILE", "--all", "--pdf", "OUT"}, ".pdf", 10, 1.5},
      {"report guides --pdf", {"report", "guides", "FILE", "--pdf", "OUT"}, ".pdf", 0, 1.2},
      {"report guides --xlsx", {"report", "guides", "FILE", "--xlsx", "OUT"}, ".xlsx", 0, 1.2},
  };

  const fs::path dir = fs::temp_directory_path() / ("bench_report_" + std::to_string(getpid()));
  fs::create_directories(dir);
  bool met = true;
  for (size_t b = 0; b < procedures.size(); ++b) {
    const std::string text = bench::Batch(procedures[b], 0, codes);
    const std::string file = (dir / ("lote_spsadt_" + std::to_string(procedures[b]) + ".xml")).string();
    std::ofstream(file, std::ios::binary) << text;
    std::printf("batch: %s, %.1f MB, %d guides of %d procedures\n", file.c_str(),
                static_cast<double>(text.size()) / 1e6, bench::kGuides, procedures[b]);
    const std::string out = (dir / "out").string();
    Outcome check;
    check.seconds = 1e300;
    for (const Command& c : commands) {
      Outcome best;
      best.seconds = 1e300;
      for (int r = 0; r < runs; ++r) {
        // In turn with the check, so that both meet the machine in the same state.
        check = Best(check, bench::Run({probe, "check", file}, (dir / "check.out").string(), (dir / "check.err").string()));
        best = Best(best, bench::Run(CommandLine(probe, c, file, out), (dir / "cmd.out").string(),
                                     (dir / "cmd.err").string()));
      }
      const double time = best.seconds / check.seconds;
      const double memory = static_cast<double>(best.peakKb) / static_cast<double>(check.peakKb);
      const bool last = b + 1 == procedures.size();
      const bool ok = best.status == 0 && (c.TimeTarget == 0 || time <= c.TimeTarget) &&
                      (c.MemoryTarget == 0 || memory <= c.MemoryTarget);
      if (last) met = met && ok;
      std::printf("  %-21s %6.2f s %5ld MB (exit %d: %s) | check %5.2f s %4ld MB | time %.1fx%s, peak %.2fx%s%s\n",
                  c.Name, best.seconds, best.peakKb / 1024, best.status,
                  bench::LastLine((dir / "cmd.out").string()).c_str(), check.seconds, check.peakKb / 1024, time,
                  Target(c.TimeTarget).c_str(), memory, Target(c.MemoryTarget).c_str(),
                  last ? (ok ? " met" : " NOT MET") : "");
    }
  }
  std::printf("targets at the largest batch: %s\n", met ? "met" : "NOT MET");

  bench::RemoveUnlessKept(argc, argv, dir);
  return 0;
}
