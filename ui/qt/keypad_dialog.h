// The calculator's window in Qt: the dialog "LE ABAQUIN" with its 80 controls.
//
// The dialog is a view of the window model (ui/window_model.h), which holds every rule of the
// window. It lays its controls out from the window table of ui/controls.h, turns each thing the
// user does into an action of the model, and shows in its widgets what the model hands it.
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
#include "ui/controls.h"
#include "ui/window_model.h"

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QToolButton;

namespace abaquin {

class CBitmapButton;
class DialogUnits;
class ExpressionEdit;
class HelpViewer;

class CKeypadDlg : public QDialog, public ModelView {
  public:
    CKeypadDlg();
    ~CKeypadDlg() override;

    // The set-up before the window is first shown; false when a resource is missing.
    bool OnInitDialog();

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
    QMenu* windowMenu() const { return windowMenu_; }
    // The expression field's text as the widget holds it, Windows-1252 with "\r\n" line breaks.
    std::string expressionFieldText() const;
    HelpViewer& helpViewer() const { return *helpViewer_; }

    // The clipboard: the selection of the focused field where there is one, otherwise the
    // result as shown; the result without its digit grouping, ready for a spreadsheet.
    void copy();
    void copyFrom(QWidget* field);
    void copyResultWithoutSeparators();
    // Writes the whole record, as the expression field shows it, into the file at `path` as
    // UTF-8 text; the file is replaced only once it is written in full. False, with the reason
    // in `error`, when it cannot be written.
    bool saveRecord(const QString& path, QString* error = nullptr) const;

    // ModelView: the expression field, through ExpressionEdit's rewrite of what changed.
    void showRecord(const std::string& text, std::size_t unchangedPrefix) override;
    void writeExpression(const std::string& text) override;
    void expressionCaretToEnd() override;
    std::string_view expressionLastLine() const override;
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
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createControls(const DialogUnits& units);
    void createWindowMenu(const DialogUnits& units);
    QWidget* createControl(const Control& control, const DialogUnits& units);
    void onFocusChanged(QWidget* now);
    void onExpressionEdited();
    void addContextItems(QMenu& menu, std::optional<int> control);
    // A keystroke on a control that takes no typing, which the model may send elsewhere; true
    // when it has been taken.
    bool routeKeystroke(const QKeyEvent& key);
    void chooseRecordFile();

    std::map<int, QWidget*> controls_;
    std::unordered_map<const QWidget*, int> numbers_;
    ExpressionEdit* expressionField_ = nullptr;
    std::map<int, QComboBox*> selectors_;
    QToolButton* menuButton_ = nullptr;
    QMenu* windowMenu_ = nullptr;

    QPointer<QMessageBox> question_;
    HelpViewer* helpViewer_ = nullptr;

    WindowModel model_;
    EngineState state_;  // last: it keeps a reference to the model as its Display
};

}  // namespace abaquin
