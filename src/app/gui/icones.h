// The pictures the windows share: small drawings of our own.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <functional>

class QPainter;

#include "app/core/areatrabalho.h"

namespace quelvar {

// A drawing of our own on a 16 by 16 grid, as an icon at 16, 24 and 32 pixels.
QIcon IconeDesenhado(const std::function<void(QPainter&)>& ADesenho);

class TdmControles {
public:
  TdmControles() = delete;

  // The gallery picture of a file's state; ceAdvertencias has its own picture too.
  static QIcon ImagemEstado(TCodigoEstadoArquivo ACodigo);
  // The icon of an editor's tab.
  static QIcon IconeEditor();

  // The tool bar's and menus' pictures.
  static QIcon IconeAbrir();
  static QIcon IconeSalvar();
  static QIcon IconeSalvarTodos();
  static QIcon IconeFechar();
  static QIcon IconeFecharTodos();
  static QIcon IconeLocalizar();
  static QIcon IconeValidar();
  static QIcon IconeFormatar();
  static QIcon IconeConverter();
  static QIcon IconeAtualizacoes();
  static QIcon IconeMensagens();

  // The large picture of the drop zone.
  static QPixmap ImagemAreaAbrir(int ALado);
};

}  // namespace quelvar
