#include "ui/qt/dialog_units.h"

#include <QApplication>
#include <QFontMetrics>
#include <QString>

namespace abaquin {
namespace {

// Rounds units × base ÷ divisor to the nearest pixel, halves away from zero, in integers.
int scale(int units, int base, int divisor) {
    const long long product = static_cast<long long>(units) * base;
    const long long half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

}  // namespace

QFont dialogFont() {
    QFont font(QStringLiteral("Arial Black"));
    font.setPointSize(8);
    font.setWeight(QFont::Black);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void withApplicationFont(const QFont& font, const std::function<void()>& make) {
    const QFont saved = QApplication::font();
    QApplication::setFont(font);
    make();
    QApplication::setFont(saved);
}

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // The average width of the 52 Latin letters, rounded as the dialog manager rounds it.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    baseX_ = (letters / 26 + 1) / 2;
    baseY_ = metrics.height();
}

int DialogUnits::toPixelsX(int units) const {
    return scale(units, baseX_, 4);
}

int DialogUnits::toPixelsY(int units) const {
    return scale(units, baseY_, 8);
}

QRect DialogUnits::toPixels(int x, int y, int width, int height) const {
    return QRect(toPixelsX(x), toPixelsY(y), toPixelsX(width), toPixelsY(height));
}

}  // namespace abaquin
