// The Guia de Consulta form: one page per guide.
#pragma once

#include "report/formulario.h"

namespace quelvar::report {

class TFormularioConsultaReport : public TFormularioReport {
public:
  TFormularioConsultaReport(std::string AFileName, const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss,
                            int64_t AGuiaNodeId, std::shared_ptr<IClock> AClock = nullptr)
      : TFormularioReport(std::move(AFileName), AArquivoTiss, AGuiaNodeId, std::move(AClock)) {}

  std::string Name() override { return "report.formulario.consulta"; }
  // The fields of a page: Campo01 to Campo23.
  static std::vector<std::string> Campos();

protected:
  std::string TemplateResourceName() const override { return "ReportFormularioConsultaTemplate"; }
  std::vector<std::string> CamposPagina() const override { return Campos(); }
  bool ImprimeGuia(vexo::tiss::IGuiaTiss& AGuia) const override;
  void MontarPaginas(const std::shared_ptr<vexo::tiss::IGuiaTiss>& AGuia, TRecordTable& APaginas) override;
};

}  // namespace quelvar::report
