// `tissprobe form --all` of SP/SADT batches whose guide number or requesting professional's name is
// megabytes long (a file that no schema allows, but that users open): the claim form must come out in
// seconds, showing what its box holds. Prints the wall time and peak memory of each run and the target.
//
// The batches are generated: TISS 4.01.00, one SP/SADT guide, with
//   - a guide number of 1 MB of digits (target: under 5 s),
//   - a guide number of 10 MB of digits (target: under 30 s),
//   - a name of 10 MB of words (target: under 30 s).
//
//   bench_form [--runs N] [--probe PATH] [--baseline PATH] [--timeout SECONDS] [--keep]
//
// With --baseline each run of the probe is paired with a run of that other build's probe on the same file;
// --timeout (default 600) stops a run that takes longer. Run it on a release build.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_run.h"

namespace fs = std::filesystem;

namespace {

const char* kLote = R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<ans:mensagemTISS xmlns:ans="http://www.ans.gov.br/padroes/tiss/schemas">
  <ans:cabecalho>
    <ans:identificacaoTransacao>
      <ans:tipoTransacao>ENVIO_LOTE_GUIAS</ans:tipoTransacao>
      <ans:sequencialTransacao>402</ans:sequencialTransacao>
      <ans:dataRegistroTransacao>2023-05-02</ans:dataRegistroTransacao>
      <ans:horaRegistroTransacao>09:30:00</ans:horaRegistroTransacao>
    </ans:identificacaoTransacao>
    <ans:origem><ans:identificacaoPrestador><ans:codigoPrestadorNaOperadora>PR-77</ans:codigoPrestadorNaOperadora></ans:identificacaoPrestador></ans:origem>
    <ans:destino><ans:registroANS>123456</ans:registroANS></ans:destino>
    <ans:Padrao>4.01.00</ans:Padrao>
  </ans:cabecalho>
  <ans:prestadorParaOperadora>
    <ans:loteGuias>
      <ans:numeroLote>402</ans:numeroLote>
      <ans:guiasTISS>
        <ans:guiaSP-SADT>
          <ans:cabecalhoGuia><ans:registroANS>123456</ans:registroANS><ans:numeroGuiaPrestador>@NUMERO@</ans:numeroGuiaPrestador></ans:cabecalhoGuia>
          <ans:dadosBeneficiario><ans:numeroCarteira>0402</ans:numeroCarteira><ans:atendimentoRN>S</ans:atendimentoRN></ans:dadosBeneficiario>
          <ans:dadosSolicitante>
            <ans:contratadoSolicitante><ans:cpfContratado>11144477735</ans:cpfContratado></ans:contratadoSolicitante>
            <ans:nomeContratadoSolicitante>Clinica Sol</ans:nomeContratadoSolicitante>
            <ans:profissionalSolicitante><ans:nomeProfissional>@NOME@</ans:nomeProfissional><ans:conselhoProfissional>06</ans:conselhoProfissional><ans:numeroConselhoProfissional>54321</ans:numeroConselhoProfissional><ans:UF>33</ans:UF><ans:CBOS>225125</ans:CBOS></ans:profissionalSolicitante>
          </ans:dadosSolicitante>
          <ans:dadosSolicitacao><ans:dataSolicitacao>2023-04-19</ans:dataSolicitacao><ans:caraterAtendimento>1</ans:caraterAtendimento></ans:dadosSolicitacao>
          <ans:dadosExecutante><ans:contratadoExecutante><ans:codigoPrestadorNaOperadora>EX-402</ans:codigoPrestadorNaOperadora></ans:contratadoExecutante><ans:CNES>7654321</ans:CNES></ans:dadosExecutante>
          <ans:dadosAtendimento><ans:tipoAtendimento>04</ans:tipoAtendimento><ans:indicacaoAcidente>0</ans:indicacaoAcidente><ans:regimeAtendimento>02</ans:regimeAtendimento></ans:dadosAtendimento>
          <ans:procedimentosExecutados>
            <ans:procedimentoExecutado>
              <ans:sequencialItem>1</ans:sequencialItem><ans:dataExecucao>2023-04-21</ans:dataExecucao>
              <ans:procedimento><ans:codigoTabela>22</ans:codigoTabela><ans:codigoProcedimento>40301010</ans:codigoProcedimento><ans:descricaoProcedimento>Exame</ans:descricaoProcedimento></ans:procedimento>
              <ans:quantidadeExecutada>2</ans:quantidadeExecutada><ans:valorUnitario>100.00</ans:valorUnitario><ans:valorTotal>200.00</ans:valorTotal>
            </ans:procedimentoExecutado>
          </ans:procedimentosExecutados>
          <ans:valorTotal><ans:valorProcedimentos>200.00</ans:valorProcedimentos><ans:valorTotalGeral>200.00</ans:valorTotalGeral></ans:valorTotal>
        </ans:guiaSP-SADT>
      </ans:guiasTISS>
    </ans:loteGuias>
  </ans:prestadorParaOperadora>
  <ans:epilogo><ans:hash>1a1b2c3d4e5f60718293a4b5c6d7e8f9</ans:hash></ans:epilogo>
</ans:mensagemTISS>
)";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

std::string Words(size_t bytes) {
  static const char* words[] = {"Maria", "Aparecida", "da", "Silva", "Santos", "Oliveira"};
  std::string s;
  for (size_t i = 0; s.size() < bytes; ++i) s += std::string(s.empty() ? "" : " ") + words[i % std::size(words)];
  s.resize(bytes);
  return s;
}

struct Case {
  std::string Name;
  std::string Numero, Nome;
  double Target;
};

}  // namespace

int main(int argc, char** argv) {
  using bench::Arg;
  const int runs = std::max(1, std::atoi(Arg(argc, argv, "--runs", "3").c_str()));
  const fs::path self = fs::canonical(fs::path(argv[0]));
  const std::string probe =
      Arg(argc, argv, "--probe", (self.parent_path().parent_path() / "tools" / "tissprobe" / "tissprobe").string());
  const std::string baseline = Arg(argc, argv, "--baseline", "");
  const double timeout = std::atof(Arg(argc, argv, "--timeout", "600").c_str());
  const fs::path dir = fs::temp_directory_path() / "quelvar_bench_form";
  fs::create_directories(dir);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);

  const Case cases[] = {
      {"numero 1 MB", std::string(1 << 20, '9'), "Dr Caio Reis", 5},
      {"numero 10 MB", std::string(10 << 20, '9'), "Dr Caio Reis", 30},
      {"nome 10 MB", "S-402", Words(10 << 20), 30},
  };
  for (const Case& c : cases) {
    const std::string file = (dir / "lote.xml").string();
    std::ofstream(file, std::ios::binary) << Replace(Replace(kLote, "@NUMERO@", c.Numero), "@NOME@", c.Nome);
    std::printf("%s (%.1f MB file), target under %.0f s\n", c.Name.c_str(),
                static_cast<double>(fs::file_size(file)) / (1 << 20), c.Target);
    for (int r = 0; r < runs; ++r) {
      const auto form = [&](const std::string& program, const char* tag) {
        const bench::Outcome o =
            bench::Run({program, "form", file, "--all", "--pdf", (dir / (std::string(tag) + ".pdf")).string()},
                       (dir / (std::string(tag) + ".out")).string(), (dir / (std::string(tag) + ".err")).string(),
                       timeout);
        std::printf("  run %d %s: %.2f s %ld MB (%s)\n", r + 1, tag, o.seconds, o.peakKb / 1024,
                    o.status == 0 ? "done" : o.status < 0 ? "stopped" : "failed");
      };
      form(probe, "form");
      if (!baseline.empty()) form(baseline, "baseline");
    }
    std::printf("  form says: %s\n", bench::LastLine((dir / "form.out").string()).c_str());
  }
  if (!bench::Flag(argc, argv, "--keep")) fs::remove_all(dir);
  return 0;
}
