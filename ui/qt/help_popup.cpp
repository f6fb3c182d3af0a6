/*
 * A text label that closes itself on input.
 */
#include "ui/qt/help_popup.h"

namespace abaquin {

// Qt::Popup brings presses outside the label here too.
HelpPopup::HelpPopup(const QString& text) : QLabel(text, nullptr, Qt::Popup) {}

void HelpPopup::mousePressEvent(QMouseEvent*) {
    close();
}

void HelpPopup::keyPressEvent(QKeyEvent*) {
    close();
}

}  // namespace abaquin
