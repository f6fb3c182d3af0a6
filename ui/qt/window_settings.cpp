/*
 * Reads and writes one boolean through a QSettings object made afresh for each call.
 */
#include "ui/qt/window_settings.h"

#include <QSettings>
#include <QString>

namespace abaquin {
namespace {

const QString OnTopKey = QStringLiteral("fenetre/toujoursAuPremierPlan");

// QSettings cannot be copied; the result is built directly in the caller.
QSettings settings() {
    return QSettings(QStringLiteral("abaquin"), QStringLiteral("abaquin"));
}

}  // namespace

bool keptOnTop() {
    return settings().value(OnTopKey, true).toBool();
}

void keepOnTop(bool onTop) {
    settings().setValue(OnTopKey, onTop);
}

}  // namespace abaquin
