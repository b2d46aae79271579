// Renders the program's icon from its drawing into the sizes a desktop looks for, laid out
// as an icon theme folder: rv38-make-icons ICON.svg OUTDIR SIZE... writes
// OUTDIR/<n>x<n>/apps/rv38.png for every size n.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <cstdio>

namespace {

constexpr int kLargestSize = 1024;

bool renderIcon(QSvgRenderer& drawing, int size, const QDir& out) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    drawing.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    const QString folder = out.filePath(QStringLiteral("%1x%1/apps").arg(size));
    const QString file = QDir(folder).filePath("rv38.png");
    if (QDir().mkpath(folder) && image.save(file, "png")) return true;
    std::fprintf(stderr, "rv38-make-icons: cannot write %s\n", qPrintable(file));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);  // image format plugins; no display needed
    if (argc < 4) {
        std::fprintf(stderr, "usage: rv38-make-icons ICON.svg OUTDIR SIZE...\n");
        return 1;
    }
    QSvgRenderer drawing(QString::fromLocal8Bit(argv[1]));
    if (!drawing.isValid()) {
        std::fprintf(stderr, "rv38-make-icons: cannot read the drawing %s\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    bool ok = true;
    for (int i = 3; i < argc; ++i) {
        bool isNumber = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&isNumber);
        if (!isNumber || size < 1 || size > kLargestSize) {
            std::fprintf(stderr, "rv38-make-icons: not an icon size: %s\n", argv[i]);
            return 1;
        }
        ok = renderIcon(drawing, size, out) && ok;
    }
    return ok ? 0 : 1;
}
