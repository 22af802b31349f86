// The data services over the local database.
#pragma once

#include <memory>
#include <string>

namespace vexo::tiss {
class IArquivoTiss;
}

namespace quelvar {

class TDataService {
public:
  // Records one run that bound a file and reports it to the log service; never raises.
  static void SalvarValidacaoInfo(const std::shared_ptr<vexo::tiss::IArquivoTiss>& ArquivoTiss,
                                  const std::string& Filename, int ElapsedTime);
};

}  // namespace quelvar
