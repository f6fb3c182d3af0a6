// A calculator window shown and active for a widget test, which must leave no dialog open: one
// that nobody answers would hang the program.
#pragma once

#include <gtest/gtest.h>
#include <QApplication>

#include "ui/qt/keypad_dialog.h"
#include "ui/qt/widget_script.h"

namespace abaquin {

class OpenWindow : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(window.setUp());
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }

    void TearDown() override {
        QApplication::processEvents();
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a modal window was left open: " << modal->windowTitle().toStdString();
            modal->close();
        }
        closePopups(window);
    }

    KeypadDialog window;
};

}  // namespace abaquin
