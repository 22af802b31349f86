// Runs the developer probe as a program, as reviewers and scripts do.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace probe_test {

struct ProbeRun {
  int status = -1;
  // stdout as it came: reports are UTF-8; write, format and fix print file text in the ANSI code page.
  std::string out;
  // stderr: the reasons of refusals and failures.
  std::string err;

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream text(out);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
};

// `args` are passed through the shell as written, after `before` (shell commands that set the probe's
// surroundings, ending in "; exec " or empty).
inline ProbeRun RunProbe(const std::string& args, const std::string& before = "") {
  char errPath[] = "/tmp/tissprobe_err_XXXXXX";
  const int errFd = ::mkstemp(errPath);
  if (errFd >= 0) ::close(errFd);
  std::string command =
      before + std::string(QUELVAR_BUILD_DIR "/tools/tissprobe/tissprobe ") + args + " 2>" + errPath;
  ProbeRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe) {
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::ostringstream err;
  err << std::ifstream(errPath, std::ios::binary).rdbuf();
  run.err = err.str();
  ::unlink(errPath);
  return run;
}

// The same with the files the probe writes limited to `blocks` of 512 bytes (ulimit -f) and the signal
// of that limit ignored: a write past it fails as it does on a full disk.
inline ProbeRun RunProbeWithFileSizeLimit(const std::string& args, int blocks) {
  return RunProbe(args, "ulimit -f " + std::to_string(blocks) + "; trap '' XFSZ; exec ");
}

// The same limit as a user sets it with `ulimit -f`, its signal left as it was: a program that does not
// ignore that signal is ended by it at the first write past the limit.
inline ProbeRun RunProbeUnderFileSizeLimit(const std::string& args, int blocks) {
  return RunProbe(args, "ulimit -f " + std::to_string(blocks) + "; exec ");
}

#ifdef QUELVAR_FULL_DISK_LIB
// The same with the disk full under `folder` (an absolute path without links): every write the probe makes
// into a file there fails with ENOSPC. The sanitizers' runtime is told not to mind being loaded second.
inline ProbeRun RunProbeOnFullDisk(const std::string& args, const std::string& folder) {
  return RunProbe(args, "QUELVAR_FULL_DISK='" + folder + "' LD_PRELOAD='" QUELVAR_FULL_DISK_LIB
                        "' ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" exec ");
}
#endif

}  // namespace probe_test
