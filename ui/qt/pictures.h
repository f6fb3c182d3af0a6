// The program's pictures, shipped inside it (the resource folder ":/pictures/"): the key faces
// as raw grey PGM, stored uncompressed, which the first frame reads with no decoding; the icon
// and the about picture as PNG.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace abaquin {

// Where the picture of a resource name lives.
QString picturePath(const QString& name);
// Where the key face of a resource name lives.
QString facePath(const QString& name);

// The PNG image at `path`; a null image when it cannot be read.
QImage readPngImage(const QString& path);
// The raw PGM image at `path`, grey; a null image when it cannot be read. The image of a
// resource stored uncompressed holds the program's own bytes, read-only.
QImage readPgmImage(const QString& path);

// The picture of a resource name; a null pixmap when there is none.
QPixmap readPicture(const QString& name);

// The icon of one picture.
QIcon pictureIcon(const QString& name);

// Icon 128, in every size it is drawn in. Every size is decoded at once, and the window system
// takes them all as the window's icon: the window sets it only after its first frame.
QIcon applicationIcon();

}  // namespace abaquin
