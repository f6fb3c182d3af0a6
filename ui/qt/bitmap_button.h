// An owner-drawn push button that shows one of three pictures: its face, its face while held
// down, and its face while it has the keyboard focus.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QString>

namespace abaquin {

class CBitmapButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

    // Takes the pictures by resource name. Only the face is decoded now; the other two are
    // decoded the first time they are shown. False when a picture does not exist.
    bool LoadBitmaps(const QString& normal, const QString& pressed, const QString& focused);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Picture {
        QString path;
        QPixmap pixmap;
    };
    const QPixmap& pixmapOf(Picture& picture);

    Picture normal_, pressed_, focused_;
};

// Where the picture of a resource name lives.
QString picturePath(const QString& name);

// The picture of a resource name; a null pixmap when there is none.
QPixmap readPicture(const QString& name);

// The icon of one picture.
QIcon pictureIcon(const QString& name);

// Icon 128, in every size it is drawn in. Every size is decoded at once, and the window system
// takes them all as the window's icon: the window sets it only after its first frame.
QIcon applicationIcon();

}  // namespace abaquin
