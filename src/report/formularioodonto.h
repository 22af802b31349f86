// The Guia de Tratamento Odontológico form: twenty procedures a page, no team.
#pragma once

#include "report/formulario.h"

namespace quelvar::report {

// Prints only dental guides; like the other forms, it hands its static Campos list to the base
// class through CamposPagina and names its template resource.
class TFormularioOdontoReport : public TFormularioReport {
public:
  // Procedure rows per page; Campos names this many rows and MontarPaginas counts pages by it, so
  // changing the number changes the field list too.
  static constexpr int kLinhasProcedimentos = 20;

  TFormularioOdontoReport(std::string AFileName, const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss,
                          int64_t AGuiaNodeId, std::shared_ptr<IClock> AClock = nullptr)
      : TFormularioReport(std::move(AFileName), AArquivoTiss, AGuiaNodeId, std::move(AClock)) {}

  std::string Name() override { return "report.formulario.odonto"; }
  static std::vector<std::string> Campos();

protected:
  std::string TemplateResourceName() const override { return "ReportFormularioOdontoTemplate"; }
  std::vector<std::string> CamposPagina() const override { return Campos(); }
  bool ImprimeGuia(vexo::tiss::IGuiaTiss& AGuia) const override;
  void MontarPaginas(const std::shared_ptr<vexo::tiss::IGuiaTiss>& AGuia, TRecordTable& APaginas) override;
};

}  // namespace quelvar::report
