#include "ui/qt/qt_text.h"

#include <QList>

#include "engine/codepage.h"

namespace abaquin {

QString toQt(std::string_view cp1252Text) {
    const std::string utf8 = cp1252ToUtf8(cp1252Text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string fromQt(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const std::string_view whole(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    if (auto converted = utf8ToCp1252(whole)) return *converted;
    // Some character has no byte: convert one character at a time.
    std::string bytes;
    for (const char32_t codePoint : text.toUcs4()) {
        const QByteArray one = QString::fromUcs4(&codePoint, 1).toUtf8();
        const auto converted =
            utf8ToCp1252(std::string_view(one.constData(), static_cast<std::size_t>(one.size())));
        bytes += converted ? *converted : std::string("?");
    }
    return bytes;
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
