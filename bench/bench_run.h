// What the benchmarks that time a program (against xmllint, or against a baseline build) share: running a
// program with its output sent to files, timed and with its peak memory, and reading the command line.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

struct Outcome {
  int status = -1;
  double seconds = 0;
  double cpuSeconds = 0;  // user and system
  long peakKb = 0;
};

// Runs argv (looked up in PATH) with standard output to `out` and standard error to `err`: its exit code
// (-1 when it did not exit), wall and processor seconds and peak resident memory. With a `timeout` above 0
// the program is killed after that many seconds (and did not exit).
inline Outcome Run(const std::vector<std::string>& argv, const std::string& out, const std::string& err,
                   double timeout = 0) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0 || e < 0) _exit(127);
    dup2(o, 1);
    dup2(e, 2);
    execvp(args[0], args.data());
    _exit(127);
  }
  Outcome outcome;
  if (pid < 0) return outcome;
  int status = 0;
  rusage usage{};
  if (timeout > 0) {
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
      if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > timeout) {
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &usage);
        break;
      }
      usleep(20000);
    }
  } else {
    wait4(pid, &status, 0, &usage);
  }
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.peakKb = usage.ru_maxrss;
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  outcome.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return outcome;
}

// The last line of a file that is not empty.
inline std::string LastLine(const std::string& path) {
  std::ifstream in(path);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last;
}

// The value after `name` on the command line, or the fallback.
inline std::string Arg(int argc, char** argv, const std::string& name, const std::string& fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (argv[i] == name) return argv[i + 1];
  return fallback;
}

inline bool Flag(int argc, char** argv, const std::string& name) {
  for (int i = 1; i < argc; ++i)
    if (argv[i] == name) return true;
  return false;
}

// Removes the folder of a bench's files, or, with --keep on the command line, says where it stays.
inline void RemoveUnlessKept(int argc, char** argv, const std::filesystem::path& dir) {
  if (Flag(argc, argv, "--keep")) {
    std::printf("kept: %s\n", dir.c_str());
    return;
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

struct BestRuns {
  Outcome lint;
  Outcome check;
};

// Runs xmllint and the probe's check in turn `runs` times with their output in `dir`, printing each run and
// then the last line each said; the fastest run of each.
inline BestRuns BestOf(int runs, const std::vector<std::string>& lintArgs, const std::vector<std::string>& checkArgs,
                       const std::filesystem::path& dir) {
  BestRuns best;
  best.lint.seconds = best.check.seconds = 1e300;
  for (int r = 0; r < runs; ++r) {
    const Outcome lint = Run(lintArgs, (dir / "xmllint.out").string(), (dir / "xmllint.err").string());
    const Outcome check = Run(checkArgs, (dir / "check.out").string(), (dir / "check.err").string());
    std::printf("run %d: xmllint %.2f s %ld MB (exit %d), check %.2f s %ld MB (exit %d)\n", r + 1, lint.seconds,
                lint.peakKb / 1024, lint.status, check.seconds, check.peakKb / 1024, check.status);
    if (lint.seconds < best.lint.seconds) best.lint = lint;
    if (check.seconds < best.check.seconds) best.check = check;
  }
  std::printf("xmllint says: %s\n", LastLine((dir / "xmllint.err").string()).c_str());
  std::printf("check says:   %s\n", LastLine((dir / "check.out").string()).c_str());
  return best;
}

}  // namespace bench
