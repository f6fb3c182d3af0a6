#include "ui/qt/qt_text.h"

#include "core/codepage.h"

namespace abaquin {

QString toQt(std::string_view cp1252Text) {
    const std::string utf8 = cp1252ToShownUtf8(cp1252Text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string fromQt(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // A character the code page cannot write travels in its kept form, which the engine
    // refuses and shows as that character; Qt only ever hands over valid UTF-8.
    return shownUtf8ToCp1252(
               std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())))
        .value_or(std::string());
}

QString multiLineToQt(std::string_view cp1252Text) {
    QString text = toQt(cp1252Text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

std::string multiLineFromQt(const QString& text) {
    QString windows = text;
    windows.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return fromQt(windows);
}

}  // namespace abaquin
