// An owner-drawn push button that shows one of three pictures: its face, its face while held
// down, and its face while it has the keyboard focus. The pictures hold the key's symbol alone,
// as how much of each pixel it covers: the button is drawn as the style in force draws any push
// button, and the symbol over it in the palette's button-text colour, scaled from the large
// picture to the screen's pixels.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QString>

namespace abaquin {

class PictureKey : public QPushButton {
  public:
    using QPushButton::QPushButton;

    // Takes the pictures by resource name. Only the face is decoded now; the other two are
    // decoded the first time they are shown. False when a picture does not exist.
    bool setPictures(const QString& normal, const QString& pressed, const QString& focused);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Picture {
        QString path;
        QImage coverage;  // how much of each pixel the symbol covers, as alpha
    };
    const QImage& coverageOf(Picture& picture);
    // The symbol of `picture` in `colour`, `size` device pixels large at `scale` device pixels
    // to a widget pixel; made again only when one of them changes, so that painting a key stays
    // one copy of pixels.
    const QPixmap& symbolOf(Picture& picture, QSize size, qreal scale, const QColor& colour);

    Picture normal_, pressed_, focused_;
    struct Symbol {
        const Picture* picture = nullptr;
        QSize size;
        qreal scale = 1;
        QColor colour;
        QPixmap pixmap;
    } symbol_;
};

}  // namespace abaquin
