// script-check PROGRAM SCRIPT EXPECTED [--same-as OTHER]: runs each case of an event script
// through PROGRAM (abaquin-cli or the window, abaquin) and compares its output with the expected
// file. With --same-as, each case also runs through OTHER, and both programs must print the same
// lines, end with the same status and refuse the same line for the same reason.
//
// A script is a table of named cases: a line "### name" starts a case, and the lines before the
// first one form an unnamed case when they hold a command. Each case runs in a fresh abaquin-cli
// process; the other cases' lines are blanked, so line numbers in its messages are the script's.
//
// The expected file has the same "### name" sections. Under each: one JSON object per line, one
// per `show` of the case, holding only the keys to check (objects are compared as subsets,
// recursively; strings, booleans and null exactly; numbers as doubles, exactly); "!exit N" for
// the expected exit status (0 unless given); "!stderr TEXT" for a text the error output must
// contain. Other lines starting with '#', and blank lines, are comments.
//
// Exits 0 when every case matches, 1 otherwise.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// POSIX leaves the declaration of environ to the program. runCli passes it to posix_spawn so that
// the tested program inherits this process's environment, locale variables included.
extern char** environ;

namespace {

// Declared ahead of its definition because JsonReader needs it for the offsets in its messages.
std::string str(long long value);

// ---------------------------------------------------------------------------------------------
// A small JSON reader: objects, arrays, strings with \u escapes, numbers, true, false, null.

struct Json {
    // The type tells which of the fields below holds the value. The others keep their defaults, so
    // a default-constructed Json is already a null, and the reader relies on that.
    enum class Type { Null, Boolean, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<Json> items;        // Array
    std::vector<std::string> keys;  // Object, with values[i] the value of keys[i]
    std::vector<Json> values;

    // A linear search in which the first of two equal keys wins. The pointer leads into `values`
    // and holds until this object changes; on a value that is not an object, `keys` is empty and
    // the result is nullptr.
    const Json* member(std::string_view key) const {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) return &values[i];
        }
        return nullptr;
    }
};

// A recursive descent reader with one cursor, pos_, shared by the read functions. Each of these
// starts at the cursor, moves it past what it accepts, and on failure returns false with the
// cursor left where reading stopped. The cursor is not rewound, so a reader serves for one text.
class JsonReader {
  public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    // The whole text as one value; nullopt with `error` set when it is not JSON.
    std::optional<Json> read(std::string& error) {
        Json value;
        if (!readValue(value, 0)) {
            // The offset is the byte where reading stopped: for {"a" 1} the key ends at offset 4,
            // the blank is skipped, and the message is "':' is missing at offset 5".
            error = error_ + " at offset " + str(pos_);
            return std::nullopt;
        }
        skipBlanks();
        // Without this check a line holding two objects, or an object followed by stray text,
        // would pass with its tail ignored.
        if (pos_ != text_.size()) {
            error = "text after the value at offset " + str(pos_);
            return std::nullopt;
        }
        return value;
    }

  private:
    // Returns false so that a caller can write `return fail(...)`. Outer levels mostly just pass
    // the false on, which keeps the message of the innermost failure.
    bool fail(const char* message) {
        error_ = message;
        return false;
    }

    void skipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }

    // Moves the cursor only on a match, so readValue can try one word after another. Near the end
    // of the text substr gives a shorter piece, which compares unequal. What follows the word is
    // not looked at: for "trueish" the leftover is refused later, as text after the value.
    bool literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    bool readValue(Json& value, int depth) {
        // Bounds the recursion, and with it the stack. The outermost value has depth 0, so 65
        // arrays inside each other are read and a 66th is refused.
        if (depth > 64) return fail("nested too deeply");
        skipBlanks();
        if (pos_ >= text_.size()) return fail("a value is missing");
        const char ch = text_[pos_];
        if (ch == '{') return readObject(value, depth);
        if (ch == '[') return readArray(value, depth);
        if (ch == '"') {
            value.type = Json::Type::String;
            return readString(value.string);
        }
        if (literal("true")) {
            value.type = Json::Type::Boolean;
            value.boolean = true;
            return true;
        }
        if (literal("false")) {
            // The boolean is not assigned here: callers pass a fresh Json, where it is already
            // false. In the same way null below needs no assignment at all.
            value.type = Json::Type::Boolean;
            return true;
        }
        if (literal("null")) return true;
        // Whatever matched nothing above ends here, so readNumber also words the refusal of plain
        // garbage such as "nul".
        return readNumber(value);
    }

    bool readObject(Json& value, int depth) {
        value.type = Json::Type::Object;
        ++pos_;
        skipBlanks();
        // The empty object is taken before the loop, because the loop demands a key after '{' and
        // after each comma. That is also how {"a":1,} is refused, with "a key is missing".
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            return true;
        }
        while (true) {
            skipBlanks();
            std::string key;
            if (pos_ >= text_.size() || text_[pos_] != '"') return fail("a key is missing");
            if (!readString(key)) return false;
            skipBlanks();
            if (pos_ >= text_.size() || text_[pos_] != ':') return fail("':' is missing");
            ++pos_;
            // A new Json for each member, since readValue counts on the defaults.
            Json member;
            if (!readValue(member, depth + 1)) return false;
            // Key and value are added together, and only once the value has been read, which keeps
            // keys[i] and values[i] in step. A repeated key is stored twice, and member() then
            // finds the first.
            value.keys.push_back(std::move(key));
            value.values.push_back(std::move(member));
            skipBlanks();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == '}') {
                ++pos_;
                return true;
            }
            return fail("',' or '}' is missing");
        }
    }

    bool readArray(Json& value, int depth) {
        value.type = Json::Type::Array;
        ++pos_;
        skipBlanks();
        // As for objects, the empty array is taken first. In [1,] the loop asks for a value after
        // the comma, meets ']' and fails with "not a JSON value".
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            return true;
        }
        while (true) {
            Json item;
            if (!readValue(item, depth + 1)) return false;
            value.items.push_back(std::move(item));
            skipBlanks();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == ']') {
                ++pos_;
                return true;
            }
            return fail("',' or ']' is missing");
        }
    }

    bool readHex4(char32_t& unit) {
        if (pos_ + 4 > text_.size()) return fail("a \\u escape is cut short");
        unit = 0;
        for (int k = 0; k < 4; ++k) {
            const char ch = text_[pos_++];
            unit <<= 4;
            if (ch >= '0' && ch <= '9') {
                unit |= static_cast<char32_t>(ch - '0');
            } else if (ch >= 'a' && ch <= 'f') {
                unit |= static_cast<char32_t>(ch - 'a' + 10);
            } else if (ch >= 'A' && ch <= 'F') {
                unit |= static_cast<char32_t>(ch - 'A' + 10);
            } else {
                return fail("a \\u escape needs four hex digits");
            }
        }
        return true;
    }

    // Writes one code point as one to four UTF-8 bytes, the high bits first. For 0xE9 the second
    // branch gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9. Surrogates do not reach it:
    // readString joins or refuses them beforehand.
    static void appendUtf8(std::string& out, char32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Called with the cursor on the opening quote, and returns with it past the closing one. Bytes
    // outside escapes are copied as they are, so UTF-8 text passes through unchanged and is not
    // validated.
    bool readString(std::string& out) {
        ++pos_;  // the opening quote
        while (pos_ < text_.size()) {
            const char ch = text_[pos_++];
            if (ch == '"') return true;
            // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative
            // there, and would be refused as a control character.
            if (static_cast<unsigned char>(ch) < 0x20)
                return fail("a control character in a string");
            if (ch != '\\') {
                out += ch;
                continue;
            }
            // A backslash as the very last character leaves the while loop, and is reported as a
            // string that is not closed.
            if (pos_ >= text_.size()) break;
            const char escape = text_[pos_++];
            switch (escape) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    char32_t unit = 0;
                    if (!readHex4(unit)) return false;
                    if (unit >= 0xD800 && unit <= 0xDBFF) {
                        char32_t low = 0;
                        if (!literal("\\u") || !readHex4(low) || low < 0xDC00 || low > 0xDFFF) {
                            return fail("a lone surrogate in a \\u escape");
                        }
                        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                        return fail("a lone surrogate in a \\u escape");
                    }
                    appendUtf8(out, unit);
                    break;
                }
                default:
                    return fail("an unknown escape in a string");
            }
        }
        return fail("a string is not closed");
    }

    // Skips a run of digits and tells whether there was at least one, which is what each part of a
    // number requires.
    bool digits() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
            ++pos_;
        return pos_ > start;
    }

    // Checks the JSON number form first: from_chars alone would also take "inf" or "1.".
    bool readNumber(Json& value) {
        const std::size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        if (!digits()) return fail("not a JSON value");
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            if (!digits()) return fail("a number needs digits after '.'");
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (!digits()) return fail("a number needs digits in its exponent");
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        // from_chars ignores the locale, so the decimal point is a '.' wherever the tool runs. A
        // form that passed the checks above can still fail here: 1e999 does not fit a double.
        const auto [ptr, ec] = std::from_chars(first, last, value.number);
        if (ec != std::errc() || ptr != last) return fail("a number out of range");
        value.type = Json::Type::Number;
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};

std::string str(long long value) {
    // The longest value, the lowest long long, takes 20 characters with its sign. to_chars writes
    // no terminating zero, so the string is built up to the end pointer it returns.
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
    return std::string(digits, written.ptr);
}

// Without a precision, to_chars writes the shortest text that reads back as the same double. Two
// numbers that compare() finds different therefore never look alike in its message.
std::string numberText(double value) {
    char digits[32];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
    return std::string(digits, written.ptr);
}

// Text for the difference messages. Strings are quoted, which tells the string "1" from the number
// 1, and containers are only summed up, since compare() goes into them and names the exact place.
std::string describe(const Json& value) {
    switch (value.type) {
        case Json::Type::Null:
            return "null";
        case Json::Type::Boolean:
            return value.boolean ? "true" : "false";
        case Json::Type::Number:
            return numberText(value.number);
        case Json::Type::String:
            return "\"" + value.string + "\"";
        case Json::Type::Array:
            return "an array of " + str(value.items.size());
        case Json::Type::Object:
            return "an object";
    }
    return "?";
}

// Empty when `actual` holds everything `expected` gives; otherwise where and how they differ.
std::string compare(const Json& expected, const Json& actual, const std::string& path) {
    // The path grows on the way down, so a message names the innermost place. Expecting
    // {"a":{"b":[1,2]}} against {"a":{"b":[1,3],"c":0}} gives "key a.b[1]: expected 2, actual 3",
    // and the extra "c" is ignored.
    const std::string where = path.empty() ? "(the line)" : path;
    if (expected.type != actual.type) {
        return "key " + where + ": expected " + describe(expected) + ", actual " + describe(actual);
    }
    switch (expected.type) {
        case Json::Type::Null:
            return {};
        case Json::Type::Boolean:
        case Json::Type::Number:
        case Json::Type::String: {
            const bool same =
                expected.type == Json::Type::Boolean  ? expected.boolean == actual.boolean
                : expected.type == Json::Type::Number ? expected.number == actual.number
                                                      : expected.string == actual.string;
            if (same) return {};
            return "key " + where + ": expected " + describe(expected) + ", actual " +
                   describe(actual);
        }
        case Json::Type::Array:
            // Arrays must have the same length, unlike objects, where extra members pass. Objects
            // inside an array are still compared as subsets, because the elements go through
            // compare() again.
            if (expected.items.size() != actual.items.size()) {
                return "key " + where + ": expected " + describe(expected) + ", actual " +
                       describe(actual);
            }
            for (std::size_t i = 0; i < expected.items.size(); ++i) {
                std::string difference =
                    compare(expected.items[i], actual.items[i], path + "[" + str(i) + "]");
                if (!difference.empty()) return difference;
            }
            return {};
        case Json::Type::Object:
            for (std::size_t i = 0; i < expected.keys.size(); ++i) {
                const std::string memberPath =
                    path.empty() ? expected.keys[i] : path + "." + expected.keys[i];
                // A missing key is a difference even when null is expected: null has to be written
                // in the output. An expected {} has no key to look up, so it matches whatever
                // object was printed.
                const Json* member = actual.member(expected.keys[i]);
                if (member == nullptr) return "key " + memberPath + ": missing from the output";
                std::string difference = compare(expected.values[i], *member, memberPath);
                if (!difference.empty()) return difference;
            }
            return {};
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Script and expected files.

struct ExpectedShow {
    // Counted from 1 in the expected file, so that a failing show can point at the line to look
    // at.
    int lineNumber;
    Json value;
};

// Filled in two passes: readCases sets the name, the script lines and hasCommand, then
// readExpected sets the rest. Running a case only reads it.
struct Case {
    std::string name;
    std::vector<std::string> scriptLines;  // the whole script, other cases' lines blanked
    bool hasCommand = false;
    bool hasExpectation = false;  // the expected file has a section for it
    std::vector<ExpectedShow> shows;
    int exitStatus = 0;
    std::vector<std::string> stderrTexts;
};

// The result is nullopt for a line that is no header, and an empty string for a bare "###", which
// thus stands for the unnamed case. Blanks around the name are dropped and those inside it kept.
std::optional<std::string> caseHeader(const std::string& line) {
    if (line.rfind("###", 0) != 0) return std::nullopt;
    const auto start = line.find_first_not_of(" \t", 3);
    if (start == std::string::npos) return std::string();
    const auto end = line.find_last_not_of(" \t\r");
    return line.substr(start, end - start + 1);
}

// Gives the lines without their endings, LF or CRLF. False means that the file could not be
// opened; an empty file gives no lines and true.
bool readLines(const char* path, std::vector<std::string>& lines) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return true;
}

bool isCommandLine(const std::string& line) {
    // The first test also rejects the empty line, so line[0] exists when it is read. A '#' makes a
    // comment in the first column only; after a blank the line counts as a command.
    return line.find_first_not_of(" \t") != std::string::npos && line[0] != '#';
}

// Splits the script into cases, in file order.
std::vector<Case> readCases(const std::vector<std::string>& lines) {
    std::vector<Case> cases;
    // Always created, at index 0, so that lines before the first header have an owner. It is
    // dropped at the end if it holds no command.
    cases.push_back(Case{});  // the unnamed case before the first header
    std::vector<std::size_t> owner(lines.size(), 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto name = caseHeader(lines[i])) {
            cases.push_back(Case{});
            cases.back().name = *name;
        }
        // A header line belongs to the case it opens, as the name is pushed before the owner is
        // noted.
        owner[i] = cases.size() - 1;
        if (isCommandLine(lines[i])) cases.back().hasCommand = true;
    }
    for (std::size_t c = 0; c < cases.size(); ++c) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            cases[c].scriptLines.push_back(owner[i] == c ? lines[i] : std::string());
        }
    }
    // Done last, because erasing shifts the indices that `owner` refers to. A named case without
    // commands stays, while a script with neither headers nor commands gives an empty vector,
    // which main refuses.
    if (!cases.front().hasCommand) cases.erase(cases.begin());
    return cases;
}

std::string caseLabel(const std::string& name) {
    return name.empty() ? "the unnamed case" : "case \"" + name + "\"";
}

bool readExpected(const std::vector<std::string>& lines, std::vector<Case>& cases,
                  std::string& error) {
    // The section being filled, null until a header or a first line of content selects one.
    Case* current = nullptr;
    // The pointers lead into the caller's vector, so it must not grow or move while this runs.
    // Names have to be unique, which main checks beforehand: of two equal names the map would keep
    // just the last.
    std::map<std::string, Case*> byName;
    for (Case& c : cases)
        byName[c.name] = &c;
    // Makes the named case current. Sections may come in a different order from the script's, but
    // each name must exist there and may be opened once.
    auto select = [&](const std::string& name, int lineNumber) {
        const auto found = byName.find(name);
        if (found == byName.end()) {
            error = "expected line " + str(lineNumber) + ": " + caseLabel(name) +
                    " is not in the script";
            return false;
        }
        if (found->second->hasExpectation) {
            error = "expected line " + str(lineNumber) + ": " + caseLabel(name) + " appears twice";
            return false;
        }
        current = found->second;
        current->hasExpectation = true;
        return true;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        const std::string& line = lines[i];
        if (auto name = caseHeader(line)) {
            if (!select(*name, lineNumber)) return false;
            continue;
        }
        // Comments are skipped after the header test, since a header starts with '#' as well.
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
        // Content before the first header belongs to the unnamed case, and is refused when the
        // script has none.
        if (current == nullptr && !select("", lineNumber)) return false;
        if (line.rfind("!exit ", 0) == 0) {
            const std::string_view status = std::string_view(line).substr(6);
            const auto [ptr, ec] =
                std::from_chars(status.data(), status.data() + status.size(), current->exitStatus);
            // The number must fill the rest of the line: "!exit 2" is taken, while "!exit 2x", or
            // a blank after the 2, is refused.
            if (ec != std::errc() || ptr != status.data() + status.size()) {
                error = "expected line " + str(lineNumber) + ": bad !exit";
                return false;
            }
        } else if (line.rfind("!stderr ", 0) == 0) {
            current->stderrTexts.push_back(line.substr(8));
        } else {
            std::string jsonError;
            auto value = JsonReader(line).read(jsonError);
            // Two failures share this message: text that is not JSON, where the reader's reason is
            // added, and valid JSON of another type, such as [1], which has no reason to add.
            if (!value || value->type != Json::Type::Object) {
                error = "expected line " + str(lineNumber) + ": not a JSON object" +
                        (value ? std::string() : ": " + jsonError);
                return false;
            }
            current->shows.push_back({lineNumber, std::move(*value)});
        }
    }
    // Each case of the script needs a section, so one cannot be added without saying what it
    // should do. An empty section is enough, and then expects exit status 0 and no output lines.
    for (const Case& c : cases) {
        if (!c.hasExpectation) {
            error = caseLabel(c.name) + " has no section in the expected file";
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Running one case.

class TempFile {
  public:
    // mkstemp replaces the X's inside path_ itself, which is why it gets the writable data(). It
    // also creates the file, so the name is taken from then on. The descriptor is kept only as
    // proof of success and for closing; reading and writing go through the path.
    TempFile() {
        const char* dir = std::getenv("TMPDIR");
        path_ = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/script-check.XXXXXX";
        fd_ = mkstemp(path_.data());
    }
    ~TempFile() {
        if (fd_ >= 0) {
            close(fd_);
            unlink(path_.c_str());
        }
    }
    // A copy would close the same descriptor and remove the same file a second time.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    int fd_ = -1;
};

bool writeFile(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // Blank lines are written too, because they hold the line numbers in place.
    for (const std::string& line : lines)
        file << line << '\n';
    return static_cast<bool>(file);
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// When `started` is false the other fields keep their defaults and say nothing about the program.
struct RunResult {
    bool started = false;
    int exitStatus = -1;  // -1 when the process did not exit normally
    std::string out;
    std::string err;
};

RunResult runCli(const std::string& cli, const Case& c) {
    RunResult result;
    // The three files live until the function returns, so they are still there when the output is
    // read back, and are removed on the early returns as well.
    TempFile script, out, err;
    if (!script.ok() || !out.ok() || !err.ok() || !writeFile(script.path(), c.scriptLines)) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With an empty standard input, a program that reads it meets the end of file at once and does
    // not wait for the terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The output goes to files and not to pipes, so this process can simply wait: the child cannot
    // block on a full pipe that nobody reads. The files exist already, hence no O_CREAT.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.path().c_str(),
                                     O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.path().c_str(),
                                     O_WRONLY | O_TRUNC, 0);
    // argv takes pointers to non-const characters, so the arguments are copied into local strings
    // that outlive the call.
    std::string scriptOption = "--script";
    std::string program = cli;
    std::string scriptPath = script.path();
    char* argv[] = {program.data(), scriptOption.data(), scriptPath.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn takes the name as a path and does not search PATH. It returns the error number
    // itself, so 0 means success.
    const int spawned = posix_spawn(&pid, cli.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return result;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return result;
    result.started = true;
    // A program killed by a signal gets -1, which is no real exit status, so a crash cannot pass
    // for a normal end.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(out.path());
    result.err = readFile(err.path());
    return result;
}

// The newline ending the last line adds no empty line after it, but an empty line in the middle is
// kept: "a\n\nb\n" gives three lines. checkCase therefore counts a blank output line as a show.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The refusal a script ends with ("line N: why"), without whatever else a program logs.
std::string refusalOf(const std::string& err) {
    std::string refusal;
    for (const std::string& line : splitLines(err)) {
        // All lines with this prefix are kept, in order, so two programs agree only if they give
        // the same ones in the same sequence.
        if (line.rfind("line ", 0) == 0) refusal += line + "\n";
    }
    return refusal;
}

// Prints how the two programs differ on one case; true when they do not.
bool checkSame(const std::string& program, const std::string& other, const Case& c) {
    // Runs both programs afresh and never looks at the expected file, so a case can match its
    // expectations and still fail here.
    const RunResult run = runCli(program, c);
    const RunResult otherRun = runCli(other, c);
    const std::string label = caseLabel(c.name);
    bool same = true;
    auto report = [&](const std::string& message) {
        std::fputs((label + ": " + message + "\n").c_str(), stdout);
        same = false;
    };
    if (!run.started || !otherRun.started) {
        report("could not run both programs");
        return false;
    }
    if (run.exitStatus != otherRun.exitStatus) {
        report("exit status " + str(run.exitStatus) + ", " + other + " " +
               str(otherRun.exitStatus));
    }
    if (refusalOf(run.err) != refusalOf(otherRun.err)) {
        report("refusal \"" + refusalOf(run.err) + "\", " + other + " \"" +
               refusalOf(otherRun.err) + "\"");
    }
    const std::vector<std::string> lines = splitLines(run.out);
    const std::vector<std::string> otherLines = splitLines(otherRun.out);
    // Goes on to the end of the longer output, so a surplus line on either side is reported
    // against "(none)". Lines are compared as text, which is stricter than compare(): key order
    // and the way a number is written count too.
    for (std::size_t i = 0; i < std::max(lines.size(), otherLines.size()); ++i) {
        const std::string line = i < lines.size() ? lines[i] : "(none)";
        const std::string otherLine = i < otherLines.size() ? otherLines[i] : "(none)";
        if (line != otherLine) {
            report("show " + str(i + 1) + " differs:\n  " + line + "\n  " + other + ":\n  " +
                   otherLine);
        }
    }
    return same;
}

// Prints what is wrong with one case; true when nothing is.
bool checkCase(const std::string& cli, const Case& c) {
    const RunResult run = runCli(cli, c);
    const std::string label = caseLabel(c.name);
    if (!run.started) {
        std::fputs((label + ": could not run " + cli + "\n").c_str(), stdout);
        return false;
    }
    bool ok = true;
    // Notes the failure and goes on, so one run shows all the differences of a case and not just
    // the first.
    auto report = [&](const std::string& message) {
        std::fputs((label + ": " + message + "\n").c_str(), stdout);
        ok = false;
    };
    if (run.exitStatus != c.exitStatus) {
        report("exit status " + str(run.exitStatus) + ", expected " + str(c.exitStatus));
    }
    for (const std::string& text : c.stderrTexts) {
        // Each text is looked for on its own in the whole error output, so neither its position
        // nor the order of the !stderr lines matters.
        if (run.err.find(text) == std::string::npos) {
            report("stderr does not contain \"" + text + "\"");
        }
    }
    const std::vector<std::string> outLines = splitLines(run.out);
    if (outLines.size() != c.shows.size()) {
        report(str(outLines.size()) + " show lines, expected " + str(c.shows.size()));
    }
    // After a wrong count, the shows present on both sides are still compared, by position. A line
    // missing in the middle thus shifts the ones after it.
    for (std::size_t i = 0; i < outLines.size() && i < c.shows.size(); ++i) {
        const std::string where =
            "show " + str(i + 1) + " (expected line " + str(c.shows[i].lineNumber) + ")";
        std::string jsonError;
        const auto actual = JsonReader(outLines[i]).read(jsonError);
        if (!actual) {
            report(where + ": the output is not JSON: " + jsonError + ": " + outLines[i]);
            continue;
        }
        const std::string difference = compare(c.shows[i].value, *actual, "");
        if (!difference.empty()) report(where + ": " + difference);
    }
    // The error output is printed only for a failed case, where it often holds the reason.
    if (!ok && !run.err.empty()) std::fputs(("  stderr: " + run.err).c_str(), stdout);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Six arguments are the program name, the three files, the option and OTHER. A fourth argument
    // other than --same-as leads to the usage message.
    const bool compared = argc == 6 && std::string_view(argv[4]) == "--same-as";
    if (argc != 4 && !compared) {
        std::fputs("usage: script-check PROGRAM SCRIPT EXPECTED [--same-as OTHER]\n", stderr);
        return 1;
    }
    std::vector<std::string> scriptLines, expectedLines;
    if (!readLines(argv[2], scriptLines)) {
        std::fputs((std::string("cannot read ") + argv[2] + "\n").c_str(), stderr);
        return 1;
    }
    if (!readLines(argv[3], expectedLines)) {
        std::fputs((std::string("cannot read ") + argv[3] + "\n").c_str(), stderr);
        return 1;
    }
    std::vector<Case> cases = readCases(scriptLines);
    if (cases.empty()) {
        std::fputs("the script holds no case\n", stderr);
        return 1;
    }
    std::set<std::string> names;
    // Must come before readExpected, which finds cases by name. A bare "###" counts as the empty
    // name, so it clashes with commands placed before the first header.
    for (const Case& c : cases) {
        if (!names.insert(c.name).second) {
            std::fputs((caseLabel(c.name) + " appears twice in the script\n").c_str(), stderr);
            return 1;
        }
    }
    std::string error;
    if (!readExpected(expectedLines, cases, error)) {
        std::fputs((error + "\n").c_str(), stderr);
        return 1;
    }
    int failed = 0;
    for (const Case& c : cases) {
        bool passed = checkCase(argv[1], c);
        // The second check runs even when the first has failed, so both reports appear, and the
        // case still counts as one failure.
        if (compared && !checkSame(argv[1], argv[5], c)) passed = false;
        if (!passed) ++failed;
    }
    std::fputs((str(cases.size() - static_cast<std::size_t>(failed)) + " of " + str(cases.size()) +
                " cases passed\n")
                   .c_str(),
               stdout);
    return failed == 0 ? 0 : 1;
}
