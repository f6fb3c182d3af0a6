// A popup text of the help beside a control. Like a menu, it closes at the next key or click,
// wherever the click falls.
#pragma once

#include <QLabel>

namespace abaquin {

class HelpPopup : public QLabel {
  public:
    explicit HelpPopup(const QString& text);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace abaquin
