// `tissprobe convert` of large SP/SADT batches side by side with `xmllint --format` of the same file: the
// whole chain 3.02.00 -> 4.03.00 (twelve steps) and the one step 3.02.00 -> 3.02.01, with wall time and peak
// memory of each, their ratios to xmllint and the peak memory per byte of the file.
//
// The batches are made from the conversion fixture lote_sp_sadt_3_02_00.xml: its first guide, with its first
// procedure repeated to fill the size asked, copied 100 times (195 procedures a guide make about 25 MB).
//
//   bench_convert [--mb 5,25,50] [--runs N] [--probe PATH] [--xmllint PATH] [--keep]
//
// Run it on a release build: the figures of a sanitizer build say nothing about the program.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_run.h"

namespace fs = std::filesystem;

namespace {

const std::string kFixturesDir = QUELVAR_FIXTURES_DIR;
const int kGuides = 100;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The piece of `text` from the start of the line holding `open` (from `from` on) to the end of the line
// holding the matching `close`; its bounds go to begin/end. Elements of that name do not nest here.
bool Block(const std::string& text, const std::string& open, const std::string& close, size_t from, size_t& begin,
           size_t& end) {
  const size_t at = text.find(open, from);
  if (at == std::string::npos) return false;
  const size_t stop = text.find(close, at);
  if (stop == std::string::npos) return false;
  begin = text.rfind('\n', at) + 1;
  end = text.find('\n', stop);
  end = end == std::string::npos ? text.size() : end + 1;
  return true;
}

struct Parts {
  std::string head;       // up to the guides' list
  std::string guideHead;  // the first guide up to its procedures
  std::string procedure;  // its first procedure
  std::string guideTail;  // the first guide after its procedures
  std::string tail;       // after the guides' list
};

// The fixture cut where the batch repeats it; false when it does not hold what the bench needs.
bool Cut(const std::string& fixture, Parts& parts) {
  size_t guideBegin, guideEnd, listBegin, listEnd, procBegin, procEnd;
  if (!Block(fixture, "<ans:guiaSP-SADT>", "</ans:guiaSP-SADT>", 0, guideBegin, guideEnd)) return false;
  if (!Block(fixture, "<ans:procedimentosExecutados>", "</ans:procedimentosExecutados>", guideBegin, listBegin,
             listEnd) ||
      listEnd > guideEnd)
    return false;
  if (!Block(fixture, "<ans:procedimentoExecutado>", "</ans:procedimentoExecutado>", listBegin, procBegin, procEnd))
    return false;
  const size_t lastGuide = fixture.rfind("</ans:guiaSP-SADT>");
  const size_t afterGuides = fixture.find('\n', lastGuide) + 1;
  const size_t listOpenEnd = fixture.find('\n', listBegin) + 1;
  const size_t listCloseBegin = fixture.rfind('\n', fixture.rfind("</ans:procedimentosExecutados>", listEnd)) + 1;
  parts.head = fixture.substr(0, guideBegin);
  parts.guideHead = fixture.substr(guideBegin, listOpenEnd - guideBegin);
  parts.procedure = fixture.substr(procBegin, procEnd - procBegin);
  parts.guideTail = fixture.substr(listCloseBegin, guideEnd - listCloseBegin);
  parts.tail = fixture.substr(afterGuides);
  return true;
}

std::string Batch(const Parts& parts, int procedures) {
  std::string guide = parts.guideHead;
  for (int i = 0; i < procedures; ++i) guide += parts.procedure;
  guide += parts.guideTail;
  std::string text = parts.head;
  text.reserve(text.size() + guide.size() * kGuides + parts.tail.size());
  for (int g = 0; g < kGuides; ++g) text += guide;
  text += parts.tail;
  return text;
}

std::vector<double> Sizes(const std::string& list) {
  std::vector<double> sizes;
  std::stringstream split(list);
  for (std::string item; std::getline(split, item, ',');)
    if (double mb = std::atof(item.c_str()); mb > 0) sizes.push_back(mb);
  return sizes;
}

struct Best {
  bench::Outcome lint, chain, step;
};

void Keep(bench::Outcome& best, const bench::Outcome& run) {
  if (best.status == -1 || run.seconds < best.seconds) best = run;
}

std::string Verdict(bool met) { return met ? "met" : "NOT MET"; }

}  // namespace

int main(int argc, char** argv) {
  using bench::Arg;
  const std::vector<double> sizes = Sizes(Arg(argc, argv, "--mb", "5,25,50"));
  const int runs = std::max(1, std::atoi(Arg(argc, argv, "--runs", "3").c_str()));
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const std::string probe =
      Arg(argc, argv, "--probe", (self.parent_path().parent_path() / "tools" / "tissprobe" / "tissprobe").string());
  const std::string xmllint = Arg(argc, argv, "--xmllint", "xmllint");

  Parts parts;
  const std::string fixturePath = kFixturesDir + "/conversion/lote_sp_sadt_3_02_00.xml";
  if (!Cut(ReadFile(fixturePath), parts)) {
    std::fprintf(stderr, "%s does not hold an SP/SADT guide with procedures\n", fixturePath.c_str());
    return 2;
  }
  const fs::path dir = fs::temp_directory_path() / ("bench_convert_" + std::to_string(getpid()));
  fs::create_directories(dir);

  bool allMet = true;
  for (const double mb : sizes) {
    const double fixed = static_cast<double>(Batch(parts, 0).size());
    const double perProcedure = static_cast<double>(parts.procedure.size()) * kGuides;
    const int procedures = std::max(1, static_cast<int>((mb * 1e6 - fixed) / perProcedure + 0.5));
    const std::string text = Batch(parts, procedures);
    const std::string file = (dir / ("lote_sp_sadt_3_02_00_" + std::to_string(static_cast<int>(mb)) + "mb.xml")).string();
    std::ofstream(file, std::ios::binary) << text;
    const double fileMb = static_cast<double>(text.size()) / (1 << 20);
    std::printf("\nbatch: %s, %.1f MB, %d guides of %d procedures\n", file.c_str(), static_cast<double>(text.size()) / 1e6,
                kGuides, procedures);

    Best best;
    const std::string err = (dir / "err").string();
    for (int r = 0; r < runs; ++r) {
      const bench::Outcome lint = bench::Run({xmllint, "--format", file}, (dir / "xmllint.out").string(), err);
      const bench::Outcome chain = bench::Run({probe, "convert", file, "4.03.00"}, (dir / "chain.out").string(), err);
      const bench::Outcome step = bench::Run({probe, "convert", file, "3.02.01"}, (dir / "step.out").string(), err);
      std::printf("run %d: xmllint --format %.2f s %ld MB (exit %d); chain to 4.03.00 %.2f s %ld MB (exit %d); "
                  "step to 3.02.01 %.2f s %ld MB (exit %d)\n",
                  r + 1, lint.seconds, lint.peakKb / 1024, lint.status, chain.seconds, chain.peakKb / 1024,
                  chain.status, step.seconds, step.peakKb / 1024, step.status);
      Keep(best.lint, lint);
      Keep(best.chain, chain);
      Keep(best.step, step);
    }
    const double chainRatio = best.chain.seconds / best.lint.seconds;
    const double stepRatio = best.step.seconds / best.lint.seconds;
    const double chainMemory = best.chain.peakKb / 1024.0 / fileMb;
    const double stepMemory = best.step.peakKb / 1024.0 / fileMb;
    const bool ok = best.chain.status == 0 && best.step.status == 0 && chainRatio <= 4 && stepRatio <= 1.5 &&
                    chainMemory <= 6 && stepMemory <= 6;
    allMet = allMet && ok;
    std::printf("best of %d: xmllint --format %.2f s, peak %.0f MB; chain %.2f s, peak %.0f MB; step %.2f s, "
                "peak %.0f MB\n",
                runs, best.lint.seconds, best.lint.peakKb / 1024.0, best.chain.seconds, best.chain.peakKb / 1024.0,
                best.step.seconds, best.step.peakKb / 1024.0);
    std::printf("time ratio to xmllint: chain %.2f (target <= 4) %s, step %.2f (target <= 1.5) %s\n", chainRatio,
                Verdict(chainRatio <= 4).c_str(), stepRatio, Verdict(stepRatio <= 1.5).c_str());
    std::printf("peak memory per MB of file: chain %.1fx, step %.1fx (target <= 6) %s; xmllint %.1fx\n",
                chainMemory, stepMemory, Verdict(chainMemory <= 6 && stepMemory <= 6).c_str(),
                best.lint.peakKb / 1024.0 / fileMb);
  }
  if (!bench::Flag(argc, argv, "--keep")) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  } else {
    std::printf("kept: %s\n", dir.c_str());
  }
  return allMet ? 0 : 1;
}
