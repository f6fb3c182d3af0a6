#include "ui/context_help.h"

#include <algorithm>
#include <array>

#include "ui/controls.h"

namespace abaquin {
namespace {

// The window and the "Aide" button come first. Every control numbered from 1000 up has its own
// topic, its number less 1000, except where controls share a topic: the ten digits, the six
// letter digits, the two parentheses, the two unit lists, and each label with the control it
// names. The "Exit" button and the "Conversions" title have none.
constexpr std::array<TopicPair, 80> TopicMap = [] {
    std::array<TopicPair, 80> map{};
    std::size_t next = 0;
    map[next++] = {WindowControl, 99};
    map[next++] = {HelpButton, 98};
    for (int control = 1000; control <= 1078; ++control) {
        if (control == 1075 || control == 1076) continue;  // the window has no such controls
        int topic = control - 1000;
        if (control == 1000) topic = 100;
        if (control == 1001 || (control >= 1004 && control <= 1012)) topic = 1;
        if (control >= 1020 && control <= 1025) topic = 20;
        if (control == 1051) topic = 50;
        if (control == 1053) topic = 52;
        if (control == 1060) topic = 59;
        if (control == DefaultButton) topic = 99;
        if (control == 1062) topic = 61;
        if (control == RightUnitList) topic = 63;
        if (control == MemoryField) topic = 42;
        if (control == 1077) topic = 65;
        if (control == 1078) topic = 71;
        map[next++] = {control, topic};
    }
    map[next++] = {0, 0};
    return map;
}();

bool displayTopic(WindowRequests& window, const char* location, int data) {
    return window.htmlHelp(HelpRequest{
        .control = std::nullopt, .location = location, .command = HH_DISPLAY_TOPIC, .data = data});
}

}  // namespace

std::span<const TopicPair> topicMap() {
    return TopicMap;
}

std::optional<int> topicOf(int control) {
    const auto found =
        std::find_if(TopicMap.begin(), TopicMap.end() - 1,
                     [control](const TopicPair& pair) { return pair.control == control; });
    if (found == TopicMap.end() - 1) return std::nullopt;
    return found->topic;
}

bool onHelpInfo(WindowRequests& window, int control) {
    return window.htmlHelp(HelpRequest{.control = control,
                                       .location = PopupTextsLocation,
                                       .command = HH_TP_HELP_WM_HELP,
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
                                .command = HH_TP_HELP_CONTEXTMENU,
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
