#include "ui/qt/pictures.h"

#include <QImageReader>
#include <QResource>
#include <charconv>
#include <string_view>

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

// Reads the number of a PGM header at `at` and moves past it and the blank or line break after
// it; false when there is none there, or it is not positive.
bool readHeaderNumber(std::string_view text, std::size_t& at, int& value) {
    const char* begin = text.data() + at;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() + text.size() || (*end != ' ' && *end != '\n'))
        return false;
    at += static_cast<std::size_t>(end - begin) + 1;
    return value > 0;
}

// The picture of a raw PGM resource stored uncompressed, as an image over the program's own
// bytes, as draw-pictures writes it ("P5\nWIDTH HEIGHT\n255\n", then the rows); a null image
// for any other file.
QImage pgmInPlace(const QString& path) {
    const QResource resource(path);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    const std::string_view text(reinterpret_cast<const char*>(resource.data()),
                                static_cast<std::size_t>(resource.size()));
    std::size_t at = 3;
    int width = 0, height = 0, maximum = 0;
    if (!text.starts_with("P5\n") || !readHeaderNumber(text, at, width) ||
        !readHeaderNumber(text, at, height) || !readHeaderNumber(text, at, maximum) ||
        maximum != 255 ||
        text.size() - at != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return {};
    }
    return QImage(resource.data() + at, width, height, width, QImage::Format_Grayscale8);
}

}  // namespace

QImage readPngImage(const QString& path) {
    return readImage(path, "png");
}

// A key face is a few thousand bytes of grey: inflating it as PNG cost the first frame more than
// drawing all the keys' frames. Stored as is, it is used where it lies, with no copy; the reader
// takes any other PGM.
QImage readPgmImage(const QString& path) {
    QImage image = pgmInPlace(path);
    return image.isNull() ? readImage(path, "pgm") : image;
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
