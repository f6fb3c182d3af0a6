// The window keeps its record on disk: a window that ends without the user's "Oui" gives its
// record to the next one, a window the user ended only offers it, and a journal that cannot be
// kept or read is said on the status line while the calculator goes on. Each test has a state
// folder of its own under the one the tests' main made.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/control_ids.h"
#include "ui/qt/keypad_dialog.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/widget_script.h"
#include "ui/qt/window_menu.h"

namespace abaquin {
namespace {

namespace fs = std::filesystem;

constexpr const char* RestoredText = "La bande précédente a été restaurée.";
const QString TakeBackItem = QStringLiteral("Reprendre la bande précédente");

// Processes events until `done` holds, three seconds at most.
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Lets the zero timers and the first frame's task run.
void settle() {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 200)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

QAction* menuItem(KeypadDialog& window, const QString& text) {
    for (QAction* action : window.windowMenu()->actions()) {
        if (action->text() == text && action->isVisible()) return action;
    }
    return nullptr;
}

std::string statusLine(const KeypadDialog& window) {
    return static_cast<QLineEdit*>(window.control(StatusLine))->text().toStdString();
}

class RecordWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = std::string(std::getenv("XDG_STATE_HOME")) + "/test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = std::getenv("XDG_STATE_HOME");
        state_ = pattern;
        setenv("XDG_STATE_HOME", state_.c_str(), 1);
    }
    void TearDown() override {
        closePopups();
        setenv("XDG_STATE_HOME", base_.c_str(), 1);
    }

    // A user's window, shown, once the task of its first frame has run.
    std::unique_ptr<KeypadDialog> open(JournalOptions options = {}) {
        auto window = std::make_unique<KeypadDialog>();
        EXPECT_TRUE(window->setUp());
        window->keepRecord(options);
        window->showActive();
        settle();
        return window;
    }

    void closePopups() {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    }

    static void calculate(KeypadDialog& window, const std::vector<int>& keys) {
        WidgetScript script(window);
        for (int key : keys)
            ASSERT_EQ(script.click(key), std::nullopt);
    }

    std::vector<fs::path> files() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(state_ + "/abaquin"))
            found.push_back(entry.path());
        return found;
    }

    std::string base_;
    std::string state_;
};

TEST_F(RecordWindowTest, ARecordLeftWithoutOuiComesBackAndGoesOnInTheNextWindow) {
    auto first = open();
    calculate(*first, {TwoKey, PlusKey, ThreeKey, EqualsKey});
    ASSERT_EQ(first->state().calculation.expressionText.text(), "2 + 3 = 5.00>");
    first.reset();  // as a kill or a crash ends it: nobody answered the question

    auto second = open();
    ASSERT_TRUE(waitFor([&] { return !second->expressionFieldText().empty(); }));
    const std::string restored = "2 + 3 = 5.00] \r\n";
    EXPECT_EQ(second->state().calculation.expressionText.text(), restored);
    EXPECT_EQ(second->expressionFieldText(), restored);
    EXPECT_EQ(statusLine(*second), RestoredText);
    EXPECT_EQ(menuItem(*second, TakeBackItem), nullptr);
    // The calculator starts afresh after the tape.
    calculate(*second, {OneKey, PlusKey, OneKey, EqualsKey});
    EXPECT_EQ(second->state().calculation.currentToken.result, 2);
    // The tape now lives in this window's journal alone: the next window gets it once, whole.
    second.reset();
    EXPECT_EQ(files().size(), 1u);

    auto third = open();
    ASSERT_TRUE(waitFor([&] { return !third->expressionFieldText().empty(); }));
    EXPECT_EQ(third->state().calculation.expressionText.text(), restored + "1 + 1 = 2.00] \r\n");
}

TEST_F(RecordWindowTest, AfterOuiTheRecordIsOnlyOfferedAndTheMenuBringsItBack) {
    auto first = open();
    calculate(*first, {TwoKey, PlusKey, ThreeKey, EqualsKey});
    first->close();
    ASSERT_EQ(WidgetScript(*first).answer(true), std::nullopt);
    ASSERT_TRUE(first->closed());
    first.reset();

    auto second = open();
    ASSERT_TRUE(waitFor([&] { return menuItem(*second, TakeBackItem) != nullptr; }));
    EXPECT_EQ(second->expressionFieldText(), "");
    EXPECT_NE(statusLine(*second), RestoredText);
    // What this window calculated before taking the tape back stays, after it.
    calculate(*second, {SevenKey});
    menuItem(*second, TakeBackItem)->trigger();
    EXPECT_EQ(second->state().calculation.expressionText.text(), "2 + 3 = 5.00] \r\n7] \r\n");
    EXPECT_EQ(second->expressionFieldText(), "2 + 3 = 5.00] \r\n7] \r\n");
    EXPECT_TRUE(waitFor([&] { return menuItem(*second, TakeBackItem) == nullptr; }));
    calculate(*second, {OneKey, PlusKey, OneKey, EqualsKey});
    EXPECT_EQ(second->state().calculation.currentToken.result, 2);
}

TEST_F(RecordWindowTest, ALogoutClosesWithoutAskingAndTheNextStartRestores) {
    auto first = open();
    calculate(*first, {TwoKey, PlusKey, ThreeKey, EqualsKey});
    first->endWithSession();
    first->close();
    EXPECT_EQ(first->question(), nullptr);
    EXPECT_FALSE(first->isVisible());
    first.reset();

    auto second = open();
    ASSERT_TRUE(waitFor([&] { return !second->expressionFieldText().empty(); }));
    EXPECT_EQ(second->expressionFieldText(), "2 + 3 = 5.00] \r\n");
}

TEST_F(RecordWindowTest, ADamagedJournalIsSetAsideAndTheWindowStartsEmpty) {
    auto first = open();
    calculate(*first, {TwoKey, PlusKey, ThreeKey, EqualsKey, FourKey, PlusKey});
    first.reset();
    const std::vector<fs::path> journals = files();
    ASSERT_EQ(journals.size(), 1u);
    {
        // A byte changed by hand inside the first entry, with the others written after it.
        std::fstream file(journals[0], std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(40);
        file.put('\x7F');
    }

    auto second = open();
    ASSERT_TRUE(
        waitFor([&] { return statusLine(*second).find("endommagée") != std::string::npos; }));
    EXPECT_EQ(second->expressionFieldText(), "");
    EXPECT_EQ(menuItem(*second, TakeBackItem), nullptr);
    EXPECT_TRUE(fs::exists(journals[0].string() + ".damaged"));
}

TEST_F(RecordWindowTest, AFailureIsSaidOnceTheCalculatorGoesOnAndKeptAgainIsSaid) {
    // The state folder cannot be made: a file stands where it should be.
    std::ofstream(state_ + "/abaquin") << "x";
    auto window = open(JournalOptions{.retryAfter = std::chrono::milliseconds(0)});
    ASSERT_TRUE(waitFor([&] {
        return statusLine(*window).find("La bande n'est pas enregistrée") != std::string::npos;
    }));
    // The next keys fail again, silently: the record goes on in the window.
    calculate(*window, {TwoKey, PlusKey, ThreeKey, EqualsKey});
    settle();
    EXPECT_EQ(window->state().calculation.expressionText.text(), "2 + 3 = 5.00>");
    EXPECT_EQ(statusLine(*window).find("La bande"), std::string::npos);

    fs::remove(state_ + "/abaquin");
    calculate(*window, {FourKey});
    EXPECT_TRUE(
        waitFor([&] { return statusLine(*window) == "La bande est de nouveau enregistrée."; }));
    EXPECT_EQ(files().size(), 1u);
}

// A disk that fills under a live window (here the process's file-size limit lowered below the
// journal's size, which the window, ignoring SIGXFSZ, meets as a full disk): the window says once,
// in French, that its record is not kept and why, calculates on, and once there is room keeps
// the whole record again, what it calculated meanwhile included, and says so.
TEST_F(RecordWindowTest, AFullDiskIsSaidOnceTheCalculatorGoesOnAndTheWholeRecordIsKeptAgain) {
    auto window = open(JournalOptions{.retryAfter = std::chrono::milliseconds(0)});
    calculate(*window, {TwoKey, PlusKey, ThreeKey, EqualsKey});
    ASSERT_EQ(files().size(), 1u);
    const std::string journal = files()[0].string();

    // Nothing is checked while the limit holds: a failure written to a file would fail too.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit room = limit;
    limit.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    std::vector<std::string> said;
    bool refused = false;
    for (int key : {FourKey, TimesKey, FiveKey, EqualsKey}) {
        refused = WidgetScript(*window).click(key).has_value() || refused;
        settle();
        said.push_back(statusLine(*window));
    }
    setrlimit(RLIMIT_FSIZE, &room);
    std::signal(SIGXFSZ, handler);

    EXPECT_FALSE(refused);
    EXPECT_EQ(said[0], "La bande n'est pas enregistrée : " + journal +
                           " : le fichier dépasse la taille permise");
    for (std::size_t key = 1; key < said.size(); ++key)
        EXPECT_EQ(said[key].find("La bande"), std::string::npos) << said[key];
    EXPECT_EQ(window->state().calculation.expressionText.text(), "2 + 3 = 5.00] 4 x 5 = 20.00>");

    calculate(*window, {SixKey});
    EXPECT_TRUE(
        waitFor([&] { return statusLine(*window) == "La bande est de nouveau enregistrée."; }));
    window.reset();
    auto next = open();
    ASSERT_TRUE(waitFor([&] { return !next->expressionFieldText().empty(); }));
    EXPECT_EQ(next->state().calculation.expressionText.text(),
              "2 + 3 = 5.00] 4 x 5 = 20.00] 6] \r\n");
}

}  // namespace
}  // namespace abaquin
