// The dialog's font and its dialog units.
//
// The window is laid out in dialog units of its font: a horizontal unit is a quarter of the
// font's average character width and a vertical unit an eighth of its height, so the whole
// window grows with the font and keeps its proportions on any screen.
#pragma once

#include <QFont>
#include <QRect>
#include <functional>

namespace abaquin {

// "Arial Black" 8 pt where the system has it; otherwise the heaviest sans-serif face that
// fontconfig matches for it.
QFont dialogFont();

// Runs `make` with `font` as the application's font, then gives the application its font back.
// Qt's text fields lay out their empty text in the application's font as they are made, before
// they take the font of their window: made under the window's font, they load no second font,
// which would cost the first frame about as much as the window's own font does. The other
// windows of the program keep the application's own font.
void withApplicationFont(const QFont& font, const std::function<void()>& make);

class DialogUnits {
  public:
    explicit DialogUnits(const QFont& font);

    int toPixelsX(int units) const;
    int toPixelsY(int units) const;
    QRect toPixels(int x, int y, int width, int height) const;

  private:
    int baseX_;  // the average character width, in pixels
    int baseY_;  // the character height, in pixels
};

}  // namespace abaquin
