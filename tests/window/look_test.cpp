// How the window looks and what it tells beyond the calculation, on real widgets under Qt's
// offscreen platform: the picture keys drawn as the style draws its buttons, in the palette in
// force and at every scale; the names screen readers say; the lists opening at the item they
// show; saving the record; the help page beside the calculator.
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "core/messages.h"
#include "tests/window/open_window.h"
#include "ui/controls.h"
#include "ui/qt/dialog_units.h"
#include "ui/qt/help_viewer.h"
#include "ui/qt/keypad_dialog.h"
#include "ui/qt/picture_key.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/qt_translations.h"
#include "ui/qt/widget_script.h"
#include "ui/qt/window_menu.h"

namespace abaquin {
namespace {

class LookTest : public OpenWindow {
  protected:
    void TearDown() override {
        OpenWindow::TearDown();
        window.helpViewer().closeAll();
    }

    QString accessibleName(QWidget* widget) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        return face != nullptr ? face->text(QAccessible::Name) : QString();
    }

    // The place of a list's arrow, in the window's pixels.
    QRect arrowOf(QComboBox* list) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = true;
        option.subControls = QStyle::SC_All;
        const QRect arrow = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxArrow, list);
        return arrow.translated(list->pos());
    }

    // Opens a list as a user does, with a click on its arrow; the item it opens at.
    QString openAt(int selector) {
        auto* list = static_cast<QComboBox*>(window.control(selector));
        clickWidget(list, arrowOf(list).translated(-list->pos()).center());
        EXPECT_TRUE(list->view()->isVisible()) << selector;
        const QModelIndex at = list->view()->currentIndex();
        // The item is in sight, not merely current.
        EXPECT_TRUE(list->view()->viewport()->rect().intersects(list->view()->visualRect(at)))
            << selector;
        return at.data().toString();
    }

    void closeList(int selector) {
        auto* list = static_cast<QComboBox*>(window.control(selector));
        list->hidePopup();
        QApplication::processEvents();
    }

    QFileDialog* openFileDialog() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    QAction* saveItem() {
        for (QAction* item : window.windowMenu()->actions()) {
            if (item->text() == QStringLiteral("Enregistrer la bande…")) return item;
        }
        return nullptr;
    }
};

// ---------------------------------------------------------------------------------------------
// Names.

TEST_F(LookTest, ScreenReadersHearEveryControlByItsNameInWords) {
    const struct {
        int control;
        const char* name;
    } cases[] = {
        {SquareRootKey, "Racine carrée"},
        {CubeRootKey, "Racine cubique"},
        {PiKey, "Pi"},
        {ChangeSignKey, "Changer le signe"},
        {ClearEntryKey, "Effacer l'entrée"},
        {ClearAllKey, "Tout effacer"},
        {BackspaceKey, "Retour arrière"},
        {PowerKey, "Puissance"},
        {ConvertLeftToRightKey, "Convertir vers la droite"},
        {ExpressionField, "Expression"},
        {ResultField, "Résultat"},
        {MemoryField, "Mémoire"},
        {StatusLine, "Ligne d'état"},
        {ModeSelector, "Mode"},
        {BaseSelector, "Base"},
        {DecimalsSelector, "Décimales"},
        {AngleSelector, "Angle"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(accessibleName(window.control(c.control)), QString::fromUtf8(c.name))
            << c.control;
    }
}

TEST_F(LookTest, EveryKeyHasANameAndATooltipOfItsOwnNeverItsLegacyCaption) {
    const QStringList legacy = {QStringLiteral("V²"), QStringLiteral("V³"),  QStringLiteral("¶"),
                                QStringLiteral("©"),  QStringLiteral("<--"), QStringLiteral("‹-"),
                                QStringLiteral("xª"), QStringLiteral("->"),  QStringLiteral("<-")};
    QStringList keyNames;
    for (const Control& row : controls()) {
        QWidget* widget = window.control(row.number);
        if (widget == nullptr) continue;  // the title, which has no number
        const QString name = accessibleName(widget);
        EXPECT_FALSE(name.trimmed().isEmpty()) << row.number;
        EXPECT_FALSE(legacy.contains(name)) << row.number << ": " << name.toStdString();
        const bool key = row.kind == ControlKind::Button || row.kind == ControlKind::PictureKey;
        if (!key || row.hidden) continue;
        EXPECT_EQ(widget->toolTip(), name) << row.number;
        EXPECT_FALSE(keyNames.contains(name)) << "two keys are called " << name.toStdString();
        keyNames << name;
    }
}

TEST_F(LookTest, AListKeepsTheNameOfItsLabelWhateverItShows) {
    WidgetScript script(window);
    ASSERT_EQ(script.select(AngleSelector, "RAD"), std::nullopt);
    ASSERT_EQ(script.select(LeftUnitList, "m"), std::nullopt);
    EXPECT_EQ(accessibleName(window.control(AngleSelector)), QStringLiteral("Angle"));
    EXPECT_EQ(accessibleName(window.control(LeftUnitList)), QStringLiteral("Unité de gauche"));
    // The labels the lists are named after say the same.
    EXPECT_EQ(accessibleName(window.control(AngleLabel)), QStringLiteral("Angle"));
    EXPECT_EQ(accessibleName(window.control(DecimalsLabel)), QStringLiteral("Décimales"));
}

TEST_F(LookTest, TheWindowMenuIconIsNamed) {
    QToolButton* icon = window.findChild<QToolButton*>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(accessibleName(icon), QStringLiteral("Menu de la fenêtre"));
}

// ---------------------------------------------------------------------------------------------
// Lists.

TEST_F(LookTest, TheDecimalsListShowsItsWholeArrowAndNothingElseMoves) {
    auto* decimals = static_cast<QComboBox*>(window.control(DecimalsSelector));
    const QRect arrow = arrowOf(decimals);
    EXPECT_FALSE(arrow.intersects(window.control(AngleSelector)->geometry()));
    EXPECT_EQ(window.childAt(arrow.center()), decimals);
    EXPECT_EQ(window.childAt(arrow.topLeft()), decimals);
    EXPECT_EQ(window.childAt(arrow.bottomRight()), decimals);
    const DialogUnits units(window.font());
    EXPECT_EQ(decimals->pos(), units.toPixels(110, 67, 16, 11).topLeft());
}

TEST_F(LookTest, TheUnitListsOpenAtTheUnitInForceWithoutPickingIt) {
    WidgetScript script(window);
    EXPECT_EQ(openAt(LeftUnitList), QStringLiteral("kg"));
    closeList(LeftUnitList);
    EXPECT_EQ(openAt(RightUnitList), QStringLiteral("lb"));
    closeList(RightUnitList);
    // Opening and closing a list picks nothing: no selection message, no change in the fields.
    const WindowView seen = script.show();
    EXPECT_EQ(seen.texts.at(StatusLine), message(MessageId::Version));
    EXPECT_EQ(seen.texts.at(LeftUnitList), "kg");

    ASSERT_EQ(script.select(LeftUnitList, "km"), std::nullopt);
    EXPECT_EQ(openAt(LeftUnitList), QStringLiteral("km"));
    closeList(LeftUnitList);
    // Clear-all writes "kg" again; the list follows the field, not the item picked last.
    ASSERT_EQ(script.click(ClearAllKey), std::nullopt);
    EXPECT_EQ(openAt(LeftUnitList), QStringLiteral("kg"));
    closeList(LeftUnitList);
    EXPECT_EQ(openAt(DecimalsSelector), QStringLiteral("2"));
    closeList(DecimalsSelector);
}

// ---------------------------------------------------------------------------------------------
// Saving the record.

TEST_F(LookTest, TheWindowMenuSavesTheWholeRecordAsShownInUtf8WhereTheUserSays) {
    WidgetScript script(window);
    // The square's mark is a character beyond ASCII.
    for (int key : {TwoKey, PlusKey, ThreeKey, SquareKey, EqualsKey, ThreeKey})
        ASSERT_EQ(script.click(key), std::nullopt);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("bande.txt"));

    QAction* save = saveItem();
    ASSERT_NE(save, nullptr);
    save->trigger();
    QFileDialog* dialog = openFileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    // The window is not held up while the user looks for a place.
    EXPECT_EQ(script.click(FourKey), std::nullopt);
    EXPECT_FALSE(QFile::exists(path));
    // The user names the file and presses the dialog's save button.
    dialog->selectFile(path);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(QDialogButtonBox::Save), nullptr);
    buttons->button(QDialogButtonBox::Save)->click();
    QApplication::processEvents();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("{2 + 3}\xC2\xB2 = 25.00] 34\n"));
}

TEST_F(LookTest, NothingIsSavedWhenTheUserCancels) {
    WidgetScript script(window);
    ASSERT_EQ(script.click(TwoKey), std::nullopt);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    saveItem()->trigger();
    QFileDialog* dialog = openFileDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(folder.path());
    dialog->reject();
    QApplication::processEvents();
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// The reason is the program's own French, not the system's words in English.
TEST_F(LookTest, ARecordThatCannotBeWrittenSaysWhyAndLeavesNothingBehind) {
    WidgetScript script(window);
    ASSERT_EQ(script.click(TwoKey), std::nullopt);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile plain(folder.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"missing/bande.txt", "le dossier n'existe pas"},
        {"plain/bande.txt", "un élément du chemin n'est pas un dossier"},
    };
    for (const auto& c : cases) {
        const QString path = folder.filePath(QString::fromUtf8(c.path));
        QString error;
        EXPECT_FALSE(window.windowMenu()->saveRecord(path, &error)) << c.path;
        EXPECT_EQ(error.toStdString(), c.reason) << c.path;
        EXPECT_FALSE(QFile::exists(path)) << c.path;
    }
}

// Qt's own texts are in the desktop's language (the tests' is French) once the window is drawn,
// and not before, which would delay its first frame: the field's standard menu and the save
// dialog.
TEST_F(LookTest, QtsOwnTextsTurnFrenchOnceTheWindowIsDrawn) {
    KeypadDialog fresh;
    ASSERT_TRUE(fresh.setUp());
    translateQtAfterFirstFrame(fresh);
    auto* field = qobject_cast<QPlainTextEdit*>(fresh.control(ExpressionField));
    ASSERT_NE(field, nullptr);
    const auto menuOffers = [field](const QString& item) {
        const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
        for (const QAction* action : menu->actions()) {
            if (action->text().startsWith(item)) return true;
        }
        return false;
    };
    EXPECT_TRUE(menuOffers(QStringLiteral("&Copy")));
    fresh.show();
    QElapsedTimer waited;
    waited.start();
    while (!menuOffers(QStringLiteral("Cop&ier")) && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(menuOffers(QStringLiteral("Cop&ier")));

    for (QAction* item : fresh.windowMenu()->actions()) {
        if (item->text() == QStringLiteral("Enregistrer la bande…")) item->trigger();
    }
    QFileDialog* dialog = openFileDialog();
    ASSERT_NE(dialog, nullptr);
    QStringList shown;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        shown << label->text();
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        shown << button->text();
    dialog->reject();
    QApplication::processEvents();
    for (const char* text : {"&Enregistrer", "Annuler", "&Nom de fichier :"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text)))
            << text << " not in " << shown.join(QStringLiteral(" | ")).toStdString();
}

// ---------------------------------------------------------------------------------------------
// Help beside the calculator.

TEST(HelpPlacement, BesideWhereThereIsRoomElseCoveringTheLeastNeverOffScreen) {
    const QRect screen(0, 0, 1280, 1024);
    const QSize help(560, 480);
    const struct {
        const char* name;
        QRect calculator;
        QRect expected;
    } cases[] = {
        {"room on the right", QRect(100, 100, 344, 330), QRect(444, 100, 560, 480)},
        {"at the right edge: on the left", QRect(900, 100, 344, 330), QRect(340, 100, 560, 480)},
        {"low on the screen: moved up, still beside", QRect(100, 800, 344, 200),
         QRect(444, 544, 560, 480)},
        {"wide calculator in the middle: below", QRect(100, 100, 1000, 330),
         QRect(100, 430, 560, 480)},
        {"centred: narrowed a little to stand on the right", QRect(468, 347, 344, 330),
         QRect(812, 347, 468, 480)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(placeBeside(screen, c.calculator, help), c.expected) << c.name;
    }
    // No side has room: the page stays on the screen and covers as little as it can.
    const QRect small(0, 0, 800, 600);
    const QRect calculator(200, 100, 400, 400);
    const QRect place = placeBeside(small, calculator, help);
    EXPECT_TRUE(small.contains(place));
    EXPECT_EQ(place.size(), help);
    EXPECT_EQ(place.intersected(calculator).width() * place.intersected(calculator).height(),
              (560 - 200) * 400);
    // Larger than the screen: made to fit.
    EXPECT_EQ(placeBeside(QRect(0, 0, 400, 300), QRect(0, 0, 100, 100), help).size(),
              QSize(400, 300));
}

TEST_F(LookTest, TheHelpPageIsAnOrdinaryWindowBesideTheCalculatorThatEscapeAndCtrlWClose) {
    // The calculator in the corner of the screen: there is room beside it, if not on its right.
    const QRect room = window.screen()->availableGeometry();
    window.move(room.topLeft());
    QApplication::processEvents();
    WidgetScript script(window);
    for (const QKeyCombination& key :
         {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
        ASSERT_EQ(script.click(HelpButton), std::nullopt);
        QTextBrowser* browser = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* found = top->findChild<QTextBrowser*>(); found && top->isVisible())
                browser = found;
        }
        ASSERT_NE(browser, nullptr);
        QWidget* page = browser->window();
        EXPECT_FALSE(page->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(room.contains(page->frameGeometry()));
        EXPECT_FALSE(page->frameGeometry().intersects(window.frameGeometry()));

        QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
        QApplication::sendEvent(browser, &press);
        QApplication::processEvents();
        EXPECT_TRUE(window.helpViewer().pageShown().isEmpty()) << key.key();
    }
    EXPECT_FALSE(window.closed());
}

// ---------------------------------------------------------------------------------------------
// The picture keys.

QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x40));
    dark.setColor(QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0));
    return dark;
}

QImage drawn(QWidget* widget, qreal scale) {
    QImage image((QSizeF(widget->size()) * scale).toSize(), QImage::Format_ARGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::magenta);
    widget->render(&image);
    image.setDevicePixelRatio(1);
    return image;
}

// How far a pixel has gone from the key's face to its text colour, 0 to 1, by brightness.
double towardsText(QRgb pixel, const QPalette& palette) {
    const double face = qGray(palette.color(QPalette::Button).rgb());
    const double text = qGray(palette.color(QPalette::ButtonText).rgb());
    return (qGray(pixel) - face) / (text - face);
}

struct Coverage {
    int full = 0;  // pixels of the symbol's strokes
    // The runs of half-covered pixels between the ground and a stroke, along the rows: the
    // symbol's soft edges, and how many pixels wide they are all told.
    int edges = 0;
    int edgePixels = 0;
    double meanEdge() const { return edges == 0 ? 0.0 : double(edgePixels) / edges; }
};

// The middle of the key, where the symbol is and the style's frame is not.
Coverage coverage(const QImage& image, const QPalette& palette) {
    Coverage counted;
    for (int y = image.height() / 5; y < image.height() * 4 / 5; ++y) {
        int run = 0;
        double before = 0.0;
        for (int x = image.width() / 6; x < image.width() * 5 / 6; ++x) {
            const double t = towardsText(image.pixel(x, y), palette);
            if (t >= 0.75) ++counted.full;
            if (t > 0.25 && t < 0.75) {
                ++run;
                continue;
            }
            // Only a run from the ground to a stroke, or back, is an edge.
            if (run > 0 && ((before <= 0.25) != (t <= 0.25))) {
                ++counted.edges;
                counted.edgePixels += run;
            }
            run = 0;
            before = t;
        }
    }
    return counted;
}

class PictureKeyTest : public LookTest, public testing::WithParamInterface<int> {};

TEST_P(PictureKeyTest, LooksLikeThePushButtonsOfTheStyleWithItsSymbolInTheTextColour) {
    const QPalette palette = darkPalette();
    window.setPalette(palette);
    auto* key = static_cast<PictureKey*>(window.control(GetParam()));
    // A push button of the style, the same size, with nothing on it.
    QPushButton plain(&window);
    plain.setAutoDefault(true);
    plain.setGeometry(key->geometry());
    plain.show();
    QApplication::processEvents();
    for (qreal scale : {1.0, 1.5, 2.0}) {
        const QImage keyLook = drawn(key, scale);
        const QImage plainLook = drawn(&plain, scale);
        ASSERT_EQ(keyLook.size(), plainLook.size());
        // The frame and face around the symbol are the style's, pixel for pixel.
        const int ring = qRound(2 * scale);
        int differing = 0;
        for (int y = 0; y < keyLook.height(); ++y) {
            for (int x = 0; x < keyLook.width(); ++x) {
                const bool edge = x < ring || y < ring || x >= keyLook.width() - ring ||
                                  y >= keyLook.height() - ring;
                if (edge && keyLook.pixel(x, y) != plainLook.pixel(x, y)) ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << "scale " << scale;
        // The symbol is there, in the light text colour of the dark palette.
        EXPECT_GT(coverage(keyLook, palette).full, 0) << "scale " << scale;
    }
    // Sharp at every scale: the symbol's soft edges stay about one device pixel wide, clearly
    // narrower than those of the key drawn for a plain screen and stretched to the scale.
    const QImage plainScreen = drawn(key, 1.0);
    for (qreal scale : {1.5, 2.0}) {
        const QImage stretched =
            plainScreen.scaled((QSizeF(plainScreen.size()) * scale).toSize(), Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);
        const Coverage sharp = coverage(drawn(key, scale), palette);
        const Coverage blurred = coverage(stretched, palette);
        // Stretching by one and a half blurs less than by two.
        const double narrower = scale < 2.0 ? 0.9 : 0.8;
        EXPECT_LT(sharp.meanEdge(), narrower * blurred.meanEdge()) << "scale " << scale;
    }
}

TEST_P(PictureKeyTest, FollowsThePaletteInForce) {
    auto* key = window.control(GetParam());
    for (const QPalette& palette : {QApplication::palette(), darkPalette()}) {
        window.setPalette(palette);
        QApplication::processEvents();
        const QImage look = drawn(key, 1.0);
        // Strokes as dark as the light palette's text, or as light as the dark one's.
        int nearText = 0;
        const QRgb text = palette.color(QPalette::ButtonText).rgb();
        for (int y = 0; y < look.height(); ++y) {
            for (int x = 0; x < look.width(); ++x) {
                if (std::abs(qGray(look.pixel(x, y)) - qGray(text)) < 24) ++nearText;
            }
        }
        EXPECT_GT(nearText, 3) << palette.color(QPalette::ButtonText).name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(NinePictureKeys, PictureKeyTest,
                         testing::Values(SquareRootKey, CubeRootKey, EConstantKey, ExpKey, PowerKey,
                                         PiKey, BackspaceKey, ConvertLeftToRightKey,
                                         ConvertRightToLeftKey));

}  // namespace
}  // namespace abaquin
