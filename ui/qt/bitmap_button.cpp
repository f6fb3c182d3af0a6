#include "ui/qt/bitmap_button.h"

#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QPainter>

namespace abaquin {
namespace {

// The pictures are all PNG and are read as such: left to find the format out, the reader first
// loads every image format plugin installed to ask each whether it reads the file.
QPixmap readPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

}  // namespace

QString picturePath(const QString& name) {
    return QStringLiteral(":/pictures/") + name + QStringLiteral(".png");
}

QPixmap readPicture(const QString& name) {
    return readPng(picturePath(name));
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

bool CBitmapButton::LoadBitmaps(const QString& normal, const QString& pressed,
                                const QString& focused) {
    normal_ = {picturePath(normal), {}};
    pressed_ = {picturePath(pressed), {}};
    focused_ = {picturePath(focused), {}};
    for (Picture* picture : {&normal_, &pressed_, &focused_}) {
        if (!QFile::exists(picture->path)) return false;
    }
    return !pixmapOf(normal_).isNull();
}

const QPixmap& CBitmapButton::pixmapOf(Picture& picture) {
    if (picture.pixmap.isNull()) picture.pixmap = readPng(picture.path);
    return picture.pixmap;
}

void CBitmapButton::paintEvent(QPaintEvent*) {
    Picture& picture = isDown() ? pressed_ : hasFocus() ? focused_ : normal_;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The pictures are drawn large, so that they stay sharp when scaled to the button.
    painter.drawPixmap(rect(), pixmapOf(picture));
}

}  // namespace abaquin
