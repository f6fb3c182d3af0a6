// The X primary selection, which a middle click pastes. Qt's offscreen platform, under which the
// window tests run, has none; xvfb_primary_selection.py runs the tests named for it again on a
// virtual X display, where it must be there.
#pragma once

#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace abaquin {

// Expects the primary selection to hold `shown`, where the platform has one.
inline void expectPrimarySelection(const QString& shown) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection()) {
        EXPECT_TRUE(qEnvironmentVariableIsEmpty("ABAQUIN_TEST_PRIMARY"))
            << "the platform has no primary selection";
        return;
    }
    EXPECT_EQ(clipboard->text(QClipboard::Selection), shown);
}

// Empties the primary selection, so that one left from before cannot pass for the one expected.
inline void clearPrimarySelection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection()) clipboard->clear(QClipboard::Selection);
}

}  // namespace abaquin
