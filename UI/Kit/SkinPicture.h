#pragma once

#include <QPixmap>
#include <QString>

class QSize;

// Skin pictures that our own paint code draws, at the pixel size asked: decoded from the
// picture for the screen's pixel ratio, or, where that picture would be shown unscaled and
// its drawing is compiled in beside it, rendered from the drawing (a few shapes render to
// the same pixels in a fraction of what decoding costs).
namespace SkinPicture {

// The picture to decode for a screen of this pixel ratio: file, or its "@2x" twin beside
// it when the ratio is above 1 and the twin exists.
QString forRatio(const QString& file, qreal ratio);

// The drawing a ".png" picture was rendered from, when it is compiled in beside it (same
// name, ".svg"); empty otherwise.
QString drawingOf(const QString& file);

// The picture at these pixels for a screen of this ratio (the pixmap carries the ratio).
QPixmap read(const QString& file, const QSize& pixels, qreal ratio);

} // namespace SkinPicture
