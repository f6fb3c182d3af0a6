#include "ui/qt/bitmap_button.h"

#include <QFile>
#include <QIcon>
#include <QPainter>

namespace abaquin {

QString picturePath(const QString& name) {
    return QStringLiteral(":/pictures/") + name + QStringLiteral(".png");
}

QIcon pictureIcon(const QString& name) {
    // From a pixmap rather than QIcon's file constructor, which asks every image format plugin
    // whether it reads the file, loading them all, although the pictures are all PNG.
    return QIcon(QPixmap(picturePath(name)));
}

QIcon applicationIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        icon.addPixmap(QPixmap(picturePath(QStringLiteral("abaquin-%1").arg(size))));
    }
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
    if (picture.pixmap.isNull()) picture.pixmap.load(picture.path);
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
