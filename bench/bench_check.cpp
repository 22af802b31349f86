// `tissprobe check` of a large SP/SADT batch side by side with `xmllint --noout --nonet --schema` on the same
// file: wall time and peak memory of each, and their ratios.
//
// The batch is generated: TISS 4.01.00, 100 guides (the most one batch may hold), each with a few hundred
// procedures and as many other expenses, valid against the 4.01.00 schema, with every total and the hash
// right and procedure codes taken from the TUSS table 22 the program's database is built from.
//
//   bench_check [--mb N] [--runs N] [--probe PATH] [--xmllint PATH] [--keep]
//
// Run it on a release build: the figures of a sanitizer build say nothing about the program.

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_batch.h"
#include "bench_run.h"

namespace fs = std::filesystem;

namespace {

using bench::Arg;
using bench::Batch;
using bench::BestOf;
using bench::Flag;
using bench::kGuides;
using bench::kSharedDir;
using bench::TussCodes;

}  // namespace

int main(int argc, char** argv) {
  const double targetMb = std::atof(Arg(argc, argv, "--mb", "50").c_str());
  const int runs = std::max(1, std::atoi(Arg(argc, argv, "--runs", "3").c_str()));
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
  // One guide tells the size of an item pair; the count then fills the batch to the size asked.
  const double oneGuide = static_cast<double>(Batch(100, codes).size()) / kGuides;
  const int items = std::clamp(static_cast<int>(targetMb * 1e6 / kGuides / oneGuide * 100), 1, 4999);
  const std::string text = Batch(items, codes);

  const fs::path dir = fs::temp_directory_path() / ("bench_check_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "lote_spsadt_4_01_00.xml").string();
  std::ofstream(file, std::ios::binary) << text;
  std::printf("batch: %s, %.1f MB, %d guides of %d procedures and %d other expenses\n", file.c_str(),
              static_cast<double>(text.size()) / 1e6, kGuides, items, items);

  // check takes the program's schemas, extracted from the archive: the same files.
  const auto [bestLint, bestCheck] =
      BestOf(runs, {xmllint, "--noout", "--nonet", "--schema", schema, file}, {probe, "check", file}, dir);

  const double mb = static_cast<double>(text.size()) / (1 << 20);
  const double ratio = bestCheck.seconds / bestLint.seconds;
  const double memory = static_cast<double>(bestCheck.peakKb) / static_cast<double>(bestLint.peakKb);
  std::printf("best of %d: xmllint %.2f s, peak %.0f MB; check %.2f s, peak %.0f MB\n", runs, bestLint.seconds,
              bestLint.peakKb / 1024.0, bestCheck.seconds, bestCheck.peakKb / 1024.0);
  // Unpinned the time ratio may reach 1.5; held to one core (taskset -c 0) it may reach 2.0.
  cpu_set_t cpus;
  const bool oneCore = sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) == 1;
  const double target = oneCore ? 2.0 : 1.5;
  std::printf("time ratio check/xmllint: %.2f (target <= %.1f%s) %s\n", ratio, target, oneCore ? " on one core" : "",
              ratio <= target ? "met" : "NOT MET");
  std::printf("peak memory check/xmllint: %.2f (target <= 1) %s; per MB of file: check %.1fx, xmllint %.1fx\n",
              memory, memory <= 1 ? "met" : "NOT MET", bestCheck.peakKb / 1024.0 / mb, bestLint.peakKb / 1024.0 / mb);

  if (!Flag(argc, argv, "--keep")) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  } else {
    std::printf("kept: %s\n", dir.c_str());
  }
  return 0;
}
