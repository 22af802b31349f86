// Runs the developer probe as a program, as reviewers and scripts do.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace probe_test {

struct ProbeRun {
  int status = -1;
  // stdout as it came: reports are UTF-8; write, format and fix print file text in the ANSI code page.
  std::string out;

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream text(out);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
};

// `args` are passed through the shell as written; stderr is dropped.
inline ProbeRun RunProbe(const std::string& args) {
  std::string command = std::string(QUELVAR_BUILD_DIR "/tools/tissprobe/tissprobe ") + args + " 2>/dev/null";
  ProbeRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace probe_test
