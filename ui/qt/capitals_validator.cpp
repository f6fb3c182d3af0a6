#include "ui/qt/capitals_validator.h"

#include <string>

#include "core/codepage.h"
#include "ui/qt/qt_text.h"
#include "ui/user_actions.h"

namespace abaquin {
namespace {

// A character the code page cannot write stays as it is.
std::string capitals(std::string text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (const std::size_t kept = keptFormLength(text, at); kept > 0) {
            at += kept - 1;
        } else {
            text[at] = toCapital(text[at]);
        }
    }
    return text;
}

}  // namespace

QValidator::State CapitalsValidator::validate(QString& input, int&) const {
    input = toQt(capitals(fromQt(input)));
    return Acceptable;
}

}  // namespace abaquin
