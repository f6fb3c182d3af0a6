#include "ui/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/qt/after_first_frame.h"

namespace abaquin {
namespace {

void loadQtTranslations() {
    // One catalogue for the program, however many windows ask for it.
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    // qtbase holds the texts of every Qt module the window uses; "qt" would load the other
    // modules' catalogues too.
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace

void translateQtAfterFirstFrame(QWidget& window) {
    new AfterFirstFrame(&window, [] { loadQtTranslations(); });
}

}  // namespace abaquin
