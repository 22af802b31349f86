// The guide grids on their own: the banded header, the row indicator, headers, formats and the keyboard.
#include "app/gui/listaguias.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTimer>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "../guias_fixture.h"

namespace quelvar {
namespace {

// The "Guias TISS" tab over the lists of a bound fixture, shown wide enough for every column.
struct PaginaTiss {
  test::BoundFile bound;
  TListasGuias listas;
  std::unique_ptr<TPaginaGuiasTiss> pagina;

  explicit PaginaTiss(const char* fixture) : bound(test::Bind(fixture)) {
    pagina = std::make_unique<TPaginaGuiasTiss>(listas);
    pagina->Atualizar([&] { ExibirGuias(*bound.arquivo, listas); });
    pagina->resize(2000, 400);
    pagina->show();
    QApplication::processEvents();
  }
  TGradeGuias* Grade() const { return pagina->Grade(); }
  TCabecalhoBandas* Cabecalho() const { return pagina->Grade()->Cabecalho(); }
};

// Whether two parts of a picture hold the same pixels.
bool SamePixels(const QImage& image, const QRect& a, const QRect& b) { return image.copy(a) == image.copy(b); }

// Whether a part of a picture holds a pixel much darker than the header's face: text or a mark.
bool HasDarkPixel(const QImage& image, const QRect& area) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 100) return true;
  return false;
}

TEST(ListaGuias, BandsSpanTheirColumnsWhereverTheyStandAndAreDrawnOverThem) {
  PaginaTiss tab("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  TCabecalhoBandas* header = tab.Cabecalho();
  ASSERT_GT(header->AlturaBandas(), 0);
  EXPECT_EQ(header->height(), header->sizeHint().height());
  // "DADOS DA GUIA" over Ordem..Valor Total, "DADOS DO BENEFICIÁRIO" right after, then the authorisation.
  const QRect guia = header->RetanguloBanda(0);
  const QRect beneficiario = header->RetanguloBanda(1);
  const QRect autorizacao = header->RetanguloBanda(2);
  EXPECT_EQ(guia.left(), header->sectionViewportPosition(0));
  EXPECT_EQ(guia.right() + 1, header->sectionViewportPosition(3) + header->sectionSize(3));
  EXPECT_EQ(beneficiario.left(), guia.right() + 1);
  EXPECT_EQ(autorizacao.left(), beneficiario.right() + 1);
  EXPECT_EQ(guia.height(), header->AlturaBandas());

  // The captions are drawn in the band row, the column headers below it.
  const QImage image = header->grab().toImage();
  EXPECT_TRUE(HasDarkPixel(image, guia.adjusted(4, 3, -4, -3)));
  EXPECT_TRUE(HasDarkPixel(image, QRect(header->sectionViewportPosition(2), header->AlturaBandas() + 2,
                                        header->sectionSize(2), header->height() - header->AlturaBandas() - 4)));

  // Moving a column within its band is kept; out of it, or into another band, it goes back.
  header->moveSection(0, 2);
  EXPECT_EQ(header->logicalIndex(2), 0);
  EXPECT_EQ(header->RetanguloBanda(0), guia);
  header->moveSection(header->visualIndex(5), 0);
  EXPECT_EQ(header->visualIndex(5), 5);
  header->moveSection(header->visualIndex(1), 6);
  EXPECT_EQ(header->visualIndex(1), 0);

  // A hidden band is not drawn and leaves no room.
  tab.Grade()->DefinirBandaVisivel(kBandaAutorizacao, false);
  EXPECT_TRUE(header->RetanguloBanda(2).isEmpty());
  EXPECT_FALSE(tab.Grade()->BandaVisivel(kBandaAutorizacao));
  for (int column = 6; column < 10; ++column) EXPECT_TRUE(tab.Grade()->isColumnHidden(column));
}

TEST(ListaGuias, ACaptionWiderThanThePartOfItsBandInSightIsCutAtItsEndWithinThatPart) {
  PaginaTiss tab("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  TCabecalhoBandas* header = tab.Cabecalho();
  const QString titulo = QString::fromUtf8("DADOS DO BENEFICIÁRIO");
  EXPECT_EQ(header->OpcaoBanda(0).text, QString::fromUtf8("DADOS DA GUIA"));
  EXPECT_EQ(header->OpcaoBanda(1).text, titulo);

  // The grid narrowed until only the first 60 pixels of "DADOS DO BENEFICIÁRIO" are in sight.
  const int inicio = header->RetanguloBanda(1).left();
  tab.pagina->resize(tab.pagina->width() - (header->viewport()->width() - (inicio + 60)), 400);
  QApplication::processEvents();
  ASSERT_EQ(header->viewport()->width(), inicio + 60);
  const QStyleOptionHeader opcao = header->OpcaoBanda(1);
  EXPECT_EQ(opcao.rect.left(), inicio);
  EXPECT_TRUE(opcao.text.endsWith(QChar(0x2026))) << opcao.text.toStdString();
  EXPECT_TRUE(titulo.startsWith(opcao.text.chopped(1))) << opcao.text.toStdString();
  const QRect rotulo = header->style()->subElementRect(QStyle::SE_HeaderLabel, &opcao, header);
  EXPECT_LE(opcao.fontMetrics.horizontalAdvance(opcao.text), rotulo.width());
  // Drawn there.
  EXPECT_TRUE(
      HasDarkPixel(header->grab().toImage(), QRect(rotulo.left(), 3, rotulo.width(), header->AlturaBandas() - 6)));
  // The band before it, in sight whole, keeps its whole caption.
  EXPECT_EQ(header->OpcaoBanda(0).text, QString::fromUtf8("DADOS DA GUIA"));
}

TEST(ListaGuias, TheRowIndicatorMarksTheFocusedRowOrTheCheckedOnes) {
  PaginaTiss tab("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  TIndicadorLinhas* indicator = tab.Grade()->Indicador();
  auto section = [&](int row) {
    return QRect(0, indicator->sectionViewportPosition(row), indicator->width(), indicator->sectionSize(row));
  };
  const QImage browsing = indicator->grab().toImage();
  EXPECT_FALSE(SamePixels(browsing, section(0), section(1)));  // the focused row's mark
  EXPECT_TRUE(SamePixels(browsing, section(1), section(2)));

  tab.pagina->AplicarModo(ModoSelecaoGuias(true));
  tab.Grade()->selectRow(1);
  const QImage selecting = indicator->grab().toImage();
  EXPECT_FALSE(SamePixels(selecting, section(1), section(0)));  // checked against unchecked
  EXPECT_TRUE(SamePixels(selecting, section(0), section(2)));
  EXPECT_NE(browsing.copy(section(2)), selecting.copy(section(2)));  // an empty box is drawn too
}

TEST(ListaGuias, ColumnsShowTheirHeadersHintsAlignmentsAndRoomForTheirHeaders) {
  PaginaTiss tab("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  const QAbstractItemModel* model = tab.Grade()->model();
  std::vector<std::string> headers;
  for (int c = 0; c < model->columnCount(); ++c)
    headers.push_back(model->headerData(c, Qt::Horizontal).toString().toStdString());
  EXPECT_EQ(headers, (std::vector<std::string>{"Ordem", "Tipo de Guia", "Número da Guia", "Valor Total",
                                               "Número da Carteira", "Nome", "Número Guia Operadora",
                                               "Data Autorização", "Senha", "Data Validade"}));
  // A short header gives the field's label as its hint.
  EXPECT_EQ(model->headerData(5, Qt::Horizontal, Qt::ToolTipRole).toString(), "Nome do Beneficiário");
  EXPECT_EQ(model->headerData(6, Qt::Horizontal, Qt::ToolTipRole).toString(), "Número da Guia na Operadora");
  EXPECT_FALSE(model->headerData(2, Qt::Horizontal, Qt::ToolTipRole).isValid());
  struct Case {
    int column;
    Qt::Alignment alignment;
  } cases[] = {{1, Qt::AlignCenter}, {2, Qt::AlignLeft | Qt::AlignVCenter}, {3, Qt::AlignRight | Qt::AlignVCenter},
               {7, Qt::AlignCenter}};
  for (const Case& c : cases)
    EXPECT_EQ(model->index(0, c.column).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), c.alignment) << c.column;
  const QFontMetrics metrics(tab.Cabecalho()->font());
  for (int c = 0; c < model->columnCount(); ++c)
    EXPECT_GT(tab.Cabecalho()->sectionSize(c), metrics.horizontalAdvance(model->headerData(c, Qt::Horizontal).toString()))
        << c;
  // A 70-character name gets more room than a 20-character number.
  EXPECT_GT(tab.Cabecalho()->sectionSize(5), tab.Cabecalho()->sectionSize(2));

  // The monitoring dates carry their longer header as the hint; the procedures have no bands.
  TListasGuias listas;
  TPaginaGuiasMonitoramento monitoramento(listas);
  const QAbstractItemModel* guias = monitoramento.Grade()->model();
  EXPECT_EQ(guias->headerData(16, Qt::Horizontal).toString(), "Realização");
  EXPECT_EQ(guias->headerData(16, Qt::Horizontal, Qt::ToolTipRole).toString(), "Data de Realização");
  EXPECT_EQ(monitoramento.GradeProcedimentos()->Cabecalho()->AlturaBandas(), 0);
  EXPECT_EQ(monitoramento.GradeProcedimentos()->model()->rowCount(), 0);
}

TEST(ListaGuias, TheHeadersMenuShowsAndHidesTheColumnsOfTheBandsOnShow) {
  PaginaTiss tab("app/lote_consulta_sem_valor_3_05_00.xml");  // consulta guides alone: no authorisation band
  TGradeGuias* grade = tab.Grade();
  ASSERT_FALSE(grade->BandaVisivel(kBandaAutorizacao));
  std::vector<std::string> entries;
  auto chooseInMenu = [&](const QString& entry) {
    QTimer::singleShot(0, [&, entry] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      entries.clear();
      for (QAction* action : menu->actions())
        entries.push_back(action->text().toStdString() + (action->isChecked() ? "+" : "-"));
      for (QAction* action : menu->actions())
        if (action->text() == entry) action->trigger();
      menu->close();
    });
    emit grade->Cabecalho()->customContextMenuRequested(QPoint(10, 30));
  };
  chooseInMenu("Número da Carteira");
  EXPECT_EQ(entries, (std::vector<std::string>{"Ordem+", "Tipo de Guia+", "Número da Guia+", "Valor Total+",
                                               "Número da Carteira+", "Nome+"}));
  EXPECT_TRUE(grade->isColumnHidden(4));
  chooseInMenu("Número da Carteira");
  EXPECT_EQ(entries[4], "Número da Carteira-");
  EXPECT_FALSE(grade->isColumnHidden(4));
  EXPECT_FALSE(grade->BandaVisivel(kBandaAutorizacao));
}

TEST(ListaGuias, TypingSearchesTheFocusedColumnFromTheStartOfItsTexts) {
  PaginaTiss tab("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  TGradeGuias* grade = tab.Grade();
  grade->setFocus();
  grade->setCurrentIndex(grade->model()->index(0, 2));  // "Número da Guia"
  QTest::keyClicks(grade, "s-3");
  EXPECT_EQ(grade->LinhaAtual(), 2);
  // The same typed in another column finds nothing there and stays.
  QTest::qWait(QApplication::keyboardInputInterval() + 50);
  grade->setCurrentIndex(grade->model()->index(0, 3));
  QTest::keyClicks(grade, "s-3");
  EXPECT_EQ(grade->LinhaAtual(), 0);
}

}  // namespace
}  // namespace quelvar
