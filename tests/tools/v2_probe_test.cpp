// The probe's info on 2.0x files, run as a program on the fixtures of tests/fixtures/tiss/v2_*.
#include <gtest/gtest.h>

#include "probe_run.h"

#include <cstdio>
#include <string>

#include "xml/codec.h"

namespace {

probe_test::ProbeRun Probe(const std::string& args) { return probe_test::RunProbe(args); }

// Paths under the tiss fixtures folder; callers add the version folder.
std::string Fixture(const std::string& name) { return std::string(QUELVAR_FIXTURES_DIR) + "/tiss/" + name; }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // Each search resumes after the text just inserted, so a replacement that contains from is not
  // replaced again. For example, Replaced("aXa", "a", "ab") finds index 0 and gives "abXa", then
  // searches from 2, finds index 3 and gives "abXab", then searches from 5 and stops.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

TEST(V2Probe, RootsBeginWithTheFour2_0xRoots) {
  probe_test::ProbeRun run = Probe("roots");
  EXPECT_EQ(run.status, 0);
  // Only the text before the first 3.00.00 root is compared, so later roots do not affect this
  // test.
  EXPECT_EQ(run.out.substr(0, run.out.find("TArquivoTissV3_00_00")),
            "TArquivoTissV2_01_03\t2.01.03\tans\ttaMensagemTISS\n"
            "TArquivoTissV2_02_01\t2.02.01\tans\ttaMensagemTISS\n"
            "TArquivoTissV2_02_02\t2.02.02\tansTISS\ttaMensagemTISS\n"
            "TArquivoTissV2_02_03\t2.02.03\tansTISS\ttaMensagemTISS\n");
}

TEST(V2Probe, InfoPrintsEachFormsNumberAndTotal) {
  probe_test::ProbeRun run = Probe("info " + Fixture("v2_01_03/lote_cinco_tipos.xml"));
  EXPECT_EQ(run.status, 0);
  // In 2.01.03 the form numbers are plain digits and every position falls at column 11.
  EXPECT_EQ(run.out,
            "2.01.03\ttaMensagemTISS\ttmEnvioLoteGuias\tTArquivoTissV2_01_03\n"
            "guide\ttgConsulta\t1001\t0.00\t15:11\n"
            "guide\ttgSPSADT\t2002\t150.75\t20:11\n"
            "guide\ttgResumoInternacao\t3003\t1200.50\t28:11\n"
            "guide\ttgHonorarios\t4004\t300.00\t36:11\n"
            "guide\ttgOdonto\t5005\t80.00\t44:11\n");
}

TEST(V2Probe, InfoOfA2_02_02BatchIsTheSameUnderEitherPrefix) {
  const std::string tiss = vexo::xml::ReadAnsiFile(Fixture("v2_02_02/guia_sp_sadt.xml"));
  // Opening tags, closing tags and the namespace declaration all move from the ansTISS prefix to
  // ans. The assert then shows that nothing of the old prefix is left.
  std::string ans =
      Replaced(Replaced(Replaced(tiss, "<ansTISS:", "<ans:"), "</ansTISS:", "</ans:"), "xmlns:ansTISS=", "xmlns:ans=");
  ASSERT_EQ(ans.find("ansTISS"), std::string::npos);
  std::string path = ::testing::TempDir() + "guia_sp_sadt_ans.xml";
  vexo::xml::WriteAnsiFile(path, ans);
  probe_test::ProbeRun withTiss = Probe("info " + Fixture("v2_02_02/guia_sp_sadt.xml"));
  probe_test::ProbeRun withAns = Probe("info " + path);
  EXPECT_EQ(withTiss.status, 0);
  EXPECT_EQ(withTiss.out,
            "2.02.02\ttaMensagemTISS\ttmEnvioLoteGuias\tTArquivoTissV2_02_02\n"
            "guide\ttgSPSADT\t2002\t150.75\t20:11\n");
  EXPECT_EQ(withAns.status, withTiss.status);
  // Info must give the same result whichever of the two prefixes the 2.02.02 file uses.
  EXPECT_EQ(withAns.out, withTiss.out);
}

}  // namespace
