// The popup texts of context help, read from the help file's text of numbered topics:
//
//   .topic 100
//   Calcule le résultat ...
//   (more lines of the same topic)
//
//   .topic 1
//   ...
//
// Each ".topic N" line starts a topic; the lines up to the next one are its text. The front end
// reads the file once and shows the text of the topic that the topic map gives a control.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace abaquin {

// The texts by topic number, UTF-8 as in the file. A topic's lines are joined with '\n', without
// the blank lines around them; "\r\n" line ends are read like "\n". Lines before the first
// ".topic" line are ignored, and so are the lines after a ".topic" line whose number cannot be
// read. When a number appears twice, its first text is kept.
std::map<int, std::string> readPopupTexts(std::string_view fileText);

}  // namespace abaquin
