#include "app/core/dataservice.h"

// The local database arrives with the services; until then a run is not recorded.
namespace quelvar {

void TDataService::SalvarValidacaoInfo(const std::shared_ptr<vexo::tiss::IArquivoTiss>&, const std::string&, int) {}

}  // namespace quelvar
