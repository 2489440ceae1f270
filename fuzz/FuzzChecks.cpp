/*
 * Runs one fuzzer input through the game's own reading code for each kind of file, then demands
 * the follow-up steps the game relies on. Each check writes the bytes into a folder (or reads them
 * from memory), returns the loader's error text if it refuses them, and otherwise shows, lists
 * properties, saves and reloads, calling fault when an accepted input misbehaves. saveTwice is the
 * shared round trip: a save must reload and save again to the same bytes. The properties check
 * drives an InputReader that turns the bytes into choices and texts for setOne. find maps target
 * names to these checks.
 */
#include "fuzz/FuzzChecks.h"

#include <boost/make_shared.hpp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/OptionsFile.h"
#include "editor/Prototypes.h"
#include "elements/ButtonController.h"
#include "fuzz/FuzzFiles.h"
#include "gameplay/PlayScript.h"
#include "gameplay/Player.h"
#include "model/ArchiveFileKinds.h"
#include "model/Game.h"
#include "model/Level.h"
#include "model/LevelChecks.h"
#include "model/LevelElement.h"
#include "model/LevelElementController.h"
#include "model/LevelScript.h"
#include "model/PopupController.h"

using fuzzfiles::fault;

namespace fuzzchecks {

namespace {

// The whole file in binary mode, bytes unchanged, so that saves can be compared byte for byte; a
// stream that did not open gives an empty string.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every caller passes a path whose name it chose itself, so a path with no kind is reported as a
// fault rather than returned as a refusal.
const ArchiveFileKind& kindOf(const std::string& path) {
    const ArchiveFileKind* kind = findArchiveFileKind(path);
    if (!kind) fault("no file kind for " + path);
    return *kind;
}

// Every property of the element and its controller, and of a copy.
void listProperties(const LevelElement& element) {
    // Results are discarded: the check is only that listing succeeds on the element, its
    // controller, and a clone of both.
    element.getProperties();
    if (element.getController()) element.getController()->getProperties();
    ElementPtr copy(element.clone());
    copy->getProperties();
    if (copy->getController()) copy->getController()->getProperties();
}

// Saves the level to first, reads that back and saves it to second: both
// saves must succeed and be the same bytes.
void saveTwice(const Level& level, const std::string& first, const std::string& second,
               const std::string& what) {
    try {
        level.save(first);
    } catch (const std::exception& e) {
        fault(what + " cannot be saved: " + e.what());
    }
    try {
        // The second file is saved from the reloaded level, not from level, so any field lost or
        // changed on reading shows up as differing bytes.
        std::unique_ptr<Level> again = Level::load(first);
        // The reloaded level must also pass checkLevel before it is saved again.
        checkLevel(*again, "");
        again->save(second);
    } catch (const std::exception& e) {
        fault(what + ", saved, cannot be read back: " + e.what());
    }
    if (contents(first) != contents(second)) {
        fault(what + ", saved, read back and saved again, differs from the first save");
    }
}

// Splits the properties input into choices and texts.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}

    bool empty() const { return mAt >= mSize; }
    // 0..count-1 (0 once the input is used up).
    std::size_t choose(std::size_t count) {
        // Gives 0 without consuming input when there is only one choice or nothing is left, so an
        // exhausted input keeps choosing the first option.
        if (count <= 1 || empty()) return 0;
        std::size_t value = mData[mAt++];
        // One byte covers up to 256 choices; larger counts take a second byte as the low bits. For
        // example, count 300 with bytes 0x01 0x2C gives 300, and 300 % 300 = 0.
        if (count > 256 && !empty()) value = value << 8 | mData[mAt++];
        return value % count;
    }
    // Bytes up to a NUL byte or the end, at most maxLength of them.
    std::string text(std::size_t maxLength) {
        std::string result;
        while (!empty() && result.size() < maxLength) {
            const char c = static_cast<char>(mData[mAt++]);
            // The NUL is consumed and ends the text, so the next read starts after it and the
            // result never holds it.
            if (c == '\0') break;
            result += c;
        }
        return result;
    }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mAt = 0;
};

std::vector<ElementPtr> makeKinds() {
    std::vector<ElementPtr> kinds;
    // Built-in prototypes first, in the map's order, then a player and two plain elements with
    // controllers, so one choice byte can reach each kind.
    for (const auto& entry : prototypes::builtIn()) kinds.push_back(entry.second);
    kinds.push_back(boost::make_shared<Player>());
    // Controllers that a plain element may carry.
    auto sign = boost::make_shared<LevelElement>();
    sign->setController(ControllerPtr(new PopupController(*sign)));
    kinds.push_back(sign);
    auto lever = boost::make_shared<LevelElement>();
    lever->setController(ControllerPtr(new ButtonController(*lever)));
    kinds.push_back(lever);
    return kinds;
}

const std::vector<ElementPtr>& elementKinds() {
    // Built on the first call and shared by every later input; properties clones a kind before
    // changing it.
    static const std::vector<ElementPtr> all = makeKinds();
    return all;
}

// Texts a designer may well type into a property.
const std::vector<std::string>& typedValues() {
    // Number edge cases around float and 32-bit integer limits, malformed numbers, padded numbers,
    // non-ASCII bytes, XML-special characters, known names and values, a lone NUL and very long
    // texts.
    static const std::vector<std::string> values = {"nan",
                                                    "-nan",
                                                    "NaN",
                                                    "inf",
                                                    "-inf",
                                                    "infinity",
                                                    "1e39",
                                                    "-1e39",
                                                    "3.4028235e38",
                                                    "3.4028236e38",
                                                    "1e-45",
                                                    "1e-46",
                                                    "-0",
                                                    "0",
                                                    "1",
                                                    "-1",
                                                    "0.5",
                                                    "2147483647",
                                                    "2147483648",
                                                    "-2147483648",
                                                    "-2147483649",
                                                    "99999999999999999999",
                                                    "0x10",
                                                    "1e",
                                                    ".",
                                                    "-",
                                                    "+1",
                                                    " 1",
                                                    "1 ",
                                                    "",
                                                    "\xc3\xa9t\xc3\xa9",
                                                    "\xe6\x97\xa5\xe6\x9c\xac",
                                                    "\xff\xfe",
                                                    "a\nb",
                                                    "<&>\"'",
                                                    "]]>",
                                                    "Position_X",
                                                    "cube.mesh",
                                                    "red",
                                                    "green",
                                                    "blue",
                                                    "pause_time",
                                                    "increased_jump",
                                                    "increased_speed",
                                                    "true",
                                                    "false",
                                                    std::string(1, '\0'),
                                                    std::string(100000, 'A'),
                                                    std::string(300, '9'),
                                                    "1" + std::string(400, '0')};
    return values;
}

void setOne(HasProperties& object, InputReader& input) {
    std::string name;
    const PropertyMap listed = object.getProperties();
    // With nothing listed the choice byte is not read (the && stops first) and a free text name is
    // used; otherwise half the byte values pick a listed name.
    if (!listed.empty() && input.choose(2) == 0) {
        auto it = listed.begin();
        // choose indexes into the map's order; with 5 properties and a byte of 7, it picks the
        // third (7 % 5 = 2).
        std::advance(it, input.choose(listed.size()));
        name = it->first;
    } else {
        // A free name of up to 64 bytes, which may match no property at all.
        name = input.text(64);
    }
    const std::vector<std::string>& typed = typedValues();
    // Half the byte values pick a value from typedValues, the rest a free text of up to 256 bytes.
    const std::string value =
        input.choose(2) == 0 ? typed[input.choose(typed.size())] : input.text(256);
    try {
        object.setProperty(name, value);
    } catch (const std::exception&) {
        // A refused text changes nothing.
        if (object.getProperties() != listed) {
            fault("a refused text for property '" + name + "' changed " + object.getName());
        }
    }
    // Listing after a set, accepted or not, must still succeed.
    object.getProperties();
}

}  // namespace

std::string levelFile(const std::uint8_t* data, std::size_t size) {
    const std::string folder = fuzzfiles::freshFolder("level");
    const std::string path = fuzzfiles::writeFile(folder, "Fuzz.level", data, size);
    std::unique_ptr<Level> level;
    try {
        // A refusal is the expected outcome for most inputs: its message is returned, not raised
        // as a fault.
        level = Level::load(path);
    } catch (const std::exception& e) {
        return e.what();
    }
    std::ostringstream shown;
    try {
        // The shown output is discarded; only that show succeeds on a file that loads is checked.
        kindOf(path).show(path, shown);
    } catch (const std::exception& e) {
        fault(std::string("a level that loads cannot be shown: ") + e.what());
    }
    checkLevel(*level, folder);
    for (const auto& entry : level->getElements()) listProperties(*entry.second);
    level->getProperties();
    // Controllers are linked before the save, so the round trip covers a linked level.
    level->linkControllers();
    saveTwice(*level, folder + "Again.level", folder + "Third.level", "a level that loads");
    return "";
}

std::string savedGame(const std::uint8_t* data, std::size_t size) {
    const std::string folder = fuzzfiles::freshFolder("saves");
    const std::string path = fuzzfiles::writeFile(folder, "Fuzz.sav", data, size);
    try {
        // The loaded game is discarded; loading only decides whether the tool checks run.
        Game::load(path);
    } catch (const std::exception& e) {
        return e.what();
    }
    std::ostringstream shown;
    try {
        kindOf(path).show(path, shown);
        // The first rewrite must succeed; the second, below, must then give the same bytes, so a
        // rewrite is stable after one pass.
        kindOf(path).rewrite(path);
    } catch (const std::exception& e) {
        fault(std::string("a saved game that loads cannot be shown or rewritten: ") + e.what());
    }
    // Taken after the first rewrite, not from the input, since the input bytes need not already be
    // in the rewritten form.
    const std::string first = contents(path);
    try {
        kindOf(path).rewrite(path);
    } catch (const std::exception& e) {
        fault(std::string("a rewritten saved game cannot be read back: ") + e.what());
    }
    if (contents(path) != first) fault("a saved game rewritten twice differs from the first");
    return "";
}

std::string optionsFile(const std::uint8_t* data, std::size_t size) {
    const std::string folder = fuzzfiles::freshFolder("options");
    const std::string path = fuzzfiles::writeFile(folder, "options.cfg", data, size);
    GameOptions options;
    const OptionsLoadResult result = loadOptionsFile(path, options);
    if (!result.ok) {
        // A refused options file must say why.
        if (result.message.empty()) fault("a bad options file gave no message");
        // A bad file is kept for the player: put aside, or left where it is.
        std::error_code error;
        // mayOverwrite true must go with the file put aside under the name with ".bad" added,
        // false with it left in place; the error_code form keeps the lookup from throwing.
        const bool aside = std::filesystem::exists(path + ".bad", error);
        if (result.mayOverwrite != aside) {
            fault("a bad options file was not kept as the result says: " + result.message);
        }
        // A failed load must leave the default bindings, compared against those of a fresh
        // GameOptions.
        if (!(options.getBindingMap() == GameOptions().getBindingMap())) {
            fault("a bad options file left other than the default bindings");
        }
        return result.message;
    }
    // Asks every assignment from 0 to KeyAssignmentCount - 1 for its bindings; only that each
    // lookup succeeds is checked.
    for (int i = 0; i < GameOptions::KeyAssignmentCount; ++i) {
        options.getBindings(static_cast<GameOptions::KeyAssignment>(i));
    }
    const std::string again = folder + "again.cfg";
    try {
        saveOptionsFile(again, options);
    } catch (const std::exception& e) {
        fault(std::string("options that load cannot be saved: ") + e.what());
    }
    GameOptions reread;
    const OptionsLoadResult second = loadOptionsFile(again, reread);
    if (!second.ok) fault("saved options cannot be read back: " + second.message);
    // Only the binding maps of the saved and the reread options are compared.
    if (!(reread.getBindingMap() == options.getBindingMap())) {
        fault("options read back differ from the options saved");
    }
    return "";
}

std::string elementPrototype(const std::uint8_t* data, std::size_t size) {
    const std::string folder = fuzzfiles::freshFolder("elements");
    const std::string path = fuzzfiles::writeFile(folder, "Fuzz.element", data, size);
    // An empty map means the editor skipped the file.
    const PrototypeMap prototypes = prototypes::loadFolder(folder);
    const ArchiveFileKind& kind = kindOf(path);
    if (prototypes.empty()) {
        // The editor skips it; the tool says why.
        try {
            // A refusal from check is returned as the error; if check accepts the file, a fixed
            // message is returned instead, so a file the tool accepts but the editor skips is not
            // a fault.
            kind.check(path);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "the editor does not read it";
    }
    std::ostringstream shown;
    try {
        // Not every kind has a show, so it is tested before the call.
        if (kind.show) kind.show(path, shown);
    } catch (const std::exception& e) {
        fault(std::string("a prototype the editor reads cannot be shown: ") + e.what());
    }
    for (const auto& entry : prototypes) listProperties(*entry.second);

    // Only a prototype whose name can name a file is written back.
    std::size_t writable = 0;
    // For example, two prototypes, one named "crate" and one whose name isFileName rejects, give
    // writable = 1: writeFolder must report 1 written, and the new folder must load back to 1.
    for (const auto& entry : prototypes) writable += prototypes::isFileName(entry.first) ? 1 : 0;
    const std::string again = fuzzfiles::freshFolder("elements-again");
    if (prototypes::writeFolder(prototypes, again) != static_cast<int>(writable)) {
        fault("a prototype the editor reads cannot be written back");
    }
    if (prototypes::loadFolder(again).size() != writable) {
        fault("a prototype written back cannot be read again");
    }
    return "";
}

std::string levelText(const std::uint8_t* data, std::size_t size) {
    // No file is written here: the bytes go to readLevelScript as a stream.
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    std::unique_ptr<Level> level;
    try {
        level = readLevelScript(text, "Fuzz.level.txt");
    } catch (const std::exception& e) {
        return e.what();
    }
    const std::string folder = fuzzfiles::freshFolder("built");
    // A built level must survive the same save and reload round trip as a loaded level.
    saveTwice(*level, folder + "Built.level", folder + "Again.level", "a level text that reads");
    return "";
}

std::string playScript(const std::uint8_t* data, std::size_t size) {
    const std::string folder = fuzzfiles::freshFolder("scripts");
    const std::string path = fuzzfiles::writeFile(folder, "fuzz.txt", data, size);
    try {
        const PlayScript script = PlayScript::load(path);
        double last = 0;
        for (const PlayScript::Step& step : script.getSteps()) {
            // Written as !(>=) so that a NaN time, which compares false either way, is also a
            // fault; times may repeat but not fall, so 1, 1, 2 passes and 2, 1 fails.
            if (!(step.seconds >= last)) fault("a script's times go back");
            last = step.seconds;
            // CloseSigns steps are not held to having a nameable action.
            if (step.kind != PlayScript::Step::CloseSigns &&
                PlayScript::actionName(step.action).empty()) {
                fault("a script step has an action scripts cannot name");
            }
        }
    } catch (const PlayScriptError& e) {
        // Only a PlayScriptError counts as a refusal; any other exception passes out of the check.
        return e.what();
    }
    return "";
}

std::string properties(const std::uint8_t* data, std::size_t size) {
    InputReader input(data, size);
    const std::vector<ElementPtr>& kinds = elementKinds();
    // The first byte picks the kind; a clone is edited so the shared kinds stay untouched.
    ElementPtr element(kinds[input.choose(kinds.size())]->clone());
    Level level;
    // At most 16 edits, fewer when the input runs out, each sent by one choice byte to the
    // element, its controller or the level.
    for (int steps = 0; steps < 16 && !input.empty(); ++steps) {
        switch (input.choose(3)) {
            case 0:
                setOne(*element, input);
                break;
            case 1:
                // For an element without a controller, the choice byte is spent and nothing is
                // set.
                if (element->getController()) setOne(*element->getController(), input);
                break;
            default:
                setOne(level, input);
                break;
        }
    }
    // Listing after the edits, on the element and a clone, must still succeed.
    listProperties(*element);
    // The editor never stores the player.
    if (element->getTypeName() == "Player") return "";
    // The level may also carry edits to its own properties from the loop, which the save round
    // trip then covers too.
    level.addElement(element);
    const std::string folder = fuzzfiles::freshFolder("properties");
    saveTwice(level, folder + "Edited.level", folder + "Again.level", "an edited level");
    return "";
}

// Takes the same seven names that targetNames lists, in the same order; any other name gives
// nullptr.
Check find(const std::string& target) {
    if (target == "level_file") return levelFile;
    if (target == "saved_game") return savedGame;
    if (target == "options_file") return optionsFile;
    if (target == "element_prototype") return elementPrototype;
    if (target == "level_text") return levelText;
    if (target == "play_script") return playScript;
    if (target == "properties") return properties;
    return nullptr;
}

std::vector<std::string> targetNames() {
    return {"level_file", "saved_game",  "options_file", "element_prototype",
            "level_text", "play_script", "properties"};
}

}  // namespace fuzzchecks
