/*
 * Turns each caption of the preview tool bar into a drawing and then into an icon through
 * IconeDesenhado, so these pictures share the grid and the sizes of the other windows' icons.
 * Every drawing lives in one map that is built on the first call and kept. Small helpers draw the
 * parts that several captions share: a page, a magnifier, a plus or minus sign, a triangle arrow,
 * a grid and a coloured label. The caption is looked up as an exact string, accents and case
 * included.
 */
#include "app/gui/iconespreview.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <map>

#include "app/gui/icones.h"

namespace quelvar {
namespace {

using Desenho = std::function<void(QPainter&)>;

const QColor kContorno(90, 90, 90);
const QColor kAzul(40, 90, 170);

// A plain rectangle, used as a page. The pen and brush stay set afterwards.
void Pagina(QPainter& p, const QRectF& r, const QColor& fundo = Qt::white) {
  p.setPen(QPen(kContorno, 1));
  p.setBrush(fundo);
  p.drawRect(r);
}

// A lens 9.5 units across, centred at 6.25, with a handle from the lens' edge to the corner.
// Ampliar, Reduzir and Zoom 100% draw over the lens.
void Lupa(QPainter& p) {
  p.setPen(QPen(kContorno, 1.4));
  p.setBrush(QColor(235, 245, 255));
  p.drawEllipse(QRectF(1.5, 1.5, 9.5, 9.5));
  p.setPen(QPen(QColor(120, 80, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(10.5, 10.5), QPointF(14.5, 14.5));
}

// Both bars cross at 6.25, the centre of the lens (1.5 + 9.5 / 2). The vertical bar turns the
// minus into a plus.
void Sinal(QPainter& p, bool mais) {
  p.setPen(QPen(kAzul, 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(4, 6.25), QPointF(8.5, 6.25));
  if (mais) p.drawLine(QPointF(6.25, 4), QPointF(6.25, 8.5));
}

// A triangle pointing left or right, with or without a bar at its tip.
void Seta(QPainter& p, bool direita, bool barra) {
  p.setPen(Qt::NoPen);
  p.setBrush(kAzul);
  QPolygonF t;
  if (direita) t << QPointF(5, 3) << QPointF(11, 8) << QPointF(5, 13);
  else t << QPointF(11, 3) << QPointF(5, 8) << QPointF(11, 13);
  p.drawPolygon(t);
  // The bar sits just past the tip: from 11.5 for the right tip at 11, and ending at 4.5 for the
  // left tip at 5.
  if (barra) p.drawRect(direita ? QRectF(11.5, 3, 2, 10) : QRectF(2.5, 3, 2, 10));
}

// Inner lines split r into equal parts. For 2 columns on a 10-wide rectangle from x 3.5 there is
// one line at 8.5. For 4 rows on a 13-high rectangle from y 1.5 the lines fall at 4.75, 8 and
// 11.25.
void Grade(QPainter& p, const QRectF& r, int colunas, int linhas) {
  p.setPen(QPen(kContorno, 0.8));
  p.setBrush(Qt::white);
  p.drawRect(r);
  for (int c = 1; c < colunas; ++c) {
    const double x = r.left() + r.width() * c / colunas;
    p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
  }
  for (int l = 1; l < linhas; ++l) {
    const double y = r.top() + r.height() * l / linhas;
    p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
  }
}

// The pixel size is in grid units, so the 5-unit text grows with the icon: 7.5 pixels at 24. The
// bold font and white pen stay on the painter afterwards.
void Etiqueta(QPainter& p, const QRectF& r, const QColor& cor, const QString& texto) {
  p.setPen(Qt::NoPen);
  p.setBrush(cor);
  p.drawRect(r);
  QFont fonte = p.font();
  fonte.setPixelSize(5);
  fonte.setBold(true);
  p.setFont(fonte);
  p.setPen(Qt::white);
  p.drawText(r, Qt::AlignCenter, texto);
}

// A function-local static, so the map is built once on first use. Its keys must match the captions
// exactly for IconePreview to find them.
const std::map<QString, Desenho>& Desenhos() {
  static const std::map<QString, Desenho> desenhos = {
      {QStringLiteral("Imprimir"),
       [](QPainter& p) {
         Pagina(p, QRectF(4.5, 1.5, 7, 5));
         p.setPen(QPen(kContorno, 1));
         p.setBrush(QColor(170, 175, 185));
         p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
         Pagina(p, QRectF(4.5, 10.5, 7, 4));
         p.setPen(QPen(QColor(40, 160, 70), 1.2));
         p.drawPoint(QPointF(12.5, 8.5));
       }},
      {QStringLiteral("Exportar para PDF"),
       [](QPainter& p) {
         Pagina(p, QRectF(3.5, 1.5, 10, 13));
         Etiqueta(p, QRectF(1.5, 8, 12, 5.5), QColor(200, 40, 40), QStringLiteral("PDF"));
       }},
      {QStringLiteral("Exportar para Excel"),
       [](QPainter& p) {
         Grade(p, QRectF(3.5, 1.5, 10, 13), 2, 4);
         Etiqueta(p, QRectF(1.5, 8, 12, 5.5), QColor(30, 130, 70), QStringLiteral("XLS"));
       }},
      {QStringLiteral("Ampliar"), [](QPainter& p) { Lupa(p); Sinal(p, true); }},
      {QStringLiteral("Reduzir"), [](QPainter& p) { Lupa(p); Sinal(p, false); }},
      {QStringLiteral("Zoom 100%"),
       [](QPainter& p) {
         Lupa(p);
         QFont fonte = p.font();
         fonte.setPixelSize(6);
         fonte.setBold(true);
         p.setFont(fonte);
         p.setPen(kAzul);
         p.drawText(QRectF(1.5, 1.5, 9.5, 9.5), Qt::AlignCenter, QStringLiteral("1:1"));
       }},
      {QStringLiteral("Ver Página Inteira"),
       [](QPainter& p) {
         p.setPen(QPen(kAzul, 1, Qt::DashLine));
         p.setBrush(Qt::NoBrush);
         p.drawRect(QRectF(1.5, 1.5, 13, 13));
         Pagina(p, QRectF(4.5, 3.5, 7, 9));
       }},
      {QStringLiteral("Ajustar à Largura da Página"),
       [](QPainter& p) {
         Pagina(p, QRectF(3.5, 1.5, 9, 13));
         p.setPen(QPen(kAzul, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
         p.drawLine(QPointF(1, 8), QPointF(15, 8));
         p.drawPolyline(QPolygonF{QPointF(3, 6), QPointF(1, 8), QPointF(3, 10)});
         p.drawPolyline(QPolygonF{QPointF(13, 6), QPointF(15, 8), QPointF(13, 10)});
       }},
      {QStringLiteral("Exibir/Ocultar Miniaturas"),
       [](QPainter& p) {
         Pagina(p, QRectF(1.5, 1.5, 4, 5));
         Pagina(p, QRectF(1.5, 9.5, 4, 5));
         Pagina(p, QRectF(7.5, 1.5, 7, 13), QColor(235, 240, 250));
       }},
      {QStringLiteral("Exibir/Ocultar Linhas do Grid"), [](QPainter& p) { Grade(p, QRectF(1.5, 1.5, 13, 13), 3, 3); }},
      {QStringLiteral("Exibir/Ocultar Títulos"),
       [](QPainter& p) {
         Grade(p, QRectF(1.5, 1.5, 13, 13), 3, 3);
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(170, 190, 220));
         p.drawRect(QRectF(2, 2, 12, 3.8));
         p.drawRect(QRectF(2, 2, 3.8, 12));
       }},
      {QStringLiteral("Recalcular"),
       [](QPainter& p) {
         p.setPen(QPen(QColor(40, 140, 70), 1.6, Qt::SolidLine, Qt::RoundCap));
         p.setBrush(Qt::NoBrush);
         // The arc starts at 30° and sweeps 280°, which leaves a 50° gap at the upper right, where
         // the arrowhead polygon sits.
         p.drawArc(QRectF(2.5, 2.5, 11, 11), 30 * 16, 280 * 16);
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(40, 140, 70));
         p.drawPolygon(QPolygonF{QPointF(10.5, 1), QPointF(14.5, 4.5), QPointF(9.5, 6.5)});
       }},
      {QStringLiteral("Primeira Página"), [](QPainter& p) { Seta(p, false, true); }},
      {QStringLiteral("Página Anterior"), [](QPainter& p) { Seta(p, false, false); }},
      {QStringLiteral("Próxima Página"), [](QPainter& p) { Seta(p, true, false); }},
      {QStringLiteral("Última Página"), [](QPainter& p) { Seta(p, true, true); }},
      {QStringLiteral("Fechar"),
       [](QPainter& p) {
         p.setPen(QPen(QColor(200, 50, 50), 2.2, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(4, 4), QPointF(12, 12));
         p.drawLine(QPointF(12, 4), QPointF(4, 12));
       }},
  };
  return desenhos;
}

}  // namespace

QIcon IconePreview(const QString& ACaption) {
  const auto& desenhos = Desenhos();
  auto it = desenhos.find(ACaption);
  // A caption not in the map gives a null QIcon, so that action shows no picture.
  return it == desenhos.end() ? QIcon() : IconeDesenhado(it->second);
}

}  // namespace quelvar
