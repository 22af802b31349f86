/*
 * Builds the TISS guides list: the editor's rows are moved into a shared immutable vector, and
 * TabelaLista turns it, with the guides layout, into the single table TDatasetReport prints.
 */
#include "report/listagemguiastiss.h"

#include "report/tabelalista.h"

namespace quelvar::report {

TListagemGuiasTissReport::TListagemGuiasTissReport(std::string AFileName,
                                                   const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss,
                                                   std::vector<TGuiaTissLinha> AGuias, std::shared_ptr<IClock> AClock)
    : TDatasetReport(std::move(AFileName), AArquivoTiss,
                     TabelaLista(std::make_shared<const std::vector<TGuiaTissLinha>>(std::move(AGuias)),
                                 LayoutGuiasTiss()),
                     std::move(AClock)) {}

}  // namespace quelvar::report
