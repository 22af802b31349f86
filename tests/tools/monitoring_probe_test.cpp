// The probe's roots and info commands on monitoring and quality-monitoring files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "xml/codec.h"

namespace {

struct ProbeRun {
  int status;
  std::string out;  // as UTF-8
};

ProbeRun Probe(const std::string& args) {
  std::string command = std::string(QUELVAR_BUILD_DIR "/tools/tissprobe/tissprobe ") + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ProbeRun run{-1, ""};
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = vexo::xml::AnsiToUtf8(run.out);
  return run;
}

std::string Fixture(const std::string& name) {
  return std::string(QUELVAR_FIXTURES_DIR) + "/tiss/monitoramento/" + name;
}

TEST(MonitoringProbe, RootsEndWithTheMonitoringStandardOneRowPerVersion) {
  ProbeRun run = Probe("roots");
  EXPECT_EQ(run.status, 0);
  std::vector<std::string> lines;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 9u);
  const std::vector<std::string> last(lines.end() - 9, lines.end());
  EXPECT_EQ(last, (std::vector<std::string>{
                      "TArquivoTissV1_00_00\t1.00.00\tans\ttaMonitoramento",
                      "TArquivoTissV1_00_01\t1.00.01\tans\ttaMonitoramento",
                      "TArquivoTissV1_01_00\t1.01.00\tans\ttaMonitoramento",
                      "TArquivoTissV1_02_00\t1.02.00\tans\ttaMonitoramento",
                      "TArquivoTissV1_03_00\t1.03.00\tans\ttaMonitoramento",
                      "TArquivoTissV1_04_00\t1.04.00\tans\ttaMonitoramento",
                      "TArquivoTissV1_04_01\t1.04.01\tans\ttaMonitoramento",
                      "TArquivoTissV1_05_00\t1.05.00\tans\ttaMonitoramento",
                      "TArquivoTissV1_06_00\t1.06.00\tans\ttaMonitoramento",
                  }));
}

TEST(MonitoringProbe, InfoListsTheMonitoringGuidesOfAStandardFile) {
  ProbeRun run = Probe("info " + Fixture("guias_1_05_00.xml"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "1.05.00\ttaMonitoramento\ttmMonitoramento\tTArquivoTissV1_05_00\n"
            "monitoring-guide\tOP-1\t16:7\n"
            "monitoring-guide\tOP-2\t97:7\n");
}

}  // namespace
