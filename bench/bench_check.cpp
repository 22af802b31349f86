// `tissprobe check` of a large SP/SADT batch side by side with `xmllint --noout --nonet --schema` on the same
// file: wall time and peak memory of each, and their ratios.
//
// The batch is generated (lote_spsadt.h): TISS 4.01.00, 100 guides of a few hundred procedures and as many other
// expenses each, valid, with every total and the hash right.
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

#include "bench_run.h"
#include "lote_spsadt.h"

namespace fs = std::filesystem;

namespace {

using bench::Arg;
using bench::BestOf;
using bench::kSharedDir;

}  // namespace

int main(int argc, char** argv) {
  const double targetMb = std::atof(Arg(argc, argv, "--mb", "50").c_str());
  const int runs = std::max(1, std::atoi(Arg(argc, argv, "--runs", "3").c_str()));
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const std::string probe =
      Arg(argc, argv, "--probe", (self.parent_path().parent_path() / "tools" / "tissprobe" / "tissprobe").string());
  const std::string xmllint = Arg(argc, argv, "--xmllint", "xmllint");
  const std::string schema = kSharedDir + "/tiss-schemas/tissV4_01_00.xsd";

  const fs::path dir = fs::temp_directory_path() / ("bench_check_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string file = bench::WriteBatchOfSize(targetMb, dir.string());
  if (file.empty()) {
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 2;
  }

  // check takes the program's schemas, extracted from the archive: the same files.
  const auto [bestLint, bestCheck] =
      BestOf(runs, {xmllint, "--noout", "--nonet", "--schema", schema, file}, {probe, "check", file}, dir);

  const double mb = static_cast<double>(fs::file_size(file)) / (1 << 20);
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

  bench::RemoveUnlessKept(argc, argv, dir);
  return 0;
}
