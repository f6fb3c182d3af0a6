// The calculator's window in Qt: the dialog "LE ABAQUIN" with its 80 controls.
//
// The window holds no calculator logic. It lays its controls out from the window table of
// ui/controls.h, turns each thing the user does into an Event on a control number and hands it
// to the event table (ui/event_table.h), and implements Display so the engine's operations can
// write back to its fields. Focus changes between its own controls are events too, raised
// before the click that caused them.
#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/engine_state.h"
#include "ops/output.h"
#include "ui/controls.h"
#include "ui/event_table.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QToolButton;

namespace abaquin {

class CBitmapButton;
class DialogUnits;
class ExpressionEdit;
class HelpViewer;

class CKeypadDlg : public QDialog, public Display {
  public:
    CKeypadDlg();
    ~CKeypadDlg() override;

    // The set-up before the window is first shown; false when a resource is missing.
    bool OnInitDialog();

    EngineState& state() { return state_; }
    const EngineState& state() const { return state_; }

    // The widget of a control number (the window itself for WindowControl); nullptr for none.
    QWidget* control(int number) const;
    // The control a widget belongs to (a list's edit field belongs to the list); WindowControl
    // for the window and the parts of it no control owns; nullopt outside the window.
    std::optional<int> controlOf(const QWidget* widget) const;
    // The control that has the keyboard focus, as the event table knows it.
    int focusedControl() const { return focused_; }

    // What scripts read back besides the fields.
    QMessageBox* question() const { return question_; }
    bool closed() const { return closed_; }
    int takeBeeps();
    std::optional<HelpRequest> takeHelpRequest();
    // Closes whatever help popup, context menu or window menu is open, as a click elsewhere would.
    void closePopups();
    QMenu* windowMenu() const { return windowMenu_; }
    // The expression field's text as the widget holds it, Windows-1252 with "\r\n" line breaks.
    std::string expressionFieldText() const;
    HelpViewer& helpViewer() const { return *helpViewer_; }

    // Display.
    void setExpressionField(const std::string& text) override;
    void updateExpressionField(const std::string& text, std::size_t unchangedPrefix) override;
    void setStatusLine(const std::string& text) override;
    void setResultField(const std::string& text) override;
    void setMemoryField(const std::string& text) override;
    void setSelectorText(int control, const std::string& text) override;
    void beep() override;
    void askYesNo(const std::string& text, std::function<void(bool yes)> answered) override;
    void closeWindow() override;
    void openAboutBox() override;
    bool htmlHelp(const HelpRequest& request) override;
    std::string readLastExpressionLine() override;
    int expressionFieldLength() override;
    void writeExpressionField(const std::string& text) override;
    void caretToEnd() override;
    void focusExpressionField() override;

  protected:
    void reject() override;  // the Esc key
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createControls(const DialogUnits& units);
    void createWindowMenu(const DialogUnits& units);
    QWidget* createControl(const Control& control, const DialogUnits& units);
    void raise(EventKind kind, int control, std::string text = {});
    void onFocusChanged(QWidget* now);
    void onExpressionEdited();

    std::map<int, QWidget*> controls_;
    std::unordered_map<const QWidget*, int> numbers_;
    ExpressionEdit* expressionField_ = nullptr;
    QLineEdit* statusLine_ = nullptr;
    QLineEdit* resultField_ = nullptr;
    QLineEdit* memoryField_ = nullptr;
    std::map<int, QComboBox*> selectors_;
    QToolButton* menuButton_ = nullptr;
    QMenu* windowMenu_ = nullptr;

    int focused_ = 2;  // the "Exit" button, first in the tab order
    int beeps_ = 0;
    QPointer<QMessageBox> question_;
    bool closed_ = false;
    std::optional<HelpRequest> helpRequest_;
    HelpViewer* helpViewer_ = nullptr;

    EngineState state_;  // last: it keeps a reference to this window as its Display
};

}  // namespace abaquin
