#include "UI/Kit/SkinPicture.h"

#include <QFileInfo>
#include <QImageReader>

namespace SkinPicture {

QString forRatio(const QString& file, qreal ratio)
{
    if (ratio <= 1.0)
        return file;
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    const QString twice
        = dot < 0 ? file + QStringLiteral("@2x") : file.left(dot) + QStringLiteral("@2x") + file.mid(dot);
    return QFileInfo::exists(twice) ? twice : file;
}

QString drawingOf(const QString& file)
{
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || file.midRef(dot).compare(QLatin1String(".png"), Qt::CaseInsensitive) != 0)
        return QString();
    const QString drawing = file.left(dot) + QStringLiteral(".svg");
    return QFileInfo::exists(drawing) ? drawing : QString();
}

QPixmap read(const QString& file, const QSize& pixels, qreal ratio)
{
    // The drawing only where the picture would be shown unscaled: it renders to the
    // picture's very pixels there, and a scaled picture looks a little different.
    const QString picture = forRatio(file, ratio);
    const QString drawing = drawingOf(file);
    const bool drawn = !drawing.isEmpty() && QImageReader(picture).size() == pixels;
    QImageReader reader(drawn ? drawing : picture);
    if (reader.size() != pixels)
        reader.setScaledSize(pixels);
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace SkinPicture
