// The calculator's window in Qt: the dialog "LE ABAQUIN" with its 80 controls.
//
// The dialog is a view of the window model (ui/window_model.h), which holds every rule of the
// window. Its controls are made from the window table (ui/qt/keypad_controls.h); the dialog turns
// each thing the user does to them into an action of the model, and shows in its widgets what
// the model hands it.
#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>

#include "core/engine_state.h"
#include "ui/record_journal.h"
#include "ui/window_model.h"

class QKeyEvent;
class QTimer;

namespace abaquin {

class ExpressionEdit;
class HelpViewer;
class KeypadControls;
class RecordKeeper;
class WindowMenu;

class KeypadDialog : public QDialog, public ModelView {
  public:
    KeypadDialog();
    ~KeypadDialog() override;

    // The set-up before the window is first shown; false when a resource is missing.
    bool setUp();
    // Shows the window and waits, five seconds at most, until it is active: the focus reaches
    // its widgets only then. A window the window system does not activate in that time is made
    // Qt's active window all the same.
    void showActive();
    // The window keeps its record in a journal of its own from now on, and once its first frame
    // is drawn brings back the record the last window left. A script's window keeps none.
    void keepRecord(JournalOptions options = {});
    // The desktop session is ending (a logout): the record is safe in its journal already, so
    // the window closes without asking, and the next start restores the record.
    void endWithSession();

    EngineState& state() { return state_; }
    const EngineState& state() const { return state_; }
    WindowModel& model() { return model_; }

    // The widget of a control number (the window itself for WindowControl); nullptr for none.
    QWidget* control(int number) const;
    // The control a widget belongs to (a list's edit field belongs to the list); WindowControl
    // for the window and the parts of it no control owns; nullopt outside the window.
    std::optional<int> controlOf(const QWidget* widget) const;
    // The control that has the keyboard focus, as the model knows it.
    int focusedControl() const { return model_.focusedControl(); }

    // The open question's box, nullptr for none.
    QMessageBox* question() const { return question_; }
    bool closed() const { return model_.closed(); }
    // The window menu, with its items.
    WindowMenu* windowMenu() const;
    // The expression field's text as the widget holds it, Windows-1252 with "\r\n" line breaks.
    std::string expressionFieldText() const;
    HelpViewer& helpViewer() const { return *helpViewer_; }

    // The clipboard: the selection of the focused field where there is one, otherwise the
    // result as shown; the result without its digit grouping, ready for a spreadsheet.
    void copy();
    void copyFrom(QWidget* field);
    void copyResultWithoutSeparators();

    // ModelView: the expression field, through ExpressionEdit's rewrite of what changed.
    void showRecord(const std::string& text, std::size_t unchangedPrefix) override;
    void writeExpression(const std::string& text) override;
    void expressionCaretToEnd() override;
    void selectExpressionChar(std::size_t fromEnd) override;
    std::string_view expressionLastLine() const override;
    std::string selectorText(int selector) const override;
    // ModelView: the other fields and the lists.
    void showText(int control, const std::string& text) override;
    void showPickedItem(int selector, std::string_view item) override;
    // ModelView: the window's own services, in Qt.
    void giveFocus(int control) override;
    void beep() override;
    void openQuestion(const std::string& text) override;
    void openAboutBox() override;
    bool showHelp(const HelpRequest& request) override;
    void closeWindow() override;

  protected:
    void reject() override;  // the Esc key
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The window's own events, and those of every widget in it, go through routeEvent first:
    // typing from anywhere in the window reaches the expression field, Enter calculates
    // wherever the focus is, a right click asks for help.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    ExpressionEdit& expressionField() const;
    void wireControls();
    void wireSelector(int number);
    // What the window does with an event of one of its widgets before the widget has it; true
    // when the event has been taken.
    bool routeEvent(QWidget& widget, QEvent& event);
    bool routeKeyPress(const QKeyEvent& key);
    // A keystroke on a control that takes no typing, which the model may send elsewhere; true
    // when it has been taken.
    bool routeKeystroke(const QKeyEvent& key);
    // Ctrl+V or Shift+Insert: the paste goes where typing goes, the expression field's own
    // paste wherever the focus is but in a field that takes typing; true when it has been taken.
    bool routePaste(const QKeyEvent& key);
    void onFocusChanged(QWidget* now);
    void onExpressionEdited();
    void addContextItems(QMenu& menu, std::optional<int> control);
    void restoreLeftRecord();
    // Says `text` (UTF-8) on the status line once the event that runs now is over, so that the
    // engine's own status of that event does not hide it.
    void sayAboutRecord(const std::string& text);

    std::unique_ptr<KeypadControls> controls_;
    WindowMenu* windowMenu_ = nullptr;
    QPointer<QMessageBox> question_;
    HelpViewer* helpViewer_ = nullptr;
    std::unique_ptr<RecordKeeper> recordKeeper_;
    QTimer* syncTimer_ = nullptr;
    // The desktop session is ending: the record is safe, so the window closes without asking.
    bool sessionEnding_ = false;

    WindowModel model_;
    EngineState state_;  // last: it keeps a reference to the model as its Display
};

}  // namespace abaquin
