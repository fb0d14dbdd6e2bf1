#pragma once

#include <QPixmap>
#include <QString>

class QSize;

// Skin pictures that our own paint code draws: rendered from the drawing compiled in beside
// the picture where there is one (a few shapes render in a fraction of what decoding the
// picture costs, to the same pixels), else decoded from the picture for the screen's pixel
// ratio; either way at the pixel size asked.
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
