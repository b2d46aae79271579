// Draws the main window's background tiles, BK_1.jpg (English) and BK_2.jpg (Chinese),
// into a folder: rv38-make-pictures OUTDIR.
//
// The main window repeats the picture over its whole area, but it drops the picture's
// outer column on each side: it repeats columns 1 .. width-2 (and rows alike). So the
// pattern is drawn periodic over kPeriod = kPicture - 2 pixels and placed at (1, 1), and
// the border rows and columns repeat the opposite edge of the pattern. Repeated either
// way (with or without the border) the tiles meet without a visible seam. Everything in
// the pattern is periodic: soft waves one period across, a faint grid whose spacing
// divides the period, and rings around the centre measured across the wrapped edges.
// No text is drawn: the tool runs on build machines without fonts or a display.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr int kPicture = 128;
constexpr int kPeriod = kPicture - 2;
constexpr int kGrid = 42;  // divides kPeriod
constexpr int kJpegQuality = 90;

struct Tint {
    int red, green, blue;  // base colour of the picture
};

// One period of the pattern, kPeriod square.
QImage drawPattern(Tint base) {
    QImage pattern(kPeriod, kPeriod, QImage::Format_RGB32);
    constexpr double kTwoPi = 2 * std::numbers::pi;
    constexpr double kCentre = kPeriod / 2.0;
    for (int y = 0; y < kPeriod; ++y) {
        for (int x = 0; x < kPeriod; ++x) {
            // Gentle light and shade, one period across in each direction.
            double shade = 6.0 * std::cos(kTwoPi * x / kPeriod) + 6.0 * std::cos(kTwoPi * y / kPeriod);
            // Rings around the centre, fading out well before the edge.
            const double dx = std::min(std::abs(x - kCentre), kPeriod - std::abs(x - kCentre));
            const double dy = std::min(std::abs(y - kCentre), kPeriod - std::abs(y - kCentre));
            const double r = std::hypot(dx, dy);
            const double fade = std::clamp(1.0 - r / (kCentre * 0.9), 0.0, 1.0);
            shade += 5.0 * fade * std::cos(kTwoPi * r / 12.0);
            const auto channel = [&](int value) {
                return std::clamp(static_cast<int>(std::lround(value + shade)), 0, 255);
            };
            pattern.setPixel(x, y, qRgb(channel(base.red), channel(base.green), channel(base.blue)));
        }
    }
    // The grid lines sit half a spacing in from the edges, away from the border.
    QPainter painter(&pattern);
    painter.setPen(QColor(255, 255, 255, 28));
    for (int i = kGrid / 2; i < kPeriod; i += kGrid) {
        painter.drawLine(i, 0, i, kPeriod - 1);
        painter.drawLine(0, i, kPeriod - 1, i);
    }
    painter.end();
    return pattern;
}

// The pattern at (1, 1) with a one-pixel border that continues it across the edges.
QImage drawPicture(Tint base) {
    const QImage pattern = drawPattern(base);
    QImage picture(kPicture, kPicture, QImage::Format_RGB32);
    for (int y = 0; y < kPicture; ++y) {
        for (int x = 0; x < kPicture; ++x) {
            picture.setPixel(x, y, pattern.pixel((x - 1 + kPeriod) % kPeriod, (y - 1 + kPeriod) % kPeriod));
        }
    }
    return picture;
}

bool writeJpeg(const QImage& image, const QString& file) {
    QImageWriter writer(file, "jpg");
    writer.setQuality(kJpegQuality);
    if (writer.write(image)) return true;
    std::fprintf(stderr, "rv38-make-pictures: cannot write %s: %s\n", qPrintable(file),
                 qPrintable(writer.errorString()));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);  // image format plugins; no display needed
    if (argc != 2) {
        std::fprintf(stderr, "usage: rv38-make-pictures OUTDIR\n");
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // English on a cool blue-grey, Chinese a shade warmer.
    const bool ok = writeJpeg(drawPicture({196, 210, 226}), folder.filePath("BK_1.jpg")) &
                    writeJpeg(drawPicture({206, 210, 220}), folder.filePath("BK_2.jpg"));
    return ok ? 0 : 1;
}
