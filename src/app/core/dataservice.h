// The data services over the local database. Every operation opens its own connection, so they may run on
// any thread; the file's locking (with the busy timeout) orders the writers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/database.h"
#include "app/core/dto.h"

namespace vexo::tiss {
class IArquivoTiss;
}

namespace quelvar {

class TDataService {
public:
  TDataService() = delete;

  // The number of stored messages not read yet. Raises ESqliteError when the database cannot be read.
  static int QtdMensagensNaoLidas();

  // Records one run that bound a file and reports it to the log service; never raises. When recording
  // fails nothing is reported.
  static void SalvarValidacaoInfo(const std::shared_ptr<vexo::tiss::IArquivoTiss>& ArquivoTiss,
                                  const std::string& Filename, int ElapsedTime);

  // Stores the received messages whose Id (exact text) is not stored yet, in their order, and then calls
  // AOnNewMessageProc with how many were new (also when storing failed part-way). A message that cannot be
  // converted or inserted is dropped; it still counts, and comes again with the next list. Never raises.
  static void SincronizarMensagens(const std::vector<TMensagemDTO>& AMensagens,
                                   const std::function<void(int)>& AOnNewMessageProc);

  // The inbox: the stored messages not hidden, newest DataHora first. Raises ESqliteError.
  static std::vector<TMensagem> ListarMensagens();
  // Marks one message read. Raises ESqliteError.
  static void MarcarComoLida(const std::string& Id);

  // The stored runs, oldest first (the developer probe and tests). Raises ESqliteError.
  static std::vector<TValidacaoInfo> ListarValidacoes();
};

}  // namespace quelvar
