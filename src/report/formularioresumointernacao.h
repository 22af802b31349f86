// The Guia de Resumo de Internação form (its front sheet): ten procedures and eight team members a page;
// further lines go on further front-sheet pages.
#pragma once

#include "report/formulario.h"

namespace quelvar::report {

// The first value of one kind among the birth and death declarations, in their order: 1 the birth
// declaration, 2 the CID-10 of the death, 3 the death declaration, 4 the D.O. indicator of a newborn;
// empty when no declaration has one.
std::string PrimeiraDeclaracao(int ATipo,
                               const vexo::tiss::TComplexList<vexo::tiss::IDeclaracao>& ADeclaracoes);

class TFormularioResumoInternacaoReport : public TFormularioReport {
public:
  static constexpr int kLinhasProcedimentos = 10;
  static constexpr int kLinhasEquipe = 8;

  TFormularioResumoInternacaoReport(std::string AFileName,
                                    const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss,
                                    int64_t AGuiaNodeId, std::shared_ptr<IClock> AClock = nullptr)
      : TFormularioReport(std::move(AFileName), AArquivoTiss, AGuiaNodeId, std::move(AClock)) {}

  std::string Name() override { return "report.formulario.internacao"; }
  static std::vector<std::string> Campos();

protected:
  std::string TemplateResourceName() const override { return "ReportFormularioInternacaoFrenteTemplate"; }
  std::vector<std::string> CamposPagina() const override { return Campos(); }
  bool ImprimeGuia(vexo::tiss::IGuiaTiss& AGuia) const override;
  void MontarPaginas(const std::shared_ptr<vexo::tiss::IGuiaTiss>& AGuia, TRecordTable& APaginas) override;
};

}  // namespace quelvar::report
