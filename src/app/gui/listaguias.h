// The editor's two guide tabs: "Guias TISS" (claim-form guides, with the guide tool bar, the selection bar
// and the claim-form menu) and "Guias de Monitoramento" (monitoring guides with the procedures of the
// current guide below them). Every table is one TListaGuiasModel over the editor's row structs and a
// TGradeGuias that shows it with the bands of its layout over the columns.
#pragma once

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/core/comandosguias.h"
#include "app/core/listasguias.h"

class QAction;
class QMenu;
class QSplitter;
class QToolButton;

namespace quelvar {

// The entries of the list menu that both list buttons share.
enum TComandoListagem : int { clVisualizarImpressao, clExportarPDF, clExportarExcel };

// ---- the table model -----------------------------------------------------------------------------------

// The rows of one guide table as the grid shows them: one column per column of the layout, the cell's text
// in its field's format and alignment, the column's header (its longer header, or the field's label, as
// the header's hint). The model keeps no copy of the rows: it reads them through two functions, and the
// owner of the rows makes every change inside Alterar.
class TListaGuiasModel : public QAbstractTableModel {
  Q_OBJECT

public:
  using TContarLinhas = std::function<int()>;
  using TLerCelula = std::function<TCelula(int ALinha, int ACampo)>;

  TListaGuiasModel(const TLayoutLista& ALayout, TContarLinhas ALinhas, TLerCelula ACelula, QObject* parent = nullptr);

  const TLayoutLista& Layout() const { return FLayout; }
  // Runs a change of the rows, the views told that the table was recreated.
  void Alterar(const std::function<void()>& AAlteracao);
  // The row's key (NodeId) and position (Ordem).
  int64_t NodeId(int ALinha) const;
  int32_t Ordem(int ALinha) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
  const TLayoutLista& FLayout;
  TContarLinhas FLinhas;
  TLerCelula FCelula;
  int FCampoOrdem;
};

// ---- headers -------------------------------------------------------------------------------------------

// The column header with the layout's bands drawn over their columns: a band spans the columns it holds
// wherever they stand, and is not drawn while all of them are hidden. Columns move by dragging their
// headers, within their band only.
class TCabecalhoBandas : public QHeaderView {
  Q_OBJECT

public:
  explicit TCabecalhoBandas(const TLayoutLista& ALayout, QWidget* parent = nullptr);

  // The height of the band row; 0 for a layout without bands.
  int AlturaBandas() const;
  // Where the band is drawn, in the header's coordinates; empty while none of its columns shows.
  QRect RetanguloBanda(int ABanda) const;
  // How the band is drawn: over the part of it in sight, its caption centred there, or cut at its end with
  // "…" when that part is narrower than the caption. An empty rect while none of it is in sight.
  QStyleOptionHeader OpcaoBanda(int ABanda) const;

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  // A move that took a column out of its band, or split another band, goes back.
  void AoMoverColuna(int ALogica, int ADe, int APara);
  bool BandasContiguas() const;

  const TLayoutLista& FLayout;
  bool FDesfazendo = false;
};

// The row indicator: the focused row marked, and a check box per row while several rows are selected for
// deletion (checked for the selected rows; clicking the indicator selects or frees the row).
class TIndicadorLinhas : public QHeaderView {
  Q_OBJECT

public:
  explicit TIndicadorLinhas(QWidget* parent = nullptr);
  void DefinirCaixasDeSelecao(bool AVisiveis);
  bool CaixasDeSelecao() const { return FCaixas; }

  QSize sizeHint() const override;

protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
  bool FCaixas = false;
};

// ---- the grid ------------------------------------------------------------------------------------------

// A read-only grid of a guide table: banded header, row indicator, one focused row, widths from the fields,
// typing searches the focused column, a context menu on the header shows or hides columns.
class TGradeGuias : public QTableView {
  Q_OBJECT

public:
  TGradeGuias(TListaGuiasModel* AModel, QWidget* parent = nullptr);

  TListaGuiasModel* Modelo() const { return FModelo; }
  TCabecalhoBandas* Cabecalho() const { return FCabecalho; }
  TIndicadorLinhas* Indicador() const { return FIndicador; }

  // Shows or hides every column of a band.
  void DefinirBandaVisivel(int ABanda, bool AVisivel);
  bool BandaVisivel(int ABanda) const;
  // Several rows selected with check boxes, or one focused row.
  void DefinirSelecaoMultipla(bool ALigada);
  // The focused row; -1 without one.
  int LinhaAtual() const;
  void FocarLinha(int ALinha);
  // The selected rows' keys in the rows' order.
  std::vector<int64_t> NodeIdsSelecionados() const;

  // The width of a column for its field: its characters (at most 45) or its header, whichever is wider.
  int LarguraColuna(int AColuna) const;

protected:
  void scrollContentsBy(int dx, int dy) override;

private:
  void AjustarLarguras();
  void MenuColunas(const QPoint& APos);

  TListaGuiasModel* FModelo;
  TCabecalhoBandas* FCabecalho;
  TIndicadorLinhas* FIndicador;
};

// ---- the tabs ------------------------------------------------------------------------------------------

// The drop-down button of a list and its menu ("Visualizar impressão", "Exportar para PDF", "Exportar para
// Excel"), whose entries report ComandoListagem.
QToolButton* CriarBotaoListagem(QWidget* parent, const char* ADica, std::array<QAction*, 3>& AAcoes);

// "Guias TISS": the guide tool bar ("Editar Guia", "Selecionar Guias para Exclusão", the claim-form button
// and the list button), the selection bar ("Confirmar", "Cancelar"), hidden outside the selection mode, and
// the grid of the claim-form guides.
class TPaginaGuiasTiss : public QWidget {
  Q_OBJECT

public:
  TPaginaGuiasTiss(const TListasGuias& AListas, QWidget* parent = nullptr);

  TGradeGuias* Grade() const { return FGrade; }
  TListaGuiasModel* Modelo() const { return FModelo; }
  QWidget* BarraGuias() const { return FBarraGuias; }
  QWidget* BarraSelecao() const { return FBarraSelecao; }
  QToolButton* BotaoEditarGuia() const { return FEditar; }
  QToolButton* BotaoSelecionar() const { return FSelecionar; }
  QToolButton* BotaoConfirmar() const { return FConfirmar; }
  QToolButton* BotaoCancelar() const { return FCancelar; }
  QToolButton* BotaoFormularios() const { return FFormularios; }
  QToolButton* BotaoListagem() const { return FListagem; }
  // The claim-form menu's entries, in the order of TItemMenuFormularios (the separator included).
  QAction* AcaoFormulario(TItemMenuFormularios AItem) const { return FAcoesFormularios[AItem]; }
  QAction* AcaoListagem(TComandoListagem AComando) const { return FAcoesListagem[AComando]; }

  // Runs a refill of the rows and then focuses the first row and shows the authorisation band as the
  // rows ask.
  void Atualizar(const std::function<void()>& APreencher);
  // The four settings of the selection mode.
  void AplicarModo(const TModoSelecaoGuias& AModo);
  bool Selecionando() const { return FSelecionando; }
  // Which entries of the claim-form menu and whether its button show; AHabilitadas enables them.
  void AplicarMenuFormularios(const TMenuFormularios& AMenu, bool AHabilitadas);

Q_SIGNALS:
  void editarGuia();
  void selecionarGuias();
  void confirmarSelecao();
  void cancelarSelecao();
  void formulario(int AItem);
  void listagem(int AComando);

private:
  const TListasGuias& FListas;
  TListaGuiasModel* FModelo;
  TGradeGuias* FGrade;
  QWidget* FBarraGuias;
  QWidget* FBarraSelecao;
  QToolButton* FEditar;
  QToolButton* FSelecionar;
  QToolButton* FConfirmar;
  QToolButton* FCancelar;
  QToolButton* FFormularios;
  QToolButton* FListagem;
  QMenu* FMenuFormularios;
  std::array<QAction*, mfCount> FAcoesFormularios{};
  std::array<QAction*, 3> FAcoesListagem{};
  bool FSelecionando = false;
};

// "Guias de Monitoramento": the list button, the grid of the monitoring guides and, below it, the grid of
// the current guide's procedures, kept in step with it.
class TPaginaGuiasMonitoramento : public QWidget {
  Q_OBJECT

public:
  TPaginaGuiasMonitoramento(const TListasGuias& AListas, QWidget* parent = nullptr);

  TGradeGuias* Grade() const { return FGrade; }
  TGradeGuias* GradeProcedimentos() const { return FGradeProcedimentos; }
  TListaGuiasModel* Modelo() const { return FModelo; }
  TListaGuiasModel* ModeloProcedimentos() const { return FModeloProcedimentos; }
  QToolButton* BotaoListagem() const { return FListagem; }
  QAction* AcaoListagem(TComandoListagem AComando) const { return FAcoesListagem[AComando]; }
  // The guide whose procedures show; -1 for none.
  int GuiaDosProcedimentos() const { return FGuia; }

  // Runs a refill of the rows, then focuses the first guide and shows its procedures.
  void Atualizar(const std::function<void()>& APreencher);

Q_SIGNALS:
  void listagem(int AComando);

private:
  void MostrarProcedimentos(int AGuia);

  const TListasGuias& FListas;
  TListaGuiasModel* FModelo;
  TListaGuiasModel* FModeloProcedimentos;
  TGradeGuias* FGrade;
  TGradeGuias* FGradeProcedimentos;
  QToolButton* FListagem;
  std::array<QAction*, 3> FAcoesListagem{};
  int FGuia = -1;
};

}  // namespace quelvar
