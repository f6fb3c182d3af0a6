#include "ui/qt/help_viewer.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/context_help.h"
#include "ui/help_texts.h"
#include "ui/qt/help_popup.h"
#include "ui/qt/qt_text.h"

namespace abaquin {
namespace {

constexpr std::string_view HelpFilePrefix = "Tabulon.chm::/";

// "Tabulon.chm::/Overview.htm" is the file Overview.htm of the help folder.
QString resourceOf(const std::string& location) {
    std::string_view name = location;
    if (name.substr(0, HelpFilePrefix.size()) == HelpFilePrefix) {
        name.remove_prefix(HelpFilePrefix.size());
    }
    return QStringLiteral(":/help/") +
           QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QString utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// How much of `b` `a` covers, in pixels.
qint64 covered(const QRect& a, const QRect& b) {
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : qint64{both.width()} * both.height();
}

// `place` moved, no further than it must, to lie within `room`.
QRect within(const QRect& room, QRect place) {
    place.setSize(place.size().boundedTo(room.size()));
    place.moveLeft(std::clamp(place.left(), room.left(), room.right() - place.width() + 1));
    place.moveTop(std::clamp(place.top(), room.top(), room.bottom() - place.height() + 1));
    return place;
}

}  // namespace

QRect placeBeside(const QRect& room, const QRect& calculator, QSize size) {
    const QRect c = calculator;
    // Beside the calculator the page may give up a third of its width or height, rather than
    // cover it.
    const auto fit = [](int wanted, int space) {
        return space >= wanted * 2 / 3 ? std::min(wanted, space) : wanted;
    };
    const int right = fit(size.width(), room.right() - c.right());
    const int left = fit(size.width(), c.left() - room.left());
    const int below = fit(size.height(), room.bottom() - c.bottom());
    const int above = fit(size.height(), c.top() - room.top());
    const QRect candidates[] = {
        within(room, QRect(c.right() + 1, c.top(), right, size.height())),
        within(room, QRect(c.left() - left, c.top(), left, size.height())),
        within(room, QRect(c.left(), c.bottom() + 1, size.width(), below)),
        within(room, QRect(c.left(), c.top() - above, size.width(), above)),
    };
    const QRect* best = &candidates[0];
    for (const QRect& candidate : candidates) {
        if (covered(candidate, c) < covered(*best, c)) best = &candidate;
    }
    return *best;
}

HelpViewer::HelpViewer(QWidget* owner) : QObject(owner), owner_(owner) {}

HelpViewer::~HelpViewer() {
    delete viewer_;
}

bool HelpViewer::show(QWidget* window, const HelpRequest& request) {
    switch (request.command) {
        case ShowTopicCommand:
            return displayTopic(request.location, request.data);
        case OfferPopupCommand:
            return showContextMenu(window, request.control);
        case ShowPopupCommand:
            return showPopup(window, request.control);
        default:
            return false;
    }
}

QString HelpViewer::popupShown() const {
    return popup_ && popup_->isVisible() ? popup_->text() : QString();
}

QString HelpViewer::pageShown() const {
    return viewer_ && viewer_->isVisible() ? pageShown_ : QString();
}

void HelpViewer::closePopup() {
    if (popup_) popup_->close();
}

void HelpViewer::closeAll() {
    closePopup();
    if (viewer_) viewer_->close();
}

const std::map<int, std::string>& HelpViewer::popupTexts() {
    if (!popupTexts_) {
        QFile file(resourceOf(PopupTextsLocation));
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        popupTexts_ = readPopupTexts(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    return *popupTexts_;
}

QString HelpViewer::popupText(std::optional<int> control) {
    const std::map<int, std::string>& texts = popupTexts();
    const std::optional<int> topic = control ? topicOf(*control) : std::nullopt;
    const auto found = topic ? texts.find(*topic) : texts.end();
    if (found == texts.end()) {
        return QStringLiteral("Aucune aide n'est associée à cet élément.");
    }
    return utf8(found->second);
}

bool HelpViewer::showPopup(QWidget* window, std::optional<int> control) {
    if (window == nullptr) return false;
    closePopup();
    // A popup closes at the next click or key, wherever it falls, like a tooltip that stays.
    auto* popup = new HelpPopup(popupText(control));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setWordWrap(true);
    popup->setMargin(6);
    popup->setFrameStyle(QFrame::Box | QFrame::Plain);
    popup->setStyleSheet(QStringLiteral("background: #ffffe1; color: black;"));
    popup->setMaximumWidth(320);
    popup->adjustSize();
    QPoint place = window->mapToGlobal(QPoint(window->width() / 2, window->height()));
    if (const QScreen* screen = window->screen()) {
        const QRect room = screen->availableGeometry();
        place.setX(std::min(place.x(), room.right() - popup->width()));
        place.setY(std::min(place.y(), room.bottom() - popup->height()));
    }
    popup->move(place);
    popup->show();
    popup_ = popup;
    return true;
}

bool HelpViewer::showContextMenu(QWidget* window, std::optional<int> control) {
    if (window == nullptr) return false;
    auto* menu = new QMenu(owner_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (contextItems_) contextItems_(*menu, control);
    menu->addAction(QStringLiteral("Qu'est-ce que c'est ?"), this,
                    [this, window = QPointer<QWidget>(window), control] {
                        if (window) showPopup(window, control);
                    });
    menu->popup(window->mapToGlobal(QPoint(window->width() / 2, window->height() / 2)));
    return true;
}

// An ordinary window: it is not kept above the others, so the user can put it behind whatever
// they work in.
QWidget* HelpViewer::makePageWindow() {
    auto* viewer = new QWidget(nullptr, Qt::Window);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    // The page takes the keyboard when it opens, so that Escape closes it rather than asking to
    // quit the calculator; closed, it hands the keyboard back to the calculator.
    connect(viewer, &QObject::destroyed, owner_, [owner = owner_] {
        owner->activateWindow();
        owner->raise();
    });
    viewer->setWindowTitle(QStringLiteral("Aide du Abaquin"));
    browser_ = new QTextBrowser(viewer);
    // The popup texts are a file of numbered topics, not a page: a link to them opens the page
    // made from them.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        if (link.fileName() == QStringLiteral("TabulonHelp.txt")) {
            const QString topic = link.fragment().remove(QStringLiteral("topic-"));
            displayTopic(PopupTextsLocation, topic.toInt());
        } else if (link.isRelative() || link.scheme() == QStringLiteral("qrc")) {
            const QUrl base = browser_->source().isEmpty() ? QUrl(QStringLiteral("qrc:/help/"))
                                                           : browser_->source();
            browser_->setSource(base.resolved(link));
        }
    });
    auto* layout = new QVBoxLayout(viewer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    viewer->resize(560, 480);
    viewer->installEventFilter(this);
    browser_->installEventFilter(this);
    return viewer;
}

// The page window's frame is not known before it is first shown: it is taken to be the
// calculator's, which the same window manager draws.
void HelpViewer::placePageWindow() {
    const QScreen* screen = owner_->screen();
    if (screen == nullptr) return;
    const QRect calculator = owner_->frameGeometry();
    const QSize frame = calculator.size() - owner_->geometry().size();
    const QRect place = placeBeside(screen->availableGeometry(), calculator,
                                    viewer_->size() + frame.expandedTo(QSize(0, 0)));
    viewer_->resize(place.size() - frame.expandedTo(QSize(0, 0)));
    viewer_->move(place.topLeft());
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && viewer_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) ||
            (key->key() == Qt::Key_W && key->modifiers() == Qt::ControlModifier)) {
            viewer_->close();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool HelpViewer::displayTopic(const std::string& location, int data) {
    if (!viewer_) viewer_ = makePageWindow();
    // Placed each time it opens; while it is open, it stays where the user put it.
    if (!viewer_->isVisible()) placePageWindow();
    const QString resource = resourceOf(location);
    if (location == PopupTextsLocation) {
        // The popup texts as one page, a section per topic.
        QString page = QStringLiteral(
            "<html><head><title>Textes d'aide</title></head><body><h1>Textes d'aide</h1>"
            "<p><a href=\"Overview.htm\">Vue d'ensemble</a></p>");
        for (const auto& [topic, text] : popupTexts()) {
            page += QStringLiteral("<h3><a name=\"topic-%1\"></a>%2</h3><p>%3</p>")
                        .arg(topic)
                        .arg(toQt(topicTitle(topic)).toHtmlEscaped())
                        .arg(utf8(text).toHtmlEscaped().replace(QLatin1Char('\n'),
                                                                QStringLiteral("<br>")));
        }
        page += QStringLiteral("</body></html>");
        browser_->document()->setBaseUrl(QUrl(QStringLiteral("qrc:/help/")));
        browser_->setHtml(page);
    } else {
        browser_->setSource(QUrl(QStringLiteral("qrc") + resource));
    }
    pageShown_ = utf8(location);
    if (data != 0) {
        const QString anchor = QStringLiteral("topic-%1").arg(data);
        browser_->scrollToAnchor(anchor);
        pageShown_ += QLatin1Char('#') + anchor;
    }
    viewer_->show();
    viewer_->raise();
    viewer_->activateWindow();
    browser_->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace abaquin
