// draw-pictures: draws the calculator's pictures (the nine picture keys in their three states, the
// application icon and the about-box emblem) and writes them into the directory named on the
// command line, the key faces as raw PGM files, the others as PNG. The pictures in
// resources/pictures/ come from this program; run it again after changing a drawing:
//   draw-pictures resources/pictures
//
// The key faces are drawn large, at 8 pixels per horizontal dialog unit and 7 per vertical one,
// so that the window can scale them down to the button's size on any screen and stay sharp. They
// are written as grey pictures whose grey is the symbol's coverage.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <array>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace abaquin {
namespace {

const QString fontFamily = QStringLiteral("DejaVu Sans");
const QString fontFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");

// The key faces hold only the key's symbol, in one colour on a clear ground: the window draws the
// key itself as its style draws every push button, and the symbol in the palette's button-text
// colour, so the picture keys look like the others in light and dark themes alike.
const QColor keySymbol(0x00, 0x00, 0x00);

// Twice what the keys take on a screen of the usual density and more, so that scaled down they
// stay sharp at every scale up to two.
constexpr double pixelsPerUnitX = 8.0;
constexpr double pixelsPerUnitY = 7.0;

// The abacus: wooden frame, cream back, three rods of coloured beads.
const QColor woodDark(0x5c, 0x36, 0x18);
const QColor woodLight(0x9a, 0x62, 0x30);
const QColor abacusBack(0xfb, 0xf3, 0xdc);
const QColor abacusRod(0x7a, 0x5c, 0x3e);
const std::array<QColor, 3> beadColours = {QColor(0xd2, 0x2e, 0x2e), QColor(0xe8, 0xa0, 0x14),
                                           QColor(0x24, 0x64, 0xc8)};

// A symbol is a set of filled outlines in pixels, with the text baseline at y = 0. Each part is
// filled on its own, so overlapping strokes cannot cancel each other under the fill rule.
using Symbol = std::vector<QPainterPath>;

QFont symbolFont() {
    QFont font(fontFamily);
    font.setBold(true);
    font.setPixelSize(100);
    // A glyph missing from the font must not be borrowed silently from another one.
    font.setStyleStrategy(QFont::NoFontMerging);
    // Unhinted outlines and advances, so that the pictures do not depend on the machine's
    // font settings.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The outline of text set in the symbol font at em pixels, its baseline starting at origin.
QPainterPath glyphs(const QString& text, double em, QPointF origin) {
    QPainterPath path;
    path.addText(0.0, 0.0, symbolFont(), text);
    QTransform place;
    place.translate(origin.x(), origin.y());
    place.scale(em / 100.0, em / 100.0);
    return place.map(path);
}

QPainterPath stroked(const QPainterPath& centreLine, double width, Qt::PenCapStyle cap,
                     Qt::PenJoinStyle join) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(join);
    stroker.setMiterLimit(3.0);
    return stroker.createStroke(centreLine);
}

// The weight of the drawn strokes, matched to the stems of the bold font.
double strokeWidth(double em) {
    return 0.14 * em;
}

// A radical sign over an x, with an optional index in its crook.
Symbol radical(double em, const QString& index) {
    const double t = strokeWidth(em);
    Symbol symbol;
    // Room on the left for the index, which stands out past the start of the sign.
    const double left = index.isEmpty() ? 0.0 : 0.16 * em;
    const QPainterPath x = glyphs(QStringLiteral("x"), em, QPointF(left + 0.62 * em, 0.0));
    const double top = x.boundingRect().top() - 0.22 * em;
    QPainterPath sign;
    sign.moveTo(left, -0.30 * em);
    sign.lineTo(left + 0.12 * em, -0.37 * em);
    sign.lineTo(left + 0.31 * em, 0.0);
    sign.lineTo(left + 0.54 * em, top);
    sign.lineTo(x.boundingRect().right() + 0.06 * em, top);
    symbol.push_back(stroked(sign, t, Qt::FlatCap, Qt::MiterJoin));
    symbol.push_back(x);
    if (!index.isEmpty()) {
        const QPainterPath digit = glyphs(index, 0.52 * em, QPointF(0.0, 0.0));
        const QRectF box = digit.boundingRect();
        // Its foot rests just above the short rising stroke of the sign.
        const QPointF foot(left + 0.16 * em - box.right(), -0.46 * em - box.bottom());
        symbol.push_back(QTransform::fromTranslate(foot.x(), foot.y()).map(digit));
    }
    return symbol;
}

// A letter with a raised smaller letter after it: e to the x, x to the y.
Symbol raised(double em, const QString& base, const QString& exponent) {
    const QPainterPath main = glyphs(base, em, QPointF(0.0, 0.0));
    const QPainterPath power = glyphs(exponent, 0.64 * em, QPointF(0.0, 0.0));
    const QRectF mainBox = main.boundingRect();
    const QRectF powerBox = power.boundingRect();
    // The exponent's middle sits just below the top of the base letter, whether or not it has
    // a descender, so that eˣ and xʸ stand at the same height.
    const QPointF shift(mainBox.right() + 0.07 * em - powerBox.left(),
                        mainBox.top() + 0.06 * em - powerBox.center().y());
    return {main, QTransform::fromTranslate(shift.x(), shift.y()).map(power)};
}

Symbol letter(double em, const QString& text) {
    return {glyphs(text, em, QPointF(0.0, 0.0))};
}

// The erase-to-the-left key: a tag pointing left with a cross in it.
Symbol backspace(double em) {
    const double t = strokeWidth(em);
    const double width = 1.12 * em;
    const double height = 0.78 * em;
    const double shoulder = 0.36 * em;
    QPainterPath tag;
    tag.moveTo(0.0, -0.5 * height);
    tag.lineTo(shoulder, -height);
    tag.lineTo(width, -height);
    tag.lineTo(width, 0.0);
    tag.lineTo(shoulder, 0.0);
    tag.closeSubpath();
    const QPointF centre(0.5 * (shoulder + width) + 0.02 * em, -0.5 * height);
    const double arm = 0.15 * em;
    QPainterPath down;
    down.moveTo(centre + QPointF(-arm, -arm));
    down.lineTo(centre + QPointF(arm, arm));
    QPainterPath up;
    up.moveTo(centre + QPointF(-arm, arm));
    up.lineTo(centre + QPointF(arm, -arm));
    return {stroked(tag, t, Qt::FlatCap, Qt::RoundJoin),
            stroked(down, 0.9 * t, Qt::RoundCap, Qt::RoundJoin),
            stroked(up, 0.9 * t, Qt::RoundCap, Qt::RoundJoin)};
}

// A bold arrow along the x axis, pointing right or left.
Symbol arrow(double em, bool pointsRight) {
    const double t = 1.15 * strokeWidth(em);
    const double length = 0.9 * em;
    const double headLength = 0.40 * em;
    const double headHalf = 0.32 * em;
    QPainterPath shaft;
    shaft.moveTo(0.0, 0.0);
    shaft.lineTo(length - headLength + 0.02 * em, 0.0);
    QPainterPath head;
    head.moveTo(length, 0.0);
    head.lineTo(length - headLength, -headHalf);
    head.lineTo(length - headLength, headHalf);
    head.closeSubpath();
    Symbol symbol = {stroked(shaft, t, Qt::FlatCap, Qt::MiterJoin), head};
    if (!pointsRight) {
        const QTransform mirror(-1.0, 0.0, 0.0, 1.0, length, 0.0);
        for (QPainterPath& part : symbol)
            part = mirror.map(part);
    }
    return symbol;
}

QRectF bounds(const Symbol& symbol) {
    QRectF box;
    for (const QPainterPath& part : symbol)
        box = box.united(part.boundingRect());
    return box;
}

struct KeyPicture {
    const char* stem;  // the file names are the stem followed by D, U or X
    double widthUnits;
    double heightUnits;
    std::function<Symbol(double em)> symbol;
};

const std::vector<KeyPicture>& keyPictures() {
    // A lone letter is set a little larger than the others, as it has the key to itself.
    static const std::vector<KeyPicture> pictures = {
        {"EXP", 14, 14, [](double em) { return letter(1.08 * em, QStringLiteral("e")); }},
        {"E", 16, 14,
         [](double em) { return raised(em, QStringLiteral("e"), QStringLiteral("x")); }},
        {"XY", 16, 14,
         [](double em) { return raised(em, QStringLiteral("x"), QStringLiteral("y")); }},
        {"PI", 13, 14, [](double em) { return letter(1.08 * em, QString(QChar(0x03C0))); }},
        {"BACKSP", 14, 14, [](double em) { return backspace(em); }},
        {"RACINE2", 16, 14, [](double em) { return radical(em, QString()); }},
        {"RACINE3", 16, 14, [](double em) { return radical(em, QStringLiteral("3")); }},
        {"CONV1", 11, 12, [](double em) { return arrow(em, true); }},
        {"CONV2", 11, 12, [](double em) { return arrow(em, false); }},
    };
    return pictures;
}

// The three faces are the same symbol: the style draws the pressed and focused looks around it.
QImage drawKey(const KeyPicture& key) {
    const int width = qRound(key.widthUnits * pixelsPerUnitX);
    const int height = qRound(key.heightUnits * pixelsPerUnitY);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // One size of lettering for all the keys of a height, so that the set looks alike.
    const double em = 0.57 * height;
    const Symbol symbol = key.symbol(em);
    const QPointF centre(0.5 * width, 0.5 * height);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(centre - bounds(symbol).center());
    for (const QPainterPath& part : symbol)
        painter.fillPath(part, keySymbol);
    return image;
}

// The abacus emblem, drawn on a grid of 16 × 16 cells scaled to size pixels. Every edge lies on a
// whole cell, so the 16-pixel icon is crisp; larger sizes add rounded beads and shading.
void drawAbacus(QPainter& painter, QRectF target) {
    const double u = target.width() / 16.0;
    const bool detailed = target.width() >= 32.0;
    auto cell = [&](double x, double y, double w, double h) {
        return QRectF(target.left() + x * u, target.top() + y * u, w * u, h * u);
    };

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, detailed);

    // The frame: posts of two cells, a top bar of two and a heavier base of three.
    const QRectF outer = cell(0, 0, 16, 16);
    const QRectF inner = cell(2, 2, 12, 11);
    if (detailed) {
        QLinearGradient wood(outer.topLeft(), outer.bottomLeft());
        wood.setColorAt(0.0, woodLight);
        wood.setColorAt(1.0, woodDark);
        painter.setBrush(wood);
        painter.drawRoundedRect(outer, 1.2 * u, 1.2 * u);
        painter.setBrush(abacusBack);
        painter.drawRoundedRect(inner, 0.5 * u, 0.5 * u);
    } else {
        painter.fillRect(outer, woodDark);
        // The corners are left out, which reads as rounded at this size.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        for (const QRectF& corner :
             {cell(0, 0, 1, 1), cell(15, 0, 1, 1), cell(0, 15, 1, 1), cell(15, 15, 1, 1)})
            painter.fillRect(corner, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(inner, abacusBack);
    }

    // Three rods, each with two beads of four cells; the gap walks from right to left.
    constexpr std::array<std::array<bool, 3>, 3> beads = {
        {{true, true, false}, {true, false, true}, {false, true, true}}};
    for (int row = 0; row < 3; ++row) {
        const double top = 2.0 + 4.0 * row;
        const double rodHeight = detailed ? 0.5 : 1.0;
        painter.fillRect(cell(2, top + 1.5 - 0.5 * rodHeight, 12, rodHeight), abacusRod);
        for (int slot = 0; slot < 3; ++slot) {
            if (!beads[static_cast<std::size_t>(row)][static_cast<std::size_t>(slot)]) continue;
            const QColor colour = beadColours[static_cast<std::size_t>(row)];
            const double left = 2.0 + 4.0 * slot;
            if (detailed) {
                const QRectF bead = cell(left + 0.15, top + 0.1, 3.7, 2.8);
                QLinearGradient shine(bead.topLeft(), bead.bottomLeft());
                shine.setColorAt(0.0, colour.lighter(150));
                shine.setColorAt(0.45, colour);
                shine.setColorAt(1.0, colour.darker(150));
                painter.setBrush(shine);
                painter.drawRoundedRect(bead, 1.4 * u, 1.4 * u);
            } else {
                // A bead of 4 × 3 pixels with its corner pixels half covered, which the eye
                // takes for a round edge; left out entirely they would read as a cross.
                QColor corner = colour;
                corner.setAlphaF(0.45f);
                painter.fillRect(cell(left, top, 4, 3), corner);
                painter.fillRect(cell(left + 1, top, 2, 3), colour);
                painter.fillRect(cell(left, top + 1, 4, 1), colour);
            }
        }
    }
    painter.restore();
}

QImage drawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawAbacus(painter, QRectF(0, 0, size, size));
    return image;
}

// The about box's picture: the abacus over the program's name, on a light card of its own so that
// it reads the same on light and dark window themes.
QImage drawAboutPicture() {
    constexpr int size = 96;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient card(0, 0, 0, size);
    card.setColorAt(0.0, QColor(0xff, 0xfc, 0xf4));
    card.setColorAt(1.0, QColor(0xee, 0xe4, 0xcc));
    painter.setPen(QPen(QColor(0xb4, 0x94, 0x64), 1.0));
    painter.setBrush(card);
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 10, 10);
    drawAbacus(painter, QRectF(16, 6, 64, 64));

    const QPainterPath name = glyphs(QStringLiteral("Abaquin"), 19.0, QPointF(0.0, 0.0));
    const QRectF box = name.boundingRect();
    painter.setPen(Qt::NoPen);
    painter.fillPath(QTransform::fromTranslate(0.5 * size - box.center().x(), 87.0).map(name),
                     woodDark);
    return image;
}

bool save(const QImage& image, const QDir& dir, const QString& name, const char* format = "PNG") {
    const QString path = dir.filePath(name);
    if (image.save(path, format)) return true;
    std::fputs(qPrintable(QStringLiteral("draw-pictures: cannot write %1\n").arg(path)), stderr);
    return false;
}

// The lettering must come from DejaVu Sans Bold: fontconfig usually knows it, and the file is
// loaded directly when it does not.
bool fontReady() {
    if (QFontInfo(symbolFont()).family() != fontFamily) QFontDatabase::addApplicationFont(fontFile);
    const QFont font = symbolFont();
    const QFontMetricsF metrics(font);
    if (QFontInfo(font).family() == fontFamily && QFontInfo(font).bold() &&
        metrics.inFontUcs4(0x03C0))
        return true;
    std::fputs("draw-pictures: the font DejaVu Sans Bold is missing (Debian: fonts-dejavu-core)\n",
               stderr);
    return false;
}

int run(const QString& directory) {
    if (!fontReady()) return 1;
    QDir dir(directory);
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fputs(qPrintable(QStringLiteral("draw-pictures: cannot create %1\n").arg(directory)),
                   stderr);
        return 1;
    }
    bool ok = true;
    for (const KeyPicture& key : keyPictures()) {
        // The window takes only how much of each pixel the symbol covers, so that is all a face
        // holds: one byte a pixel, written as a grey picture, a quarter of what the window's
        // first frame would otherwise read. It is written raw, with nothing to inflate: the
        // window reads it as it is stored.
        QImage face = drawKey(key).convertToFormat(QImage::Format_Alpha8);
        face.reinterpretAsFormat(QImage::Format_Grayscale8);
        for (const char* suffix : {"D", "U", "X"})
            ok = save(face, dir,
                      QString::fromLatin1(key.stem) + QString::fromLatin1(suffix) +
                          QStringLiteral(".pgm"),
                      "PGM") &&
                 ok;
    }
    for (int size : {16, 32, 48, 64, 128, 256})
        ok = save(drawIcon(size), dir, QStringLiteral("abaquin-%1.png").arg(size)) && ok;
    ok = save(drawAboutPicture(), dir, QStringLiteral("142.png")) && ok;
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace abaquin

int main(int argc, char* argv[]) {
    // Drawing needs no screen; the offscreen platform lets this run on a build machine.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: draw-pictures DIRECTORY\n", stderr);
        return 2;
    }
    return abaquin::run(QString::fromLocal8Bit(argv[1]));
}
