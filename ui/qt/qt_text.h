// Texts between the engine's Windows-1252 bytes and Qt's strings, through the one code-page
// converter. Line breaks are "\r\n" in the engine and a single '\n' in Qt's text fields; the
// sign key's code shows as the minus sign and pi's code as π (core/codepage.h).
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace abaquin {

QString toQt(std::string_view cp1252Text);

// A character Windows-1252 cannot write becomes the byte the engine's converter gives it, so
// the engine refuses it as it refuses any character it does not know.
std::string fromQt(const QString& text);

// The same, with '\n' written back as "\r\n", for multi-line fields.
QString multiLineToQt(std::string_view cp1252Text);
std::string multiLineFromQt(const QString& text);

}  // namespace abaquin
