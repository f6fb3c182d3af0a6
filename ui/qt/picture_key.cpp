#include "ui/qt/picture_key.h"

#include <QFile>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <utility>

#include "ui/qt/pictures.h"

namespace abaquin {
namespace {

// A key's face is a grey picture of how much of each pixel its symbol covers (draw-pictures
// writes it so), read as the alpha of an image; a null image when it is anything else.
QImage readCoverage(const QString& path) {
    QImage image = readPgmImage(path);
    if (image.format() != QImage::Format_Grayscale8 ||
        !image.reinterpretAsFormat(QImage::Format_Alpha8)) {
        return {};
    }
    return image;
}

}  // namespace

bool PictureKey::setPictures(const QString& normal, const QString& pressed,
                             const QString& focused) {
    normal_ = {facePath(normal), {}};
    pressed_ = {facePath(pressed), {}};
    focused_ = {facePath(focused), {}};
    for (Picture* picture : {&normal_, &pressed_, &focused_}) {
        if (!QFile::exists(picture->path)) return false;
    }
    return !coverageOf(normal_).isNull();
}

const QImage& PictureKey::coverageOf(Picture& picture) {
    if (picture.coverage.isNull()) picture.coverage = readCoverage(picture.path);
    return picture.coverage;
}

const QPixmap& PictureKey::symbolOf(Picture& picture, QSize size, qreal scale,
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

void PictureKey::paintEvent(QPaintEvent*) {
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
