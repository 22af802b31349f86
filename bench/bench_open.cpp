// Opening a large file as the program does, without its windows, side by side with `tissprobe check` of the
// same file: wall time, processor time and memory of each.
//
// The road, in a process of its own as the program is: the text read and kept as the editor's text control
// keeps it, the run that goes on meanwhile (then validated with that text read in place), and what the
// window takes from the run (the inspector's information groups, the run record, the guide list, the
// claim-form menu, the findings table and the rows on screen);
// then the same text validated again, and the file closed. After a run and after the close the memory freed
// goes back to the system, as the main window has it. The batch is the one bench_check reads (lote_spsadt.h),
// or a file given.
//
//   bench_open [--mb N] [--file PATH] [--runs N] [--probe PATH] [--keep]
//
// Run it on a release build: the figures of a sanitizer build say nothing about the program.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/core/comandosguias.h"
#include "app/core/config.h"
#include "app/core/controller.h"
#include "app/core/database.h"
#include "app/core/dataservice.h"
#include "app/core/listasguias.h"
#include "app/core/logmanager.h"
#include "app/core/memoria.h"
#include "app/core/mensagens.h"
#include "bench_run.h"
#include "lote_spsadt.h"
#include "tiss/core/information.h"
#include "tiss/core/interfaces.h"

namespace fs = std::filesystem;

namespace {

const std::string kSharedDir = QUELVAR_SHARED_DIR;
// The findings grid shows about this many rows at first.
constexpr int kLinhasNaTela = 40;

long StatusMiB(const char* key) {
  std::ifstream status("/proc/self/status");
  const std::string prefix = std::string(key) + ":";
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, prefix.size(), prefix) == 0) return std::stol(line.substr(prefix.size())) / 1024;
  return -1;
}

// The peak (VmHWM) starts again from the present size.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What an editor window keeps of its file: the text of its text control and what the last run left.
struct Editor {
  std::string texto;
  std::shared_ptr<vexo::tiss::IArquivoTiss> arquivo;
  vexo::xml::TXmlMessages mensagens;
  std::unique_ptr<vexo::tiss::TInformationGroups> informacoes;
  quelvar::TMensagensTable tabela;
  quelvar::TListasGuias listas;
  std::string arquivoNome;
  size_t linhasLidas = 0;

  void Observar(quelvar::TQuelvarController& controller) {
    quelvar::TValidatorEvents& events = controller.Events();
    events.OnFileOpen().Attach([this](quelvar::TFileOpenArgs& args) { texto = args.Content(); });
    events.OnStateChange().Attach([this](quelvar::TStateChangeArgs& args) {
      if (!args.FileStateFlags().Contains(quelvar::sfValidando)) return;
      tabela.ExibirAviso(quelvar::TAviso::avValidando);
      mensagens.clear();
      arquivo.reset();
    });
    events.OnValidate().Attach([this](quelvar::TValidateArgs& args) {
      arquivo = args.ArquivoTiss();
      if (arquivo) {
        informacoes = std::make_unique<vexo::tiss::TInformationGroups>(arquivo->Informations());
        quelvar::TDataService::SalvarValidacaoInfo(arquivo, arquivoNome, 0);
        quelvar::TLogManager::ArquivoTissCarregado(arquivo->Versao(), arquivoNome, arquivo->TipoTransacao());
        quelvar::ExibirGuias(*arquivo, listas);
        quelvar::AtualizarMenuFormularios(*arquivo);
      }
      mensagens = args.ValidationMessages();
      tabela.Preencher(mensagens);
      for (int i = 0; i < std::min(kLinhasNaTela, tabela.RowCount()); ++i) linhasLidas += tabela.Row(i).Msg.size();
    });
  }
};

// One road in this process; prints one line of figures.
int Road(const std::string& file) {
  quelvar::PrepararAlocador();
  // The run record goes to a database of the road's own.
  const fs::path data = fs::temp_directory_path() / ("bench_open_data_" + std::to_string(getpid()));
  fs::create_directories(data);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  quelvar::TDatabase::Update();
  const std::vector<std::string> enabled = quelvar::TConfig::GetEnabledValidations();
  const long antes = StatusMiB("VmRSS");

  auto controller = quelvar::TQuelvarController::Create();
  controller->SetSchemaTissPath(kSharedDir + "/tiss-schemas");
  controller->SetTussDatabasePath(QUELVAR_TUSS_DB);
  // As the main window: the file's run goes on while the editor takes the text, which it validates in place.
  controller->SetValidateWhileOpening(true);
  auto editor = std::make_unique<Editor>();
  editor->arquivoNome = file;
  editor->Observar(*controller);

  ResetPeak();
  double wall = WallSeconds(), cpu = CpuSeconds();
  controller->LoadFromFile(file);
  controller->ValidateText(editor->texto, enabled);
  const double abrir = WallSeconds() - wall, abrirCpu = CpuSeconds() - cpu;
  const long picoAbrir = StatusMiB("VmHWM");
  wall = WallSeconds();
  quelvar::DevolverMemoriaLivre();
  const double devolver = WallSeconds() - wall;
  const long depoisAbrir = StatusMiB("VmRSS");
  const size_t findings = editor->mensagens.size();

  ResetPeak();
  wall = WallSeconds();
  cpu = CpuSeconds();
  controller->Validate(editor->texto, enabled);
  const double revalidar = WallSeconds() - wall, revalidarCpu = CpuSeconds() - cpu;
  const long picoRevalidar = StatusMiB("VmHWM");
  quelvar::DevolverMemoriaLivre();
  const long depoisRevalidar = StatusMiB("VmRSS");

  wall = WallSeconds();
  controller->CloseFile();
  editor.reset();
  controller.reset();
  quelvar::DevolverMemoriaLivre();
  const double fechar = WallSeconds() - wall;
  const long depoisFechar = StatusMiB("VmRSS");

  std::printf(
      "road: open %.2f s (cpu %.2f s), peak %ld MiB, after %ld MiB (given back in %.2f s); again %.2f s (cpu %.2f s), peak %ld MiB, "
      "after %ld MiB; closed in %.2f s: %ld MiB, %ld MiB before opening; %zu findings\n",
      abrir, abrirCpu, picoAbrir, depoisAbrir, devolver, revalidar, revalidarCpu, picoRevalidar, depoisRevalidar, fechar,
      depoisFechar, antes, findings);
  std::fflush(stdout);
  std::error_code ec;
  fs::remove_all(data, ec);
  return 0;
}

struct RoadFigures {
  double open = 0, openCpu = 0;
  long openPeak = 0, afterOpen = 0, againPeak = 0, afterAgain = 0, closed = 0, before = 0;
  bool ok = false;
};

RoadFigures ParseRoad(const std::string& line) {
  RoadFigures f;
  double giveBack = 0, again = 0, againCpu = 0, close = 0;
  size_t findings = 0;
  f.ok = std::sscanf(line.c_str(),
                     "road: open %lf s (cpu %lf s), peak %ld MiB, after %ld MiB (given back in %lf s); again %lf s (cpu %lf s), peak %ld "
                     "MiB, after %ld MiB; closed in %lf s: %ld MiB, %ld MiB before opening; %zu findings",
                     &f.open, &f.openCpu, &f.openPeak, &f.afterOpen, &giveBack, &again, &againCpu, &f.againPeak, &f.afterAgain,
                     &close, &f.closed, &f.before, &findings) == 13;
  return f;
}

const char* Verdict(bool met) { return met ? "met" : "NOT MET"; }

using bench::Arg;
using bench::Flag;

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--road") return Road(argv[2]);

  const double targetMb = std::atof(Arg(argc, argv, "--mb", "50").c_str());
  const int runs = std::max(1, std::atoi(Arg(argc, argv, "--runs", "3").c_str()));
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const std::string probe =
      Arg(argc, argv, "--probe", (self.parent_path().parent_path() / "tools" / "tissprobe" / "tissprobe").string());

  const fs::path dir = fs::temp_directory_path() / ("bench_open_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string file = Arg(argc, argv, "--file", "");
  if (file.empty()) {
    file = bench::WriteBatchOfSize(targetMb, dir.string());
    if (file.empty()) return 2;
  }

  // The road and the check in turn, each in a process of its own.
  bench::Outcome bestCheck;
  bestCheck.seconds = 1e300;
  RoadFigures best;
  best.open = 1e300;
  for (int r = 0; r < runs; ++r) {
    const bench::Outcome road =
        bench::Run({self.string(), "--road", file}, (dir / "road.out").string(), (dir / "road.err").string());
    const RoadFigures figures = ParseRoad(bench::LastLine((dir / "road.out").string()));
    const bench::Outcome check = bench::Run({probe, "check", file}, (dir / "check.out").string(),
                                            (dir / "check.err").string());
    if (!figures.ok) {
      std::fprintf(stderr, "the road failed (exit %d): %s\n", road.status,
                   bench::LastLine((dir / "road.err").string()).c_str());
      return 1;
    }
    std::printf("run %d: open %.2f s (cpu %.2f s), peak %ld MB; check %.2f s (cpu %.2f s), peak %ld MB (exit %d)\n",
                r + 1, figures.open, figures.openCpu, figures.openPeak, check.seconds, check.cpuSeconds,
                check.peakKb / 1024, check.status);
    if (figures.open < best.open) best = figures;
    if (check.seconds < bestCheck.seconds) bestCheck = check;
  }
  std::printf("road says:  %s\n", bench::LastLine((dir / "road.out").string()).c_str());
  std::printf("check says: %s\n", bench::LastLine((dir / "check.out").string()).c_str());

  const double checkMb = static_cast<double>(bestCheck.peakKb) / 1024.0;
  const double timeRatio = best.open / bestCheck.seconds;
  const double memoryRatio = static_cast<double>(best.openPeak) / checkMb;
  std::printf("best of %d: open %.2f s (cpu %.2f s), peak %ld MB; check %.2f s (cpu %.2f s), peak %.0f MB\n", runs,
              best.open, best.openCpu, best.openPeak, bestCheck.seconds, bestCheck.cpuSeconds, checkMb);
  std::printf("time ratio open/check: %.2f (target <= 1.5) %s\n", timeRatio, Verdict(timeRatio <= 1.5));
  std::printf("peak memory open/check: %.2f (target <= 1.6) %s\n", memoryRatio, Verdict(memoryRatio <= 1.6));
  const double again = static_cast<double>(best.afterAgain) / static_cast<double>(best.afterOpen);
  std::printf("memory after validating again / before it: %.2f (target <= 1.1) %s\n", again, Verdict(again <= 1.1));
  std::printf("memory after closing - before opening: %ld MB (target <= 50) %s\n", best.closed - best.before,
              Verdict(best.closed - best.before <= 50));

  bench::RemoveUnlessKept(argc, argv, dir);
  return 0;
}
