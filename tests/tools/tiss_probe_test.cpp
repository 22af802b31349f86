// The probe's roots, info and classes commands, run as a program on the 3.00.00 fixtures, and what the
// commands that change or print a lote say of a text that is not well formed.
#include <gtest/gtest.h>

#include "probe_run.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "xml/codec.h"

namespace {

probe_test::ProbeRun Probe(const std::string& args) { return probe_test::RunProbe(args); }

// Every fixture here is taken from the 3.00.00 folder.
std::string Fixture(const std::string& name) { return std::string(QUELVAR_FIXTURES_DIR) + "/tiss/v3_00_00/" + name; }

// A copy of a fixture whose header carries another version text.
std::string Relabelled(const std::string& name, const std::string& versao) {
  // Relabelled reads the fixture through the code-page reader, swaps the version in the first
  // matching version element and writes the result back in the code page. The fixture must hold
  // that element: if find returns npos, std::string::replace throws std::out_of_range.
  std::string text = vexo::xml::ReadAnsiFile(Fixture(name));
  const std::string from = "<ans:versaoPadrao>3.00.00<";
  // The match includes the '<' after the value, so only a whole 3.00.00 value is replaced.
  text.replace(text.find(from), from.size(), "<ans:versaoPadrao>" + versao + "<");
  // The version leads the file name, so relabelling one fixture to different versions gives
  // separate files that do not overwrite each other.
  std::string path = ::testing::TempDir() + versao + "_" + name;
  vexo::xml::WriteAnsiFile(path, text);
  return path;
}

// Each line holds, tab-separated, the root class, its version, its namespace prefix and a comma
// list of message kinds. The output is compared whole, so a root that is added, removed or moved
// fails the test. The 1.0x roots come after 4.03.00, and only 2.02.02 and 2.02.03 use the ansTISS
// prefix.
TEST(TissProbe, RootsListsTheVersionRootsInTheFactorysOrder) {
  probe_test::ProbeRun run = Probe("roots");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "TArquivoTissV2_01_03\t2.01.03\tans\ttaMensagemTISS\n"
            "TArquivoTissV2_02_01\t2.02.01\tans\ttaMensagemTISS\n"
            "TArquivoTissV2_02_02\t2.02.02\tansTISS\ttaMensagemTISS\n"
            "TArquivoTissV2_02_03\t2.02.03\tansTISS\ttaMensagemTISS\n"
            "TArquivoTissV3_00_00\t3.00.00\tans\ttaMensagemTISS\n"
            "TArquivoTissV3_00_01\t3.00.01\tans\ttaMensagemTISS\n"
            "TArquivoTissV3_01_00\t3.01.00\tans\ttaMensagemTISS,taMonitoramento\n"
            "TArquivoTissV3_02_00\t3.02.00\tans\ttaMensagemTISS,taMonitoramento\n"
            "TArquivoTissV3_02_01\t3.02.01\tans\ttaMensagemTISS,taMonitoramento\n"
            "TArquivoTissV3_02_02\t3.02.02\tans\ttaMensagemTISS,taMonitoramento\n"
            "TArquivoTissV3_03_00\t3.03.00\tans\ttaMensagemTISS,taMonitoramento,taMonitoramentoQualidade\n"
            "TArquivoTissV3_03_01\t3.03.01\tans\ttaMensagemTISS,taMonitoramento,taMonitoramentoQualidade\n"
            "TArquivoTissV3_03_02\t3.03.02\tans\ttaMensagemTISS,taMonitoramento,taMonitoramentoQualidade\n"
            "TArquivoTissV3_03_03\t3.03.03\tans\ttaMensagemTISS,taMonitoramento,taMonitoramentoQualidade\n"
            "TArquivoTissV3_04_00\t3.04.00\tans\ttaMensagemTISS\n"
            "TArquivoTissV3_04_01\t3.04.01\tans\ttaMensagemTISS\n"
            "TArquivoTissV3_05_00\t3.05.00\tans\ttaMensagemTISS\n"
            "TArquivoTissV4_00_00\t4.00.00\tans\ttaMensagemTISS\n"
            "TArquivoTissV4_00_01\t4.00.01\tans\ttaMensagemTISS\n"
            "TArquivoTissV4_01_00\t4.01.00\tans\ttaMensagemTISS\n"
            "TArquivoTissV4_02_00\t4.02.00\tans\ttaMensagemTISS\n"
            "TArquivoTissV4_03_00\t4.03.00\tans\ttaMensagemTISS\n"
            "TArquivoTissV1_00_00\t1.00.00\tans\ttaMonitoramento\n"
            "TArquivoTissV1_00_01\t1.00.01\tans\ttaMonitoramento\n"
            "TArquivoTissV1_01_00\t1.01.00\tans\ttaMonitoramento\n"
            "TArquivoTissV1_02_00\t1.02.00\tans\ttaMonitoramento\n"
            "TArquivoTissV1_03_00\t1.03.00\tans\ttaMonitoramento\n"
            "TArquivoTissV1_04_00\t1.04.00\tans\ttaMonitoramento\n"
            "TArquivoTissV1_04_01\t1.04.01\tans\ttaMonitoramento\n"
            "TArquivoTissV1_05_00\t1.05.00\tans\ttaMonitoramento\n"
            "TArquivoTissV1_06_00\t1.06.00\tans\ttaMonitoramento\n");
}

// The first line of info gives the version, message kind, transaction kind and root class. Each
// form then gets a line with "guide", its kind, number, total and line:column, in the order
// consulta, SP-SADT, resumo de internação, honorários, odonto.
TEST(TissProbe, InfoListsTheFormsOfABatchInKindOrder) {
  probe_test::ProbeRun run = Probe("info " + Fixture("lote_cinco_tipos.xml"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "3.00.00\ttaMensagemTISS\ttmEnvioLoteGuias\tTArquivoTissV3_00_00\n"
            "guide\ttgConsulta\tC-1\t100.00\t22:9\n"
            "guide\ttgSPSADT\tS-2\t20.20\t32:9\n"
            "guide\ttgResumoInternacao\tR-3\t300.03\t28:9\n"
            "guide\ttgHonorarios\tH-4\t4000.40\t18:9\n"
            "guide\ttgOdonto\tO-5\t5.05\t14:9\n");
}

// The root follows the version text in the file's header: the same 3.00.00 content, relabelled to
// 3.00.01, names TArquivoTissV3_00_01.
TEST(TissProbe, InfoNamesTheRootOfTheFilesVersion) {
  probe_test::ProbeRun run = Probe("info " + Relabelled("guia_sp_sadt.xml", "3.00.01"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "3.00.01\ttaMensagemTISS\ttmEnvioLoteGuias\tTArquivoTissV3_00_01\n"
            "guide\ttgSPSADT\tS-1\t1234.50\t18:9\n");
}

TEST(TissProbe, InfoOfAFileTheFactoryRefusesIsTheExceptionAndExitOne) {
  const std::string tmp = ::testing::TempDir();
  // Writes the text as it stands, with no code-page conversion, into the test's temporary folder.
  auto write = [&](const std::string& name, const std::string& text) {
    std::string path = tmp + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  };
  // Each refused file prints the exception's class name, a colon and its message on stdout, and
  // exits 1. The cases are an unsupported version, text that is not well formed, an unknown root,
  // a header without a version, and a 3.00.01 monitoring transaction with no implementation.
  struct Case {
    std::string path, expected;
  } cases[] = {
      {Relabelled("lote_cinco_tipos.xml", "3.00.02"),
       "ETissVersionNotSupported: Versão 3.00.02 do TISS não suportada.\n"},
      {write("probe_not_well_formed.xml", "<ans:mensagemTISS>"), "EInvalidXml: Invalid Xml.\n"},
      {write("probe_other_root.xml", "<outra/>"),
       "EInvalidTissFile: O elemento raíz <outra> não é reconhecido como sendo de um tipo de arquivo TISS válido.\n"},
      {write("probe_no_version.xml", "<mensagemTISS><cabecalho/></mensagemTISS>"),
       "ETissVersionNotFound: Versão do TISS não encontrada no arquivo XML.\n"},
      {write("probe_monitoring.xml",
             "<mensagemEnvioANS><cabecalho><identificacaoTransacao><tipoTransacao>MONITORAMENTO</tipoTransacao>"
             "</identificacaoTransacao><versaoPadrao>3.00.01</versaoPadrao></cabecalho></mensagemEnvioANS>"),
       "ETissMessageNotImplemented: Tipo de arquivo TISS não implementado na versão 3.00.01 do TISS.\n"},
  };
  for (const Case& c : cases) {
    probe_test::ProbeRun run = Probe("info " + c.path);
    EXPECT_EQ(run.status, 1) << c.path;
    EXPECT_EQ(run.out, c.expected) << c.path;
  }
}

// Not "Invalid Xml." alone: the reader's reason, line and column, as the well-formedness check gives them.
TEST(TissProbe, CommandsOnATextThatIsNotWellFormedSayWhereAndWhy) {
  const std::string text = vexo::xml::ReadAnsiFile(Fixture("guia_sp_sadt.xml"));
  const std::string afterRoot = ::testing::TempDir() + "probe_after_root.xml";
  // Appending CR LF and a second root after the document's end gives text that the reader rejects
  // as extra content.
  vexo::xml::WriteAnsiFile(afterRoot, text + "\r\n<extra/>");
  const int lastLine = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 2;
  // Convert exits 2 on this input, while delete-guides and form exit 1. All three leave stdout
  // empty and put the reason on stderr.
  struct Case {
    std::string command;
    int status;
  } cases[] = {
      {"delete-guides " + afterRoot + " S-1", 1},
      {"convert " + afterRoot + " 3.00.01", 2},
      {"form " + afterRoot + " --all --pdf " + ::testing::TempDir() + "probe_after_root.pdf", 1},
  };
  for (const Case& c : cases) {
    probe_test::ProbeRun run = Probe(c.command);
    EXPECT_EQ(run.status, c.status) << c.command;
    EXPECT_EQ(run.out, "") << c.command;
    // The message is checked only up to the word "column", so the column value is not fixed by
    // this test.
    EXPECT_NE(run.err.find("EInvalidXml: Invalid Xml. Extra content at the end of the document (line " +
                           std::to_string(lastLine) + ", column "),
              std::string::npos)
        << c.command << ": " << run.err;
  }
}

// For a 3.00.01 file, the listing binds the root, the header, prestadorParaOperadora and epilogo
// to 3.00.01 classes, and every other element to 3.00.00 classes. The full output is compared in
// document order.
TEST(TissProbe, ClassesShowsTheHeaderOf3_00_01AndWhatItHoldsBoundBy3_00_00) {
  probe_test::ProbeRun run = Probe("classes " + Relabelled("guia_consulta.xml", "3.00.01"));
  EXPECT_EQ(run.status, 0);
  // Path of the first guiaConsulta. Repeated elements carry a 1-based index in brackets.
  const std::string lote = "mensagemTISS/prestadorParaOperadora/loteGuias/guiasTISS/guiaConsulta[1]";
  EXPECT_EQ(run.out,
            "mensagemTISS\tv3_00_01.TMensagemTiss\n"
            "mensagemTISS/cabecalho\tv3_00_01.TCabecalhoMensagemTiss\n"
            "mensagemTISS/cabecalho/identificacaoTransacao\tv3_00_00.TIdentificacaoTransacao\n"
            "mensagemTISS/cabecalho/origem\tv3_00_00.TIdentificacaoPrestadorOuOperadora\n"
            "mensagemTISS/cabecalho/origem/identificacaoPrestador\tv3_00_00.TIdentificacaoPrestador\n"
            "mensagemTISS/cabecalho/destino\tv3_00_00.TIdentificacaoPrestadorOuOperadora\n"
            "mensagemTISS/prestadorParaOperadora\tv3_00_01.TPrestadorParaOperadora\n"
            "mensagemTISS/prestadorParaOperadora/loteGuias\tv3_00_00.TLoteGuias\n"
            "mensagemTISS/prestadorParaOperadora/loteGuias/guiasTISS\tv3_00_00.TGuiasTiss\n" +
                lote + "\tv3_00_00.TGuiaConsulta\n" + lote + "/cabecalhoConsulta\tv3_00_00.TGuiaCabecalho\n" + lote +
                "/dadosBeneficiario\tv3_00_00.TDadosBeneficiario\n" + lote +
                "/contratadoExecutante\tv3_00_00.TContratadoExecutanteConsulta\n" + lote +
                "/profissionalExecutante\tv3_00_00.TProfissionalDados\n" + lote +
                "/dadosAtendimento\tv3_00_00.TDadosAtendimentoConsulta\n" + lote +
                "/dadosAtendimento/procedimento\tv3_00_00.TProcedimentoConsulta\n"
                "mensagemTISS/epilogo\tv3_00_01.TEpilogo\n");
}

TEST(TissProbe, ClassesIndexesRepeatedElementsAndReachesItemsAndTeams) {
  probe_test::ProbeRun run = Probe("classes " + Fixture("guia_resumo_internacao.xml"));
  EXPECT_EQ(run.status, 0);
  // Only the listed lines are looked for, so other lines of the listing can change without failing
  // this test.
  const std::string procedimento = "guiaResumoInternacao[1]/procedimentosExecutados/procedimentoExecutado[1]";
  for (const std::string& line : {
           procedimento + "\tv3_00_00.TProcedimentoInternacao\n",
           procedimento + "/identEquipe[2]\tv3_00_00.TIdentificacaoEquipe\n",
           procedimento + "/identEquipe[2]/identificacaoEquipe\tv3_00_00.TEquipe\n",
           procedimento + "/identEquipe[2]/identificacaoEquipe/codProfissional\tv3_00_00.TEquipeProfissionalCodigo\n",
           std::string("guiaResumoInternacao[1]/dadosInternacao/declaracoes[1]\tv3_00_00.TDeclaracao\n"),
           std::string("guiaResumoInternacao[1]/outrasDespesas/despesa[1]/servicosExecutados\t"
                       "v3_00_00.TDespesaExecutada\n"),
       })
    EXPECT_NE(run.out.find(line), std::string::npos) << line;
  // dentes[2] shows that the index counts past the first repeated element in a second form kind.
  probe_test::ProbeRun odonto = Probe("classes " + Fixture("guia_odonto.xml"));
  EXPECT_NE(odonto.out.find("odontoInicial/ct_situacaoInicial/situacaoClinica/dentes[2]\t"
                            "v3_00_00.TSituacaoClinicaDente\n"),
            std::string::npos);
  // Adapters stand for no element and are not listed.
  EXPECT_EQ(odonto.out.find("TGuiaCabecalhoOdonto"), std::string::npos);
  EXPECT_EQ(odonto.out.find("TDadosAutorizacaoOdonto"), std::string::npos);
}

}  // namespace
