// The claim-form reports the claim-form menu of the guide list shows: one function from the menu's
// request to the report, which the preview then runs and shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/core/comandosguias.h"
#include "report/base.h"

namespace quelvar::report {

// The report of a form over the bound file of the last validation: the guide whose element has
// AGuiaNodeId, or every guide of the form's kind in the lote when it is -1. AFileName is the file's path
// (the report's information groups). The report holds the bound file without keeping it alive: run it
// (the preview does, at once) while the editor still has it. When no guide fits, the report's Vazio() is
// true and its single page says so.
std::shared_ptr<IReport> CriarFormulario(const std::string& AFileName,
                                         const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss,
                                         TFormulario AFormulario, int64_t AGuiaNodeId,
                                         std::shared_ptr<IClock> AClock = nullptr);

// The same for a request of the claim-form menu (PedidoFormulario).
std::shared_ptr<IReport> CriarFormulario(const std::string& AFileName,
                                         const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss,
                                         const TPedidoFormulario& APedido, std::shared_ptr<IClock> AClock = nullptr);

}  // namespace quelvar::report
