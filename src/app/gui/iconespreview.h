// The pictures of the preview's tool bar: small drawings of our own, as the other windows have.
#pragma once

#include <QIcon>
#include <QString>

namespace quelvar {

// The picture of a tool-bar action of the preview, by its caption ("Imprimir", "Ampliar", ...); none for
// another caption.
QIcon IconePreview(const QString& ACaption);

}  // namespace quelvar
