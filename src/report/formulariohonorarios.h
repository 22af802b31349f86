// The Guia de Honorários form: ten procedures and five team members a page.
#pragma once

#include "report/formulario.h"

namespace quelvar::report {

// Prints only honorarium guides; CamposPagina hands the base class the static Campos list, and the
// page layout comes from the named template resource.
class TFormularioHonorariosReport : public TFormularioReport {
public:
  // Campos names this many procedure rows, and MontarPaginas both fills and counts pages by the
  // same number, so the two stay in step.
  static constexpr int kLinhasProcedimentos = 10;
  // The number of team rows per page, used the same way for the team block.
  static constexpr int kLinhasEquipe = 5;

  TFormularioHonorariosReport(std::string AFileName, const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss,
                              int64_t AGuiaNodeId, std::shared_ptr<IClock> AClock = nullptr)
      : TFormularioReport(std::move(AFileName), AArquivoTiss, AGuiaNodeId, std::move(AClock)) {}

  std::string Name() override { return "report.formulario.honorarios"; }
  static std::vector<std::string> Campos();

protected:
  std::string TemplateResourceName() const override { return "ReportFormularioHonorariosTemplate"; }
  std::vector<std::string> CamposPagina() const override { return Campos(); }
  bool ImprimeGuia(vexo::tiss::IGuiaTiss& AGuia) const override;
  void MontarPaginas(const std::shared_ptr<vexo::tiss::IGuiaTiss>& AGuia, TRecordTable& APaginas) override;
};

}  // namespace quelvar::report
