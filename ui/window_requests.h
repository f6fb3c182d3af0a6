// What the window does that is no calculator output: the yes/no question, closing, the about box
// and help requests. The window model implements it; the window's own operations
// (ui/main_window.h, ui/context_help.h) ask for it through the event table.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace abaquin {

// A request to the help viewer, with the arguments of the platform's help entry point: the
// window it concerns (none for a page opened on its own), a place in the help file, a command
// and its data value (the commands of ui/context_help.h).
struct HelpRequest {
    std::optional<int> control;
    std::string location;
    int command = 0;
    int data = 0;

    bool operator==(const HelpRequest&) const = default;
};

class WindowRequests {
  public:
    virtual ~WindowRequests() = default;

    // Opens a modal yes/no question; `answered` runs with the choice once the user has made it.
    virtual void askYesNo(const std::string& text, std::function<void(bool yes)> answered) = 0;
    // Closes the window for good; the program ends once the event that asked for it returns.
    virtual void closeWindow() = 0;
    // Opens the about box; the window takes no other input until it is closed.
    virtual void openAboutBox() = 0;
    // Hands a request to the help viewer; true when the viewer showed something.
    virtual bool htmlHelp(const HelpRequest& request) = 0;
};

}  // namespace abaquin
