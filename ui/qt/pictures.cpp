#include "ui/qt/pictures.h"

#include <QImageReader>

namespace abaquin {

QString picturePath(const QString& name) {
    return QStringLiteral(":/pictures/") + name + QStringLiteral(".png");
}

// The pictures are all PNG and are read as such: left to find the format out, the reader first
// loads every image format plugin installed to ask each whether it reads the file.
QImage readPngImage(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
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
