// Context help: the help locations, the control-to-topic map and the help operations of the
// window (F1, the context menu, the "Aide" button and the selector labels).
//
// The operations only decide what to ask for; the request goes to the front end's help viewer
// through WindowRequests::htmlHelp, which takes the same arguments as the platform's help entry
// point. The viewer looks the control of a popup request up in the topic map itself.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "ui/window_requests.h"

namespace abaquin {

// The viewer's commands: a page of the help at a topic; a one-item context menu that offers a
// control's popup text; the popup text itself. Their numbers are those of the platform's help
// entry point.
inline constexpr int ShowTopicCommand = 0;
inline constexpr int OfferPopupCommand = 16;
inline constexpr int ShowPopupCommand = 17;

// The three places in the help file.
inline constexpr const char* PopupTextsLocation = "Tabulon.chm::/TabulonHelp.txt";
inline constexpr const char* OverviewLocation = "Tabulon.chm::/Overview.htm";
inline constexpr const char* MainWindowPageLocation = "Tabulon.chm::/HIDD_TABULON_FRA.htm";

struct TopicPair {
    int control;
    int topic;
};

// The topic map in the order the viewer is given it, ended by the pair (0, 0).
std::span<const TopicPair> topicMap();

// The topic of `control` in the map; nullopt for a control it does not hold.
std::optional<int> topicOf(int control);

// What a topic's popup text is about, as the help's page of popup texts heads it (Windows-1252):
// the controls that show it, each by its kind and its caption or label ("Touche %T",
// "Sélecteur Base"), or "Sujet N" for a topic no control shows.
std::string topicTitle(int topic);

// OnHelpInfo: the F1 key with the focus on `control` (a control or the window itself). Returns
// what the viewer answered.
bool onHelpInfo(WindowRequests& window, int control);

// OnContextMenu: a right click on `control`, or on the window's background (WindowControl).
void onContextMenu(WindowRequests& window, int control);

// The help actions of the "Aide" button and the five selector labels.
void showHelpOf(WindowRequests& window, int control);

}  // namespace abaquin
