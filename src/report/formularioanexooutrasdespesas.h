// The Anexo de Outras Despesas form: the other expenses of each Guia de SP/SADT or de Resumo de Internação,
// ten a page, each with its description row.
#pragma once

#include "report/formulario.h"

namespace quelvar::report {

class TFormularioAnexoOutrasDespesasReport : public TFormularioReport {
public:
  static constexpr int kLinhasDespesas = 10;
  static constexpr const char* kRotuloDescricao = "20 - Descrição: ";

  TFormularioAnexoOutrasDespesasReport(std::string AFileName,
                                       const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss,
                                       int64_t AGuiaNodeId, std::shared_ptr<IClock> AClock = nullptr)
      : TFormularioReport(std::move(AFileName), AArquivoTiss, AGuiaNodeId, std::move(AClock)) {}

  std::string Name() override { return "report.formulario.anexooutrasdespesas"; }
  static std::vector<std::string> Campos();

protected:
  std::string TemplateResourceName() const override { return "ReportFormularioAnexoOutrasDespesasTemplate"; }
  std::vector<std::string> CamposPagina() const override { return Campos(); }
  bool ImprimeGuia(vexo::tiss::IGuiaTiss& AGuia) const override;
  void MontarPaginas(const std::shared_ptr<vexo::tiss::IGuiaTiss>& AGuia, TRecordTable& APaginas) override;
};

}  // namespace quelvar::report
