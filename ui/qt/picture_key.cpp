#include "ui/qt/picture_key.h"

#include <QPainter>
#include <QResource>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The coverage as premultiplied pixels of black: covering `a` is a pixel of alpha `a` and no
// colour.
QImage premultiplied(const QImage& coverage) {
    const int width = coverage.width();
    const int height = coverage.height();
    QImage pixels(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        const uchar* from = coverage.constScanLine(y);
        auto* to = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        int x = 0;
#ifdef __SSE2__
        // Sixteen pixels at a time: each byte goes to the top of its own 32 bits.
        const __m128i zero = _mm_setzero_si128();
        for (; x + 16 <= width; x += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
            const __m128i low = _mm_unpacklo_epi8(zero, bytes);
            const __m128i high = _mm_unpackhi_epi8(zero, bytes);
            auto* out = reinterpret_cast<__m128i*>(to + x);
            _mm_storeu_si128(out, _mm_unpacklo_epi16(zero, low));
            _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(zero, low));
            _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(zero, high));
            _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(zero, high));
        }
#endif
        for (; x < width; ++x)
            to[x] = QRgb{from[x]} << 24;
    }
    return pixels;
}

}  // namespace

bool PictureKey::setPictures(const QString& normal, const QString& pressed,
                             const QString& focused) {
    normal_ = {facePath(normal), {}};
    pressed_ = {facePath(pressed), {}};
    focused_ = {facePath(focused), {}};
    for (Picture* picture : {&normal_, &pressed_, &focused_}) {
        // The pictures are the program's own resources: asked of the resources themselves,
        // without the file system's layers over them.
        if (!QResource(picture->path).isValid()) return false;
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
        // Qt shrinks an image to less than half, in either direction, by averaging the pixels
        // each new one covers, which it does on premultiplied pixels only, and otherwise draws
        // it scaled. The faces are shrunk about four times on a common screen: they are given
        // to it as those pixels, which it would otherwise convert them to at several times the
        // cost, and drawn from as they are at the larger sizes.
        const QImage& coverage = coverageOf(picture);
        const bool averaged =
            2 * size.width() < coverage.width() || 2 * size.height() < coverage.height();
        QImage image = (averaged ? premultiplied(coverage) : coverage)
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
