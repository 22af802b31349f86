/*
 * Draws every picture the windows share as vector paths on a 16 by 16 grid, so no image files are
 * needed. Pixmap scales the painter so one grid unit becomes lado/16 pixels, and IconeDesenhado
 * runs the same drawing once for each of the sizes 16, 24 and 32 and adds each result to one
 * QIcon, so the style can pick the closest size. Small helpers in the anonymous namespace (a page
 * with a folded corner, a filled disc, a tick, a cross, an exclamation mark, a disc symbol) are
 * combined by the TdmControles methods, each of which wraps a single lambda. ImagemAreaAbrir skips
 * the QIcon and returns one pixmap at the side the caller asks for.
 */
#include "app/gui/icones.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace quelvar {
namespace {

using Desenho = std::function<void(QPainter&)>;

// Renders one drawing at lado by lado pixels. The fill comes first because a new QPixmap's
// contents are undefined, and whatever the drawing leaves bare must stay transparent. With lado 24
// the scale is 1.5, so a grid point at x 10 lands on pixel 15; with lado 32 it lands on pixel 20.
QPixmap Pixmap(const Desenho& desenho, int lado) {
  QPixmap pixmap(lado, lado);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Drawings put outlines on half units such as 1.5, so at 16 pixels a 1-wide pen covers exactly
  // one pixel column instead of blurring across two.
  p.scale(lado / 16.0, lado / 16.0);
  desenho(p);
  return pixmap;
}

const QColor kContorno(90, 90, 90);

// The outline runs from the top left to the start of the fold at (10, 1.5), cuts across to (13,
// 4.5) and closes. The two extra lines draw the fold's inner edge. The pen and brush stay set for
// whatever the caller draws next. IconeFecharTodos passes another fill for the page behind.
void Documento(QPainter& p, const QColor& fundo = Qt::white) {
  QPainterPath path;
  path.moveTo(3, 1.5);
  path.lineTo(10, 1.5);
  path.lineTo(13, 4.5);
  path.lineTo(13, 14.5);
  path.lineTo(3, 14.5);
  path.closeSubpath();
  p.setPen(QPen(kContorno, 1));
  p.setBrush(fundo);
  p.drawPath(path);
  p.drawLine(QPointF(10, 1.5), QPointF(10, 4.5));
  p.drawLine(QPointF(10, 4.5), QPointF(13, 4.5));
}

// A disc 13 units across, used under the state pictures. Its edge uses a darker shade of the same
// colour: darker(130) divides the brightness by 1.3.
void Circulo(QPainter& p, const QColor& cor) {
  p.setPen(QPen(cor.darker(130), 1));
  p.setBrush(cor);
  p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
}

// Round caps and joins keep the ends of the thick stroke from squaring off. NoBrush stops the open
// path from being filled as a triangle.
void Check(QPainter& p, const QColor& cor, qreal largura) {
  p.setPen(QPen(cor, largura, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  QPainterPath path;
  path.moveTo(4.5, 8.5);
  path.lineTo(7, 11);
  path.lineTo(11.5, 5.5);
  p.drawPath(path);
}

void Xis(QPainter& p, const QRectF& r, const QColor& cor, qreal largura) {
  p.setPen(QPen(cor, largura, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(r.topLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomLeft());
}

// The stroke ends 3 units above base, which leaves a gap before the dot. With a 2-wide round pen
// the single point shows as a dot. For the octagon the values 8, 4.5 and 11.5 give a stroke from y
// 4.5 to 8.5 and a dot at 11.5.
void Exclamacao(QPainter& p, qreal x, qreal topo, qreal base, const QColor& cor) {
  p.setPen(QPen(cor, 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(x, topo), QPointF(x, base - 3));
  p.drawPoint(QPointF(x, base));
}

// save and restore keep the translate and scale from leaking into the caller's painter. At escala
// 0.7 the 13-unit body shrinks to 9.1. Offset by 5, it spans about 6 to 15.2, which is still
// inside the grid.
void Disquete(QPainter& p, qreal dx, qreal dy, qreal escala) {
  p.save();
  p.translate(dx, dy);
  p.scale(escala, escala);
  p.setPen(QPen(QColor(30, 60, 120), 1));
  p.setBrush(QColor(60, 110, 190));
  p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4, 2, 8, 5));
  p.setBrush(QColor(200, 210, 225));
  p.drawRect(QRectF(4.5, 9.5, 7, 5));
  p.restore();
}

}  // namespace

// Each size is a fresh render, not a scaled copy of the 16-pixel one.
QIcon IconeDesenhado(const std::function<void(QPainter&)>& ADesenho) {
  QIcon icone;
  for (int lado : {16, 24, 32}) icone.addPixmap(Pixmap(ADesenho, lado));
  return icone;
}

// All five pictures are built on each call, and the switch returns the one for ACodigo. A code
// outside these five falls through to an empty QIcon.
QIcon TdmControles::ImagemEstado(TCodigoEstadoArquivo ACodigo) {
  const QIcon validando = IconeDesenhado([](QPainter& p) {
    Circulo(p, QColor(70, 130, 210));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(8, 4));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
  });
  const QIcon valido = IconeDesenhado([](QPainter& p) {
    Circulo(p, QColor(40, 160, 70));
    Check(p, Qt::white, 2);
  });
  const QIcon erros = IconeDesenhado([](QPainter& p) {
    Circulo(p, QColor(215, 45, 45));
    Xis(p, QRectF(5.5, 5.5, 5, 5), Qt::white, 2);
  });
  const QIcon malFormado = IconeDesenhado([](QPainter& p) {
    // An octagon: the file cannot be read as it is.
    QPolygonF octogono;
    // Eight points with each corner cut 4 units off the square from 1.5 to 14.5.
    for (const auto& [x, y] : {std::pair{5.5, 1.5}, {10.5, 1.5}, {14.5, 5.5}, {14.5, 10.5}, {10.5, 14.5},
                               {5.5, 14.5}, {1.5, 10.5}, {1.5, 5.5}})
      octogono << QPointF(x, y);
    p.setPen(QPen(QColor(90, 0, 0), 1));
    p.setBrush(QColor(140, 20, 20));
    p.drawPolygon(octogono);
    Exclamacao(p, 8, 4.5, 11.5, Qt::white);
  });
  const QIcon advertencias = IconeDesenhado([](QPainter& p) {
    QPolygonF triangulo;
    triangulo << QPointF(8, 1.5) << QPointF(15, 14.5) << QPointF(1, 14.5);
    p.setPen(QPen(QColor(170, 120, 0), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(250, 200, 40));
    p.drawPolygon(triangulo);
    Exclamacao(p, 8, 6, 12.5, QColor(60, 40, 0));
  });
  switch (ACodigo) {
    case ceValidando: return validando;
    case ceValido: return valido;
    case ceErros: return erros;
    case ceMalFormado: return malFormado;
    case ceAdvertencias: return advertencias;
  }
  return {};
}

QIcon TdmControles::IconeEditor() {
  const QIcon icone = IconeDesenhado([](QPainter& p) {
    Documento(p);
    p.setPen(QPen(QColor(200, 90, 20), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF{QPointF(7, 7.5), QPointF(5, 9.5), QPointF(7, 11.5)});
    p.drawPolyline(QPolygonF{QPointF(9, 7.5), QPointF(11, 9.5), QPointF(9, 11.5)});
  });
  return icone;
}

// The back of the folder, with its tab, is drawn first. The lighter front flap is drawn after it
// so it covers the lower part of the back; reversing the order would hide the flap.
QIcon TdmControles::IconeAbrir() {
  const QIcon icone = IconeDesenhado([](QPainter& p) {
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(240, 200, 90));
    QPainterPath fundo;
    fundo.moveTo(1.5, 3.5);
    fundo.lineTo(6, 3.5);
    fundo.lineTo(7.5, 5);
    fundo.lineTo(13.5, 5);
    fundo.lineTo(13.5, 13.5);
    fundo.lineTo(1.5, 13.5);
    fundo.closeSubpath();
    p.drawPath(fundo);
    p.setBrush(QColor(250, 220, 120));
    QPolygonF frente{QPointF(1.5, 13.5), QPointF(4, 7.5), QPointF(15, 7.5), QPointF(13.5, 13.5)};
    p.drawPolygon(frente);
  });
  return icone;
}

QIcon TdmControles::IconeSalvar() {
  const QIcon icone = IconeDesenhado([](QPainter& p) { Disquete(p, 0, 0, 1); });
  return icone;
}

// Two half-size discs, the second moved 5 units right and down, so it overlaps the first from its
// lower right.
QIcon TdmControles::IconeSalvarTodos() {
  const QIcon icone = IconeDesenhado([](QPainter& p) {
    Disquete(p, 0, 0, 0.7);
    Disquete(p, 5, 5, 0.7);
  });
  return icone;
}

QIcon TdmControles::IconeFechar() {
  const QIcon icone = IconeDesenhado([](QPainter& p) {
    Documento(p);
    Xis(p, QRectF(6, 7, 4.5, 4.5), QColor(200, 40, 40), 1.8);
  });
  return icone;
}

// The back page is shifted up and left inside save/restore. The front page's shift is left in
// place, so the cross's rectangle is given in the shifted frame and ends up at 7, 7.5 on the grid.
QIcon TdmControles::IconeFecharTodos() {
  const QIcon icone = IconeDesenhado([](QPainter& p) {
    p.save();
    p.translate(-1.5, -1);
    Documento(p, QColor(235, 235, 235));
    p.restore();
    p.translate(1.5, 1);
    Documento(p);
    Xis(p, QRectF(5.5, 6.5, 4.5, 4.5), QColor(200, 40, 40), 1.8);
  });
  return icone;
}

QIcon TdmControles::IconeLocalizar() {
  const QIcon icone = IconeDesenhado([](QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1.6));
    p.setBrush(QColor(210, 230, 250));
    p.drawEllipse(QRectF(2, 2, 8.5, 8.5));
    p.setPen(QPen(QColor(60, 60, 60), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
  });
  return icone;
}

// The translate moves the tick's points, which span x 4.5 to 11.5 and y 5.5 to 11, down and right
// into the page's lower part.
QIcon TdmControles::IconeValidar() {
  const QIcon icone = IconeDesenhado([](QPainter& p) {
    Documento(p);
    p.translate(1, 2);
    Check(p, QColor(30, 150, 60), 2);
  });
  return icone;
}

QIcon TdmControles::IconeFormatar() {
  const QIcon icone = IconeDesenhado([](QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1.6, Qt::SolidLine, Qt::RoundCap));
    const qreal recuos[] = {1.5, 4.5, 7.5, 4.5, 1.5};
    for (int i = 0; i < 5; ++i) p.drawLine(QPointF(recuos[i], 2.5 + i * 2.8), QPointF(14.5, 2.5 + i * 2.8));
  });
  return icone;
}

QIcon TdmControles::IconeConverter() {
  const QIcon icone = IconeDesenhado([](QPainter& p) {
    p.setPen(QPen(QColor(40, 110, 200), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(2, 5), QPointF(13, 5));
    p.drawPolyline(QPolygonF{QPointF(10, 2), QPointF(13, 5), QPointF(10, 8)});
    p.setPen(QPen(QColor(30, 150, 60), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(14, 11), QPointF(3, 11));
    p.drawPolyline(QPolygonF{QPointF(6, 8), QPointF(3, 11), QPointF(6, 14)});
  });
  return icone;
}

// Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The arc
// starts at 90° (the top) and sweeps 270°, so the top-right quarter stays open, and the arrowhead
// triangle sits there.
QIcon TdmControles::IconeAtualizacoes() {
  const QIcon icone = IconeDesenhado([](QPainter& p) {
    p.setPen(QPen(QColor(30, 150, 60), 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 90 * 16, 270 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 150, 60));
    p.drawPolygon(QPolygonF{QPointF(7, 0), QPointF(11.5, 2.5), QPointF(7, 5.5)});
  });
  return icone;
}

QIcon TdmControles::IconeMensagens() {
  const QIcon icone = IconeDesenhado([](QPainter& p) {
    p.setPen(QPen(kContorno, 1));
    p.setBrush(QColor(250, 250, 240));
    p.drawRect(QRectF(1.5, 3.5, 13, 9));
    p.drawPolyline(QPolygonF{QPointF(1.5, 3.5), QPointF(8, 9), QPointF(14.5, 3.5)});
  });
  return icone;
}

// The same grid scale as the icons: with ALado 64 each unit is 4 pixels.
QPixmap TdmControles::ImagemAreaAbrir(int ALado) {
  return Pixmap(
      [](QPainter& p) {
        Documento(p);
        p.setPen(QPen(QColor(40, 110, 200), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(8, 6), QPointF(8, 12));
        p.drawPolyline(QPolygonF{QPointF(5.5, 9.5), QPointF(8, 12), QPointF(10.5, 9.5)});
      },
      ALado);
}

}  // namespace quelvar
