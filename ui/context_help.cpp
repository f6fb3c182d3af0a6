#include "ui/context_help.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "numbers/formatting.h"
#include "ui/controls.h"

namespace abaquin {
namespace {

// A control's topic is its number less this, unless it is one of those below.
constexpr int TopicNumberBase = 1000;

// The topics that are not the control's number less TopicNumberBase.
constexpr TopicPair OwnTopics[] = {
    {WindowControl, 99},
    {HelpButton, 98},
    {EqualsKey, 100},
    {LnKey, 61},
};

// Controls that share a topic, each with the control whose topic it takes: the ten digits, the
// six letter digits, the two parentheses, the two unit lists, each label with the control it
// names, and the hidden default button with the window.
constexpr std::pair<int, int> SharedTopics[] = {
    {OneKey, ZeroKey},
    {TwoKey, ZeroKey},
    {ThreeKey, ZeroKey},
    {FourKey, ZeroKey},
    {FiveKey, ZeroKey},
    {SixKey, ZeroKey},
    {SevenKey, ZeroKey},
    {EightKey, ZeroKey},
    {NineKey, ZeroKey},
    {DigitBKey, DigitAKey},
    {DigitCKey, DigitAKey},
    {DigitDKey, DigitAKey},
    {DigitEKey, DigitAKey},
    {DigitFKey, DigitAKey},
    {CloseParenthesisKey, OpenParenthesisKey},
    {RightUnitList, LeftUnitList},
    {BaseLabel, BaseSelector},
    {DecimalsLabel, DecimalsSelector},
    {AngleLabel, AngleSelector},
    {ResultLabel, ResultField},
    {MemoryField, MemoryRecallKey},
    {DefaultButton, WindowControl},
};

int topicOfControl(int control) {
    for (const auto& [sharing, owner] : SharedTopics) {
        if (sharing == control) return topicOfControl(owner);
    }
    for (const TopicPair& own : OwnTopics) {
        if (own.control == control) return own.topic;
    }
    return control - TopicNumberBase;
}

// The window and the "Aide" button come first, then the other controls in the order of their
// numbers. The "Exit" button and the "Conversions" title have no topic.
std::vector<TopicPair> makeTopicMap() {
    std::vector<int> numbered;
    for (const Control& control : controls()) {
        const int number = control.number;
        if (number != ExitButton && number != HelpButton && number != NoControlNumber) {
            numbered.push_back(number);
        }
    }
    std::sort(numbered.begin(), numbered.end());
    std::vector<TopicPair> map;
    for (int control : {WindowControl, HelpButton})
        map.push_back({control, topicOfControl(control)});
    for (int control : numbered)
        map.push_back({control, topicOfControl(control)});
    map.push_back({0, 0});
    return map;
}

const std::vector<TopicPair>& topicMapInOrder() {
    static const std::vector<TopicPair> map = makeTopicMap();
    return map;
}

bool displayTopic(WindowRequests& window, const char* location, int data) {
    return window.htmlHelp(HelpRequest{
        .control = std::nullopt, .location = location, .command = ShowTopicCommand, .data = data});
}

}  // namespace

std::span<const TopicPair> topicMap() {
    return topicMapInOrder();
}

std::optional<int> topicOf(int control) {
    const std::vector<TopicPair>& map = topicMapInOrder();
    const auto found = std::find_if(map.begin(), map.end() - 1, [control](const TopicPair& pair) {
        return pair.control == control;
    });
    if (found == map.end() - 1) return std::nullopt;
    return found->topic;
}

namespace {

// A control as a reader of the help knows it: its kind, then what the window writes on it or
// beside it.
std::string controlTitle(int number) {
    if (number == WindowControl) return "La fen\xEAtre";
    const Control* control = findControl(number);
    if (control == nullptr) return {};
    const std::string& shown = control->caption.empty() ? control->name : control->caption;
    switch (control->kind) {
        case ControlKind::Button:
        case ControlKind::PictureKey:
            return "Touche " + shown;
        case ControlKind::List:
            return "S\xE9lecteur " + control->name;
        case ControlKind::Edit:
            return "Champ " + control->name;
        case ControlKind::Label:
            return "\xC9tiquette " + shown;
    }
    return shown;
}

}  // namespace

std::string topicTitle(int topic) {
    std::string title;
    for (const TopicPair& pair : topicMap()) {
        if (pair.topic != topic || pair.control == 0) continue;
        const std::string control = controlTitle(pair.control);
        if (control.empty()) continue;
        if (!title.empty()) title += ", ";
        title += control;
    }
    return title.empty() ? "Sujet " + integerText(topic) : title;
}

bool onHelpInfo(WindowRequests& window, int control) {
    return window.htmlHelp(HelpRequest{.control = control,
                                       .location = PopupTextsLocation,
                                       .command = ShowPopupCommand,
                                       .data = 0});
}

void onContextMenu(WindowRequests& window, int control) {
    // A right click that reached the window itself fell on its background, or on the one title
    // that lets clicks through: the overview is the help for the whole calculator.
    if (control == WindowControl) {
        displayTopic(window, OverviewLocation, 0);
        return;
    }
    window.htmlHelp(HelpRequest{.control = control,
                                .location = PopupTextsLocation,
                                .command = OfferPopupCommand,
                                .data = 0});
}

void showHelpOf(WindowRequests& window, int control) {
    switch (control) {
        case HelpButton:
            displayTopic(window, MainWindowPageLocation, 0);
            break;
        case ModeLabel:
            displayTopic(window, PopupTextsLocation, 28);
            break;
        default:
            // The other labels open the main window's page at the topic the map gives them.
            displayTopic(window, MainWindowPageLocation, topicOf(control).value_or(0));
            break;
    }
}

}  // namespace abaquin
