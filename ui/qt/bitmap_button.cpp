#include "ui/qt/bitmap_button.h"

#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <utility>

namespace abaquin {
namespace {

// The pictures are all PNG and are read as such: left to find the format out, the reader first
// loads every image format plugin installed to ask each whether it reads the file.
QImage readPngImage(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap readPng(const QString& path) {
    return QPixmap::fromImage(readPngImage(path));
}

// A key's face is a grey picture of how much of each pixel its symbol covers (draw-pictures
// writes it so), read as the alpha of an image; a null image when it is anything else.
QImage readCoverage(const QString& path) {
    QImage image = readPngImage(path);
    if (image.format() != QImage::Format_Grayscale8 ||
        !image.reinterpretAsFormat(QImage::Format_Alpha8)) {
        return {};
    }
    return image;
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
    return !coverageOf(normal_).isNull();
}

const QImage& CBitmapButton::coverageOf(Picture& picture) {
    if (picture.coverage.isNull()) picture.coverage = readCoverage(picture.path);
    return picture.coverage;
}

const QPixmap& CBitmapButton::symbolOf(Picture& picture, QSize size, qreal scale,
                                       const QColor& colour) {
    if (symbol_.picture != &picture || symbol_.size != size || symbol_.scale != scale ||
        symbol_.colour != colour) {
        QImage image = coverageOf(picture)
                           .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The coverage takes the palette's colour.
        QPainter tint(&image);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(image.rect(), colour);
        tint.end();
        image.setDevicePixelRatio(scale);
        symbol_ = {&picture, size, scale, colour, QPixmap::fromImage(std::move(image))};
    }
    return symbol_.pixmap;
}

void CBitmapButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    Picture& picture = isDown() ? pressed_ : hasFocus() ? focused_ : normal_;
    // The scale from the widget's pixels to the device's: the screen's, or a higher one when
    // the key is drawn into a picture.
    const qreal scale = painter.deviceTransform().m11();
    QRect target = rect();
    if (isDown() || isChecked()) {
        target.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                         style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    const QColor colour =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    painter.drawPixmap(target.topLeft(),
                       symbolOf(picture, (QSizeF(target.size()) * scale).toSize(), scale, colour));
}

}  // namespace abaquin
