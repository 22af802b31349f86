// The editor's guide tabs and their commands: the lists filled after a run, editing and deleting claim-form
// guides, and the claim-form and list menus.
#include <QTabWidget>
#include <utility>
#include <vector>

#include "app/core/comandosguias.h"
#include "app/core/guiatissmodel.h"
#include "app/core/listasguias.h"
#include "app/gui/listaguias.h"
#include "app/gui/pinturasuspensa.h"
#include "app/gui/xmleditor.h"
#include "report/formularios.h"
#include "report/listagemguiasmonitoramento.h"
#include "report/listagemguiastiss.h"
#include "tiss/core/interfaces.h"

namespace quelvar {

// Builds both guide pages on the tab widget and routes each page signal to an editor command. The
// form and list signals carry plain ints, which are cast back here to TItemMenuFormularios and
// TComandoListagem, so the numbers a page emits must be values of those enums.
void TFXmlEditor::CriarAbasGuias() {
  FPaginaGuiasTiss = new TPaginaGuiasTiss(FListasGuias, FPaginas);
  FPaginaGuiasMonitoramento = new TPaginaGuiasMonitoramento(FListasGuias, FPaginas);
  // The pages are also kept as the tab handles that indexOf looks up in ExibirGuias and
  // AbaGuiasVisivel.
  FAbaGuiasTiss = FPaginaGuiasTiss;
  FAbaGuiasMonitoramento = FPaginaGuiasMonitoramento;

  connect(FPaginaGuiasTiss, &TPaginaGuiasTiss::editarGuia, this, [this] { EditarGuia(); });
  connect(FPaginaGuiasTiss, &TPaginaGuiasTiss::selecionarGuias, this, [this] { ModoSelecaoGuias(true); });
  connect(FPaginaGuiasTiss, &TPaginaGuiasTiss::cancelarSelecao, this, [this] { ModoSelecaoGuias(false); });
  connect(FPaginaGuiasTiss, &TPaginaGuiasTiss::confirmarSelecao, this, [this] { ConfirmarExclusaoGuias(); });
  connect(FPaginaGuiasTiss, &TPaginaGuiasTiss::formulario, this,
          [this](int item) { ImprimirFormulario(static_cast<TItemMenuFormularios>(item)); });
  // One lambda serves both pages, because ComandoListagem chooses the list from the visible tab,
  // not from the page that sent the command.
  auto listagem = [this](int comando) { ComandoListagem(static_cast<TComandoListagem>(comando)); };
  connect(FPaginaGuiasTiss, &TPaginaGuiasTiss::listagem, this, listagem);
  connect(FPaginaGuiasMonitoramento, &TPaginaGuiasMonitoramento::listagem, this, listagem);
}

// ---- the lists after a run -----------------------------------------------------------------------------

void TFXmlEditor::ExibirGuias(const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss) {
  // A null file shows nothing and leaves the tabs as they were.
  if (!AArquivoTiss) return;
  Protegido([&] {
    // aba stays Nenhuma unless quelvar::ExibirGuias reports the table it filled, and in that case
    // no tab is made visible.
    TAbaGuias aba = TAbaGuias::Nenhuma;
    // Whichever table the file fills, both views hear of it before the rows change.
    FPaginaGuiasMonitoramento->Atualizar([&] {
      FPaginaGuiasTiss->Atualizar([&] { aba = quelvar::ExibirGuias(*AArquivoTiss, FListasGuias); });
    });
    // Only the tab of the filled table is made visible; the other tab keeps its current
    // visibility.
    if (aba == TAbaGuias::GuiasTiss) FPaginas->setTabVisible(FPaginas->indexOf(FAbaGuiasTiss), true);
    if (aba == TAbaGuias::GuiasMonitoramento) FPaginas->setTabVisible(FPaginas->indexOf(FAbaGuiasMonitoramento), true);
  });
}

// When both tabs are visible the TISS tab wins, so ComandoListagem always gets a single list.
TAbaGuias TFXmlEditor::AbaGuiasVisivel() const {
  if (FPaginas->isTabVisible(FPaginas->indexOf(FAbaGuiasTiss))) return TAbaGuias::GuiasTiss;
  if (FPaginas->isTabVisible(FPaginas->indexOf(FAbaGuiasMonitoramento))) return TAbaGuias::GuiasMonitoramento;
  return TAbaGuias::Nenhuma;
}

// The menu is computed from the file by the core function, and a null file leaves the current menu
// as it is.
void TFXmlEditor::AtualizarMenuFormularios(const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss) {
  if (!AArquivoTiss) return;
  Protegido([&] {
    FPaginaGuiasTiss->AplicarMenuFormularios(quelvar::AtualizarMenuFormularios(*AArquivoTiss), true);
  });
}

// ---- editing -------------------------------------------------------------------------------------------

std::shared_ptr<vexo::tiss::IGuiaTiss> TFXmlEditor::GuiaSelecionada() const {
  // Maps the grid's current row through the model to a node id, then looks that node up in the
  // loaded file. No file or a negative row (no current row) yields null.
  if (!FArquivoTiss) return nullptr;
  const int linha = FPaginaGuiasTiss->Grade()->LinhaAtual();
  if (linha < 0) return nullptr;
  return GuiaPorNodeId(*FArquivoTiss, FPaginaGuiasTiss->Modelo()->NodeId(linha));
}

// Edits the selected guide in a dialog. On confirm it writes the values through the model, gets
// the new document text, replaces the editor text, revalidates and refocuses the same guide.
void TFXmlEditor::EditarGuia() {
  Protegido([this] {
    // The dialog works on the document of the last run: text typed since would be lost.
    if (RevalidarSeTextoDigitado()) return;
    const std::shared_ptr<vexo::tiss::IGuiaTiss> guia = GuiaSelecionada();
    if (!guia) return;
    // Gravar writes the dialog's values back into the guide this model was built from.
    TGuiaTissModel modelo(FArquivoTiss->Versao(), guia);
    const std::optional<TValoresGuiaTiss> valores = FDialogs->EditarGuia(modelo);
    // A cancelled dialog returns no values, and the document is left untouched.
    if (!valores) return;
    // The row's order is taken before the text is replaced. The callback turns it back into a row
    // of the refilled model with LinhaDaOrdem and the new row count.
    const int32_t ordem = FPaginaGuiasTiss->Modelo()->Ordem(FPaginaGuiasTiss->Grade()->LinhaAtual());
    std::string texto;
    try {
      modelo.Gravar(*valores);
      texto = ConcluirEdicaoGuia(modelo);
    } catch (...) {
      // Part of the values may be in the document already: bind the text as it stands again.
      ExecutarNovoTeste();
      // Rethrown after the rebind, so the surrounding Protegido still sees the error.
      throw;
    }
    // suspensas holds both grids for the rest of this lambda, across the text replacement and the
    // revalidation.
    PinturaSuspensa suspensas{FPaginaGuiasTiss->Grade(), FPaginaGuiasMonitoramento->Grade()};
    SubstituirTextoEValidar(std::move(texto), [this, ordem] {
      TGradeGuias* grade = FPaginaGuiasTiss->Grade();
      grade->FocarLinha(LinhaDaOrdem(ordem, grade->Modelo()->rowCount()));
      // When validation left any findings, the editor's current line is passed to IrParaLinha.
      if (FMensagens.RowCount() > 0) IrParaLinha(LinhaAtual());
    });
  });
}

// ---- deleting ------------------------------------------------------------------------------------------

void TFXmlEditor::ModoSelecaoGuias(bool ASelecionando) {
  // true comes from the page's selecionarGuias signal and false from cancelarSelecao or after a
  // confirmed deletion.
  FPaginaGuiasTiss->AplicarModo(quelvar::ModoSelecaoGuias(ASelecionando));
}

void TFXmlEditor::ConfirmarExclusaoGuias() {
  Protegido([this] {
    // The destructor of sair leaves selection mode on every way out of the lambda: an early
    // return, a finished deletion or an exception.
    struct SairDoModo {
      TFXmlEditor* editor;
      ~SairDoModo() { editor->ModoSelecaoGuias(false); }
    } sair{this};
    // As in EditarGuia, pending typed text is revalidated first and the deletion is skipped.
    if (RevalidarSeTextoDigitado() || !FArquivoTiss) return;
    // The selected node ids are resolved to guides of the loaded file before anything is deleted.
    ExcluirGuias(GuiasPorNodeIds(*FArquivoTiss, FPaginaGuiasTiss->Grade()->NodeIdsSelecionados()));
  });
}

void TFXmlEditor::ExcluirGuias(const std::vector<std::shared_ptr<vexo::tiss::IGuiaTiss>>& AGuias) {
  Protegido([&] {
    if (!FArquivoTiss) return;
    // The core asks and informs only through these callbacks. The yes/no question passes
    // TBotao::bNao to JanelaSimNao.
    TDialogosExclusao dialogos;
    dialogos.PerguntarSimNao = [this](const std::string& titulo, const std::string& mensagem) {
      return FDialogs->JanelaSimNao(titulo, mensagem, TBotao::bNao);
    };
    dialogos.Informar = [this](const std::string& mensagem) {
      FDialogs->ShowMessage(mensagem, TMsgDlgType::mtInformation);
    };
    std::optional<std::string> texto;
    try {
      texto = quelvar::ExcluirGuias(*FArquivoTiss, AGuias, dialogos);
    } catch (...) {
      ExecutarNovoTeste();
      throw;
    }
    // No text back leaves the document as it is, and the editor text is not replaced.
    if (!texto) return;
    PinturaSuspensa suspensas{FPaginaGuiasTiss->Grade(), FPaginaGuiasMonitoramento->Grade()};
    SubstituirTextoEValidar(std::move(*texto), [this] {
      // Focus goes to row 0, not to a saved order as in EditarGuia.
      FPaginaGuiasTiss->Grade()->FocarLinha(0);
      if (FMensagens.RowCount() > 0) IrParaLinha(LinhaAtual());
    });
  });
}

// ---- the claim-form and list menus ---------------------------------------------------------------------

void TFXmlEditor::ImprimirFormulario(TItemMenuFormularios AItem) {
  Protegido([&] {
    if (!FArquivoTiss) return;
    // The current row's node id picks the guide. PedidoFormulario may return no request, and then
    // nothing is shown.
    const int linha = FPaginaGuiasTiss->Grade()->LinhaAtual();
    const std::optional<TPedidoFormulario> pedido =
        PedidoFormulario(*FArquivoTiss, AItem, FPaginaGuiasTiss->Modelo()->NodeId(linha));
    if (pedido) ExibirFormulario(*pedido);
  });
}

void TFXmlEditor::ExibirFormulario(const TPedidoFormulario& APedido) {
  Protegido([&] {
    if (!FArquivoTiss) return;
    // The report gets the file name, the loaded file and the request, and it opens in the editor's
    // single preview.
    ExibirRelatorio(report::CriarFormulario(NomeArquivo(), FArquivoTiss, APedido));
  });
}

void TFXmlEditor::ComandoListagem(TComandoListagem AComando) {
  Protegido([&] {
    std::shared_ptr<report::IReport> relatorio;
    // The report uses the list behind the visible tab. With no guide tab visible, the command does
    // nothing.
    switch (AbaGuiasVisivel()) {
      case TAbaGuias::GuiasTiss:
        relatorio =
            std::make_shared<report::TListagemGuiasTissReport>(NomeArquivo(), FArquivoTiss, FListasGuias.GuiasTiss);
        break;
      case TAbaGuias::GuiasMonitoramento:
        relatorio = std::make_shared<report::TListagemGuiasMonitoramentoReport>(NomeArquivo(), FArquivoTiss,
                                                                                FListasGuias.GuiasMonitoramento);
        break;
      case TAbaGuias::Nenhuma: return;
    }
    // Preview, PDF export and Excel export all take the same report object.
    switch (AComando) {
      case clVisualizarImpressao: ExibirRelatorio(relatorio); break;
      case clExportarPDF: ExportarListagemPDF(relatorio); break;
      case clExportarExcel: ExportarListagemExcel(relatorio); break;
    }
  });
}

}  // namespace quelvar
