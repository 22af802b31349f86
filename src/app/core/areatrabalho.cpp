/*
 * Widget-free helpers of the main window: they grade a finished run, normalize and split paths
 * with std::filesystem, and build menu captions and message texts.
 */
#include "app/core/areatrabalho.h"

#include <filesystem>

#include "xml/message.h"

namespace quelvar {

namespace fs = std::filesystem;

TCodigoEstadoArquivo CodigoEstadoValidacao(const TValidateArgs& AArgs) {
  // A text that is not well formed, or a fatal finding, returns at once; errors and warnings are
  // only noted, so one error outranks any warnings: [warning, error] gives ceErros. Other message
  // types are ignored.
  if (!AArgs.ValidXml()) return ceMalFormado;
  bool erro = false;
  bool advertencia = false;
  for (const auto& finding : AArgs.ValidationMessages()) {
    switch (finding->MsgType()) {
      case vexo::xml::mtFatal: return ceMalFormado;
      case vexo::xml::mtError: erro = true; break;
      case vexo::xml::mtWarning: advertencia = true; break;
      default: break;
    }
  }
  if (erro) return ceErros;
  return advertencia ? ceAdvertencias : ceValido;
}

std::string NomeCanonico(const std::string& AFileName) {
  if (AFileName.empty()) return {};
  std::error_code ec;
  fs::path absoluto = fs::absolute(AFileName, ec);
  // Each failure falls back one step: the name as given, then the absolute path cleaned of "." and
  // ".." only lexically.
  if (ec) return AFileName;
  fs::path canonico = fs::weakly_canonical(absoluto, ec);
  if (ec) return absoluto.lexically_normal().string();
  return canonico.string();
}

std::string NomeSemPasta(const std::string& AFileName) { return fs::path(AFileName).filename().string(); }

std::string PastaComSeparador(const std::string& AFileName) {
  std::string pasta = fs::path(AFileName).parent_path().string();
  // The separator is added only when missing, so a file at the root, "/lote.xml", gives "/" and
  // not "//".
  if (pasta.empty() || pasta.back() != '/') pasta += '/';
  return pasta;
}

std::string DescricaoGaleria(const std::string& AFileName) {
  const std::string pasta = fs::path(AFileName).parent_path().string();
  std::string descricao;
  size_t inicio = 0;
  // The <= lets the last step, with no "/" after it, be taken; empty steps from a leading or
  // doubled "/" are skipped, so a leading "/" adds no empty step before "home".
  while (inicio <= pasta.size()) {
    size_t fim = pasta.find('/', inicio);
    if (fim == std::string::npos) fim = pasta.size();
    if (fim > inicio) {
      if (!descricao.empty()) descricao += " » ";
      descricao.append(pasta, inicio, fim - inicio);
    }
    inicio = fim + 1;
  }
  return descricao;
}

std::string RenumerarCaptionJanela(const std::string& ACaption, int APosicao) {
  const size_t ponto = ACaption.find('.');
  // Without a ".", the number goes before the whole caption: "lote" at 2 gives "2lote".
  if (ponto == std::string::npos) return std::to_string(APosicao) + ACaption;
  return std::to_string(APosicao) + ACaption.substr(ponto);
}

std::string MensagemArquivosNaoAbertos(const std::string& AErro, const std::vector<std::string>& ANaoAbertos) {
  std::string texto = AErro;
  if (ANaoAbertos.empty()) return texto;
  texto += ANaoAbertos.size() == 1 ? "\r\n\r\nO arquivo a seguir não foi aberto:"
                                   : "\r\n\r\nOs arquivos a seguir não foram abertos:";
  for (const std::string& nome : ANaoAbertos) texto += "\r\n" + nome;
  return texto;
}

std::string MensagemArquivoAbertoEmOutraJanela(const std::string& AFileName) {
  return "O arquivo \"" + AFileName +
         "\" está aberto em outra janela. Feche-o antes de salvar com esse nome ou escolha outro nome.";
}

}  // namespace quelvar
