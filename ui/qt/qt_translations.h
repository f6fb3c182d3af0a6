// Qt's own texts in the user's language: the file dialog, the buttons of message boxes, the
// standard menus of text fields. They come from the catalogues Qt ships (Debian's
// qt6-translations-l10n); the program's own texts are French already and are not translated.
#pragma once

class QWidget;

namespace abaquin {

// Loads the catalogue of the desktop's language once `window` has drawn its first frame: that
// frame shows none of Qt's texts, and nothing that does can be opened before the next turn of
// the event loop. Without a catalogue for the language, Qt's texts stay in English.
void translateQtAfterFirstFrame(QWidget& window);

}  // namespace abaquin
