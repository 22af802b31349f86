#include "app/core/errosarquivo.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace quelvar {
namespace {

namespace fs = std::filesystem;

std::string Aspas(const std::string& text) { return "\"" + text + "\""; }

// The cause of a write into a folder that is not there: the outermost missing folder, and what keeps it
// from being made (or the file that stands where the folder should be).
std::string CausaPastaAusente(const fs::path& pasta, int erro) {
  std::error_code ec;
  fs::path existente = pasta;
  fs::path faltando;
  while (!existente.empty() && !fs::exists(existente, ec)) {
    faltando = existente;
    if (existente == existente.parent_path()) break;
    existente = existente.parent_path();
  }
  if (existente.empty()) return "a pasta " + Aspas(pasta.string()) + " não existe";
  if (!fs::is_directory(existente, ec)) {
    if (faltando.empty()) return Aspas(existente.string()) + " não é uma pasta";
    return "a pasta " + Aspas(faltando.string()) + " não pôde ser criada, pois " + Aspas(existente.string()) +
           " não é uma pasta";
  }
  // The folder is there after all.
  if (faltando.empty()) return CausaErroArquivo(erro);
  if (::access(existente.c_str(), W_OK | X_OK) != 0)
    return "a pasta " + Aspas(faltando.string()) + " não pôde ser criada: " + CausaErroArquivo(errno);
  return "a pasta " + Aspas(pasta.string()) + " não existe";
}

}  // namespace

std::string CausaErroArquivo(int AErro) {
  switch (AErro) {
    case EACCES:
    case EPERM: return "permissão negada";
    case ENOENT: return "o arquivo ou a pasta não existe";
    case ENOTDIR: return "uma parte do caminho não é uma pasta";
    case EISDIR: return "o nome é de uma pasta";
    case EROFS: return "o disco só permite leitura";
    case ENOSPC: return "não há espaço livre no disco";
    case EDQUOT: return "a cota de disco do usuário se esgotou";
    case EFBIG: return "o arquivo ficaria grande demais";
    case ENAMETOOLONG: return "o nome é longo demais";
    case ELOOP: return "há links simbólicos demais no caminho";
    case EEXIST: return "o arquivo já existe";
    case EBUSY:
    case ETXTBSY: return "o arquivo está em uso";
    case EMFILE:
    case ENFILE: return "há arquivos abertos demais";
    case ENOMEM: return "falta memória";
    case EIO: return "erro de leitura ou gravação no disco";
    default: return "erro " + std::to_string(AErro) + " do sistema";
  }
}

std::string TextoFalhaGravacao(const std::string& APath, int AErro, const std::string& AFile) {
  // Without its folder (or with a file where a folder of its path should be) the cause is the folder.
  const bool semPasta = AErro == ENOENT || AErro == ENOTDIR;
  const std::string causa =
      semPasta ? CausaPastaAusente(fs::path(AFile.empty() ? APath : AFile).parent_path(), AErro)
               : CausaErroArquivo(AErro);
  return TextoFalhaGravacao(APath, causa);
}

std::string TextoFalhaGravacao(const std::string& APath, const std::string& ACausa) {
  return "Não foi possível gravar o arquivo " + Aspas(APath) + ": " + ACausa + ".";
}

std::string TextoFalhaLeitura(const std::string& APath, int AErro) {
  return "Não foi possível ler o arquivo " + Aspas(APath) + ": " + CausaErroArquivo(AErro) + ".";
}

}  // namespace quelvar
