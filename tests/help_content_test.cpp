/*
 * Compares the help files in the source tree with the program's map from controls to topics. The
 * popup texts must match the mapped topics in both directions, and the main page must hold an
 * anchor for each mapped topic. The parser of the popup file is first tested on small inline
 * texts, then used on the real file. Links are followed from page to page by reading the target
 * and collecting its anchors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>

#include "core/codepage.h"
#include "core/control_ids.h"
#include "ui/context_help.h"
#include "ui/help_texts.h"

namespace abaquin {
namespace {

const std::filesystem::path HelpFolder =
    std::filesystem::path(ABAQUIN_SOURCE_DIR) / "resources" / "help";

// Binary mode keeps the bytes as stored, line ends included. A function that returns a value
// cannot use ASSERT, so a missing file records a failure and the test goes on with an empty
// string.
std::string readHelpFile(const std::string& name) {
    std::ifstream file(HelpFolder / name, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The mapped topics, without the pair that ends the map.
std::set<int> mappedTopics() {
    // A set counts a topic once even when several controls share it.
    std::set<int> topics;
    for (const TopicPair& pair : topicMap()) {
        if (pair.control != 0) topics.insert(pair.topic);
    }
    return topics;
}

// The help is French, which the Windows code page writes entirely, so a file that does not
// convert is one that was not saved as UTF-8.
bool isUtf8(std::string_view text) {
    return utf8ToCp1252(text).has_value();
}

TEST(ReadPopupTexts, ReadsTheNumberedTopicFormat) {
    struct Case {
        const char* name;
        std::string_view file;
        std::map<int, std::string> expected;
    };
    // In the unreadable numbers, 99999999999 does not fit a 32-bit int and "4 5" has something
    // after the number. Their lines are dropped up to the next heading, and the failed "4 5" does
    // not claim topic 4: the later .topic 4 still gets "Quatre.", although a repeated topic keeps
    // its first text.
    const Case cases[] = {
        {"two topics, lines joined, blank lines around dropped",
         ".topic 1\nUn.\nDeux.\n\n\n.topic 20\n\nVingt.\n",
         {{1, "Un.\nDeux."}, {20, "Vingt."}}},
        {"CRLF line ends",
         ".topic 7\r\nSept.\r\nEncore.\r\n\r\n.topic 8\r\nHuit.\r\n",
         {{7, "Sept.\nEncore."}, {8, "Huit."}}},
        {"a repeated topic keeps its first text",
         ".topic 5\nPremier.\n.topic 5\nSecond.\n",
         {{5, "Premier."}}},
        {"junk before the first topic is ignored",
         "Titre\n\nnotes 12\n.topic 3\nTrois.\n",
         {{3, "Trois."}}},
        {"last topic without a final line end",
         ".topic 1\nUn.\n.topic 2\nDeux.",
         {{1, "Un."}, {2, "Deux."}}},
        {"an unreadable number skips its lines",
         ".topic x1\nPerdu.\n.topic 99999999999\nPerdu.\n"
         ".topic 4 5\nPerdu.\n.topic 4\nQuatre.\n",
         {{4, "Quatre."}}},
        {"a byte-order mark before the first topic",
         "\xEF\xBB\xBF.topic 9\nNeuf.\n",
         {{9, "Neuf."}}},
        {"a word that only starts like the keyword is text",
         ".topic 6\n.topics 7\n",
         {{6, ".topics 7"}}},
        {"a topic with no text", ".topic 10\n\n.topic 11\nOnze.\n", {{10, ""}, {11, "Onze."}}},
        {"nothing but junk", "pas de sujet\n", {}},
    };
    for (const Case& c : cases) {
        // The whole map is compared, so a topic too many fails as well as a missing one.
        EXPECT_EQ(readPopupTexts(c.file), c.expected) << c.name;
    }
}

TEST(HelpContent, EveryMappedTopicHasAPopupTextAndNoTextIsOrphaned) {
    const std::string file = readHelpFile("TabulonHelp.txt");
    EXPECT_TRUE(isUtf8(file));
    const std::map<int, std::string> texts = readPopupTexts(file);
    const std::set<int> topics = mappedTopics();
    for (int topic : topics) {
        const auto found = texts.find(topic);
        // Must stop the test here, because the next line dereferences the iterator.
        ASSERT_NE(found, texts.end()) << "no popup text for topic " << topic;
        EXPECT_FALSE(found->second.empty()) << "empty popup text for topic " << topic;
    }
    // A text under a number no control has is never shown: most likely a mistyped number.
    for (const auto& [topic, text] : texts) {
        EXPECT_TRUE(topics.contains(topic)) << "topic " << topic << " belongs to no control";
    }
}

// The anchors of a page, from <a name="...">.
std::set<std::string> anchorsOf(const std::string& page) {
    // Matches only when name is the first attribute of the tag and its value is in double quotes.
    // The static keeps the expression from being compiled again at each call, and this function
    // runs once for each link with a fragment.
    static const std::regex anchor(R"re(<a\s+name="([^"]+)")re", std::regex::icase);
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), anchor);
         it != std::sregex_iterator(); ++it) {
        // Copies the group out of the page, so the names outlive a page passed as a temporary.
        names.insert((*it)[1].str());
    }
    return names;
}

TEST(HelpContent, PagesAreHtmlWithATitle) {
    for (const char* name : {"Overview.htm", "HIDD_TABULON_FRA.htm"}) {
        const std::string page = readHelpFile(name);
        EXPECT_TRUE(isUtf8(page)) << name;
        // Left without its closing bracket, so that attributes may follow the tag name.
        EXPECT_NE(page.find("<html"), std::string::npos) << name;
        EXPECT_NE(page.find("</html>"), std::string::npos) << name;
        const std::size_t title = page.find("<title>");
        ASSERT_NE(title, std::string::npos) << name;
        // Searching from the opening tag on finds the end that belongs to it.
        const std::size_t titleEnd = page.find("</title>", title);
        ASSERT_NE(titleEnd, std::string::npos) << name;
        // "<title>" is 7 characters long, so an end exactly 7 past the start means nothing stands
        // between the tags.
        EXPECT_GT(titleEnd, title + std::string_view("<title>").size()) << name << ": empty title";
    }
}

TEST(HelpContent, MainPageHasAnAnchorForEveryTopic) {
    const std::set<std::string> anchors = anchorsOf(readHelpFile("HIDD_TABULON_FRA.htm"));
    // The labels "Base", "Dec.", "Angle" and "Résultat" open the page at these four.
    for (int topic : {52, 59, 65, 71}) {
        // Checked apart from the map, so these four are required even if no control is mapped to
        // them.
        EXPECT_TRUE(anchors.contains("topic-" + std::to_string(topic))) << topic;
    }
    for (int topic : mappedTopics()) {
        EXPECT_TRUE(anchors.contains("topic-" + std::to_string(topic))) << topic;
    }
}

TEST(HelpContent, LinksResolveToFilesAndAnchors) {
    static const std::regex link(R"re(href="([^"]*)")re", std::regex::icase);
    for (const char* name : {"Overview.htm", "HIDD_TABULON_FRA.htm"}) {
        const std::string page = readHelpFile(name);
        std::set<std::string> targets;
        for (auto it = std::sregex_iterator(page.begin(), page.end(), link);
             it != std::sregex_iterator(); ++it) {
            const std::string href = (*it)[1].str();
            const std::size_t hash = href.find('#');
            const std::string file = href.substr(0, hash);
            const std::string fragment = hash == std::string::npos ? "" : href.substr(hash + 1);
            // A link such as "#topic-52" has an empty file part and points into the page itself.
            // Without a hash, substr takes the whole link as the file and the fragment stays
            // empty.
            const std::string target = file.empty() ? name : file;
            // Pages are shipped inside the program, so a link may only name a sibling file.
            ASSERT_TRUE(std::filesystem::is_regular_file(HelpFolder / target))
                << name << " links to " << href;
            // Only a link with a fragment needs the target's anchors, so the plain text file can
            // be linked without any.
            if (!fragment.empty()) {
                EXPECT_TRUE(anchorsOf(readHelpFile(target)).contains(fragment))
                    << name << " links to " << href;
            }
            targets.insert(target);
        }
        // The name is a char pointer; the string_view makes this compare characters, not
        // addresses.
        if (std::string_view(name) == "Overview.htm") {
            EXPECT_TRUE(targets.contains("HIDD_TABULON_FRA.htm"));
        } else {
            EXPECT_TRUE(targets.contains("Overview.htm"));
            EXPECT_TRUE(targets.contains("TabulonHelp.txt"));
        }
    }
}

// The page of popup texts heads each text with the controls it is about, by kind and caption.
TEST(HelpContent, TopicTitlesNameTheirControls) {
    // The titles are in the Windows code page, one byte per accented letter: \xE9 is é and \xEA is
    // ê.
    const struct {
        int control;
        std::string title;
    } cases[] = {
        {TaxKey, "Touche %T"},
        {BaseSelector, "S\xE9lecteur Base"},
        {ResultField, "Champ R\xE9sultat"},
        {WindowControl, "La fen\xEAtre"},
    };
    for (const auto& c : cases) {
        const std::optional<int> topic = topicOf(c.control);
        ASSERT_TRUE(topic.has_value()) << c.control;
        // Searched for, not compared whole, since a title may name other controls too.
        EXPECT_NE(topicTitle(*topic).find(c.title), std::string::npos) << topicTitle(*topic);
    }
    // A number that belongs to no control still gets a title, made from the number itself.
    EXPECT_EQ(topicTitle(-5), "Sujet -5");
}

}  // namespace
}  // namespace abaquin
