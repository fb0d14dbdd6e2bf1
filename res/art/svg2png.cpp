// Renders the hand-written skin drawings to PNG. Not part of the program build:
// make_skin.py compiles it on the fly. Input lines: "<svg> <png> <width> <height>".
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    // The application object is created before any SVG is loaded or painted.
    QGuiApplication app(argc, argv);
    // Exactly one argument is used, the job list; a missing or unreadable list exits with 2.
    if (argc < 2) {
        std::fprintf(stderr, "usage: svg2png <job list>\n");
        return 2;
    }
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return 2;
    QTextStream in(&list);
    int failures = 0;
    while (!in.atEnd()) {
        // Lines are split on tabs and need exactly four fields: SVG, PNG, width, height. Other
        // lines, including blank ones, are skipped without counting as failures.
        const QStringList job = in.readLine().split(QLatin1Char('\t'));
        if (job.size() != 4)
            continue;
        QSvgRenderer renderer(job.at(0));
        if (!renderer.isValid()) {
            std::fprintf(stderr, "invalid svg: %s\n", qPrintable(job.at(0)));
            ++failures;
            continue;
        }
        // Width and height come from toInt, so text that is not a number gives 0.
        QImage image(job.at(2).toInt(), job.at(3).toInt(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        renderer.render(&painter);
        painter.end();
        // The image is drawn premultiplied and converted to straight ARGB32 for saving; 9 is
        // passed as the quality value.
        if (!image.convertToFormat(QImage::Format_ARGB32).save(job.at(1), "PNG", 9)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(job.at(1)));
            ++failures;
        }
    }
    // A failed job does not stop the later ones; any failure turns the exit code into 1.
    return failures == 0 ? 0 : 1;
}
