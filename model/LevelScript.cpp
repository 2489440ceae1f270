/*
 * Reads level texts line by line into a Level, using a table of named commands that files fill in
 * at static initialisation. Each line is split at blanks, and the words from the first one
 * starting with '#' onward are dropped. The first word picks the command, and its read function
 * gets a LevelScriptLine whose helpers check the values and throw LevelScriptError naming the
 * source and line. All lines of one text share one name set, so a duplicate element name is caught
 * across the whole text.
 */
#include "model/LevelScript.h"

#include <cmath>
#include <limits>
#include <map>
#include <sstream>

#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElement.h"

LevelScriptError::LevelScriptError(const std::string& source, int line, const std::string& message)
    : std::runtime_error(source + ":" + std::to_string(line) + ": " + message) {}

namespace {

// Built on first use, so that commands registered from any file's static
// initialisation find it.
std::map<std::string, const LevelScriptCommand*>& commands() {
    // The table holds pointers to the command objects, so each command must outlive every read.
    static std::map<std::string, const LevelScriptCommand*> known;
    return known;
}

const LevelScriptCommand file{
    "file", "file <name.level>                      the level's file name (required)",
    [](LevelScriptLine& line, Level& level) {
        line.expectWords(2);
        const std::string& name = line.word(1);
        // There must be at least one character before ".level": "a.level" (7 characters) passes,
        // while ".level" alone fails.
        if (name.size() < 7 || name.substr(name.size() - 6) != ".level") {
            line.fail("the file name must end in \".level\"");
        }
        level.setFilename(name);
    }};

const LevelScriptCommand music{"music", "music <file.ogg>                       the level's music",
                               [](LevelScriptLine& line, Level& level) {
                                   line.expectWords(2);
                                   level.setMusicFilename(line.word(1));
                               }};

const LevelScriptCommand deathHeight{
    "death_height", "death_height <y>                       below this the player dies",
    [](LevelScriptLine& line, Level& level) {
        line.expectWords(2);
        level.setDeathHeight(line.number(1));
    }};

const LevelScriptCommand parTime{
    "par_time", "par_time <seconds>                     a good run's time, to beat",
    [](LevelScriptLine& line, Level& level) {
        line.expectWords(2);
        level.setParTime(line.positive(1));
    }};

}  // namespace

LevelScriptCommand::LevelScriptCommand(std::string name, std::string usage, Read read)
    : name(std::move(name)), usage(std::move(usage)), read(std::move(read)) {
    // A later command with the same name replaces the earlier one in the table.
    commands()[this->name] = this;
}

LevelScriptLine::LevelScriptLine(const std::string& source, int number, const std::string& raw,
                                 std::vector<std::string> words, std::set<std::string>& names)
    : mSource(source), mNumber(number), mRaw(raw), mWords(std::move(words)), mNames(names) {}

const std::string& LevelScriptLine::word(std::size_t index) const {
    if (index >= mWords.size()) {
        // mWords always holds the command word here, because readLevelScript skips lines without
        // words. The count in the message excludes the command word.
        fail("\"" + mWords[0] + "\" needs more than " + std::to_string(mWords.size() - 1) +
             " values");
    }
    return mWords[index];
}

void LevelScriptLine::expectWords(std::size_t count) const {
    if (mWords.size() != count) {
        // Example: "music" with no value reports that it takes 1 values, not 0.
        fail("\"" + mWords[0] + "\" takes " + std::to_string(count - 1) + " values, not " +
             std::to_string(mWords.size() - 1));
    }
}

void LevelScriptLine::expectWords(std::size_t least, std::size_t most) const {
    if (mWords.size() < least || mWords.size() > most) {
        fail("\"" + mWords[0] + "\" takes " + std::to_string(least - 1) + " to " +
             std::to_string(most - 1) + " values, not " + std::to_string(mWords.size() - 1));
    }
}

float LevelScriptLine::number(std::size_t index) const {
    const std::string& text = word(index);
    std::size_t used = 0;
    float value = 0;
    try {
        value = std::stof(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // Rejects partial parses ("3x" uses 1 of 2 characters), out-of-range values (stof throws and
    // used becomes 0), and inf or nan, which stof accepts as text.
    if (used == 0 || used != text.size() || !std::isfinite(value)) {
        fail("\"" + text + "\" is not a number");
    }
    return value;
}

float LevelScriptLine::positive(std::size_t index) const {
    const float value = number(index);
    // 0 fails as well as negatives.
    if (value <= 0) fail("\"" + word(index) + "\" must be greater than 0");
    return value;
}

int LevelScriptLine::integer(std::size_t index, int least) const {
    const std::string& text = word(index);
    std::size_t used = 0;
    long value = 0;
    try {
        value = std::stol(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // Parsed as long so that values above the int range can be caught here; values below it fail
    // the least check, since least is an int. "2.5" stops at the dot and fails the full-length
    // check.
    if (used == 0 || used != text.size() || value > std::numeric_limits<int>::max()) {
        fail("\"" + text + "\" is not a whole number");
    }
    if (value < least) fail("\"" + text + "\" must be " + std::to_string(least) + " or more");
    return static_cast<int>(value);
}

Ogre::Vector3 LevelScriptLine::point(std::size_t index) const {
    // Fails if the y word is missing.
    return Ogre::Vector3(number(index), number(index + 1), 0);
}

const std::string& LevelScriptLine::oneOf(std::size_t index,
                                          const std::vector<std::string>& allowed) const {
    const std::string& text = word(index);
    std::string list;
    for (const std::string& choice : allowed) {
        if (text == choice) return text;
        list += (list.empty() ? "" : ", ") + choice;
    }
    // fail never returns, so no return is needed after it.
    fail("\"" + text + "\" is not one of " + list);
}

std::string LevelScriptLine::rest(std::size_t index) const {
    word(index);  // fails when there is nothing left
    std::size_t at = 0;
    // Skips index words in the raw text. Example: for "sign s 1 2 Hello # world" with index 4, at
    // ends on the blank before "Hello", so "Hello # world" is returned with its '#' kept.
    for (std::size_t skipped = 0; skipped < index; ++skipped) {
        at = mRaw.find_first_not_of(" \t", at);
        at = mRaw.find_first_of(" \t", at);
    }
    at = mRaw.find_first_not_of(" \t", at);
    // Trailing blanks and '\r' are trimmed.
    std::string text = mRaw.substr(at, mRaw.find_last_not_of(" \t\r") + 1 - at);
    // The search resumes after the inserted break, so replaced text is not scanned again.
    for (std::size_t n = text.find("\\n"); n != std::string::npos; n = text.find("\\n", n + 1)) {
        text.replace(n, 2, "\n");
    }
    return text;
}

void LevelScriptLine::add(Level& level, const ElementPtr& element, const std::string& name) const {
    // The name is checked first, so a duplicate leaves the element and the level untouched.
    if (!mNames.insert(name).second) fail("the name \"" + name + "\" is used twice");
    element->getRepresentation()->setName(name);
    level.addElement(element);
}

void LevelScriptLine::fail(const std::string& message) const {
    throw LevelScriptError(mSource, mNumber, message);
}

std::unique_ptr<Level> readLevelScript(std::istream& text, const std::string& source) {
    auto level = std::make_unique<Level>();
    std::set<std::string> names;
    bool hasFile = false;
    int number = 0;
    std::string raw;
    while (std::getline(text, raw)) {
        ++number;
        std::vector<std::string> words;
        std::istringstream split(raw);
        for (std::string word; split >> word;) {
            // Only a word that starts with '#' ends the line; "a#b" is kept as a word.
            if (word[0] == '#') break;
            words.push_back(word);
        }
        if (words.empty()) continue;
        LevelScriptLine line(source, number, raw, words, names);
        const auto command = commands().find(words[0]);
        if (command == commands().end()) line.fail("unknown command \"" + words[0] + "\"");
        command->second->read(line, *level);
        if (words[0] == "file") hasFile = true;
    }
    // The line number reported is the last one read, which is 0 for an empty text.
    if (!hasFile) throw LevelScriptError(source, number, "no \"file\" line");
    return level;
}

std::string levelScriptUsage() {
    std::string usage;
    // std::map keeps the names sorted, so usage comes out in name order.
    for (const auto& entry : commands()) usage += entry.second->usage + "\n";
    return usage;
}
