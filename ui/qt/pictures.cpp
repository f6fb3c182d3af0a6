#include "ui/qt/pictures.h"

#include <QImageReader>

namespace abaquin {

QString picturePath(const QString& name) {
    return QStringLiteral(":/pictures/") + name + QStringLiteral(".png");
}

QString facePath(const QString& name) {
    return QStringLiteral(":/pictures/") + name + QStringLiteral(".pgm");
}

namespace {

// Each picture is read in the format it is stored in: left to find the format out, the reader
// first loads every image format plugin installed to ask each whether it reads the file.
QImage readImage(const QString& path, const char* format) {
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace

QImage readPngImage(const QString& path) {
    return readImage(path, "png");
}

// A key face is a few thousand bytes of grey: inflating it as PNG cost the first frame more than
// drawing all the keys' frames, where copying it costs next to nothing.
QImage readPgmImage(const QString& path) {
    return readImage(path, "pgm");
}

QPixmap readPicture(const QString& name) {
    return QPixmap::fromImage(readPngImage(picturePath(name)));
}

QIcon pictureIcon(const QString& name) {
    return QIcon(readPicture(name));
}

QIcon applicationIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(readPicture(QStringLiteral("abaquin-%1").arg(size)));
    return icon;
}

}  // namespace abaquin
