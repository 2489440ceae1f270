/*
 * Reads a line-based level script into a Level. Each line is split into whitespace-separated
 * words, and a word that starts with '#' ends the line. The first word selects a command, which
 * builds one element with its mesh, position, scale and mass and adds it under a unique name.
 * Reader keeps the current line, its words, the names used so far and whether a file line has
 * appeared. Every error is therefore thrown as a LevelScriptError carrying the source and the line
 * number. A file line is required somewhere in the script; the other commands may come in any
 * order.
 */
#include "tools/levels/LevelScript.h"

#include <OgreVector.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "elements/Pickup.h"
#include "elements/PickupController.h"
#include "model/BackgroundLayer.h"
#include "model/Exit.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElement.h"
#include "model/PopupController.h"

// Messages take the form source:line: message, for example town.txt:12: unknown command "gate".
LevelScriptError::LevelScriptError(const std::string& source, int line, const std::string& message)
    : std::runtime_error(source + ":" + std::to_string(line) + ": " + message) {}

namespace {

// The stone blocks' meshes and their unscaled sizes (one texture repeat per
// 8 units, so the tiling follows the scale).
const char* const HorizontalGround = "ground_horizontal.mesh";
const Ogre::Vector2 HorizontalGroundSize(40, 8);
const char* const VerticalGround = "ground_vertical.mesh";
const Ogre::Vector2 VerticalGroundSize(8, 40);
// The exit doorway mesh is about 4 units tall; doors are player-sized.
const char* const ExitMesh = "exit.mesh";
const float ExitScale = 5;
// The editor's marker for elements that are not seen.
const char* const HiddenMarkerMesh = "barrel.mesh";
// The sound each pickup makes when its effect starts.
const std::map<std::string, std::string> PickupSounds = {{"increased_jump", "pickup_jump.wav"},
                                                         {"increased_speed", "pickup_speed.wav"},
                                                         {"pause_time", "pickup_timestop.wav"}};
// A message sign is a crate the player walks through; its mesh is 33 units
// a side, and signs are as deep as the stone blocks.
const char* const SignMesh = "cube.mesh";
const float SignMeshSize = 33;
const float SignDepth = 12;
// Scenery does not move when the player pushes against it.
const float SceneryMass = 1000;

// Holds the state of one pass. read does not reset lineNumber, names or hasFile, so a second read
// on the same Reader would continue the numbering and reject names already used.
class Reader {
public:
    Reader(const std::string& source) : source(source) {}

    std::unique_ptr<Level> read(std::istream& text) {
        auto level = std::make_unique<Level>();
        std::string line;
        // Every line is counted, blank and comment lines included, so error messages point at the
        // line in the file.
        while (std::getline(text, line)) {
            ++lineNumber;
            rawLine = line;
            words.clear();
            std::istringstream split(line);
            for (std::string word; split >> word;) {
                // Only a word that begins with '#' starts a comment; a '#' inside a word stays
                // part of it.
                if (word[0] == '#') break;
                words.push_back(word);
            }
            if (!words.empty()) readCommand(*level);
        }
        // A script with no file line fails after its last line, so the reported line number is the
        // number of lines read.
        if (!hasFile) throw LevelScriptError(source, lineNumber, "no \"file\" line");
        return level;
    }

private:
    void readCommand(Level& level) {
        const std::string& command = words[0];
        if (command == "file") {
            expectWords(2);
            // The name needs a stem before ".level": ".level" alone (6 characters) fails, while
            // "a.level" (7) passes. A second file line is accepted and replaces the first name.
            if (words[1].size() < 7 || words[1].substr(words[1].size() - 6) != ".level") {
                fail("the file name must end in \".level\"");
            }
            level.setFilename(words[1]);
            hasFile = true;
        } else if (command == "music") {
            expectWords(2);
            level.setMusicFilename(words[1]);
        } else if (command == "death_height") {
            expectWords(2);
            level.setDeathHeight(number(1));
        } else if (command == "background") {
            // The form is background NAME MATERIAL Z follow|fixed; the third value becomes the
            // layer's z position.
            expectWords(5);
            if (words[4] != "follow" && words[4] != "fixed") fail("expected follow or fixed");
            ElementPtr layer(new BackgroundLayer(words[4] == "follow"));
            IRepresentation& look = *layer->getRepresentation();
            look.setMaterialName(words[2]);
            look.setPosition(Ogre::Vector3(0, 0, number(3)));
            look.setHasHitbox(false);
            add(level, layer, words[1]);
        } else if (command == "ground") {
            expectWords(6);
            const float width = positive(4), height = positive(5);
            // The block's shape picks the mesh, and a square block counts as horizontal. Dividing
            // by the mesh's unscaled size gives both the scale and the tiling: an 80 by 8 block
            // gets (2, 1) for each.
            const bool horizontal = width >= height;
            const Ogre::Vector2 size = horizontal ? HorizontalGroundSize : VerticalGroundSize;
            ElementPtr block(new LevelElement());
            IRepresentation& look = *block->getRepresentation();
            look.setModelName(horizontal ? HorizontalGround : VerticalGround);
            look.setPosition(Ogre::Vector3(number(2), number(3), 0));
            look.setScale(Ogre::Vector3(width / size.x, height / size.y, 1));
            look.setTextureTiling(Ogre::Vector2(width / size.x, height / size.y));
            look.setMass(SceneryMass);
            add(level, block, words[1]);
        } else if (command == "start") {
            expectWords(4);
            // The comparison is case-sensitive: "Start" and "StartA" pass, while "start1" fails.
            if (words[1].compare(0, 5, "Start") != 0) fail("a start's name begins with \"Start\"");
            ElementPtr start(new LevelElement());
            IRepresentation& look = *start->getRepresentation();
            look.setModelName(HiddenMarkerMesh);
            look.setPosition(Ogre::Vector3(number(2), number(3), 0));
            look.setVisible(false);
            look.setHasHitbox(false);
            add(level, start, words[1]);
        } else if (command == "exit") {
            expectWords(5);
            // The form is exit NAME X Y NEXT; the fourth value is the next level's file name,
            // passed to Exit as written.
            ElementPtr exit(new Exit(words[4]));
            IRepresentation& look = *exit->getRepresentation();
            look.setModelName(ExitMesh);
            look.setPosition(Ogre::Vector3(number(2), number(3), 0));
            look.setScale(Ogre::Vector3(ExitScale, ExitScale, ExitScale));
            look.setMass(SceneryMass);
            add(level, exit, words[1]);
        } else if (command == "pickup") {
            // Five or six words are accepted. Any other count goes through expectWords(5), so the
            // message states that 4 values are expected.
            if (words.size() != 5 && words.size() != 6) expectWords(5);
            if (words.size() == 6 && words[5] != "keep") fail("expected keep or nothing");
            auto* pickup = new Pickup();
            ElementPtr element(pickup);
            try {
                // Also gives the pickup the mesh of its effect.
                pickup->getPickupController()->setProperty("Effect", words[4]);
            } catch (const std::exception&) {
                // A throwing setProperty is taken to mean an unknown effect, and its own message
                // is replaced by this one.
                fail("unknown effect \"" + words[4] + "\"");
            }
            const auto sound = PickupSounds.find(words[4]);
            if (sound != PickupSounds.end()) pickup->setProperty("EffectStartSound", sound->second);
            // Without "keep" the pickup is lost at the end of the level; with it, the pickup is
            // kept.
            pickup->setShouldLoseAtLevelEnd(words.size() == 5);
            pickup->getRepresentation()->setPosition(Ogre::Vector3(number(2), number(3), 0));
            add(level, element, words[1]);
        } else if (command == "sign") {
            // At least one message word must follow the five values. The message is then read from
            // the raw line, so its spacing and any '#' are kept.
            if (words.size() < 7) fail("\"sign\" takes 5 values and a message");
            const float width = positive(4), height = positive(5);
            ElementPtr sign(new LevelElement());
            IRepresentation& look = *sign->getRepresentation();
            look.setModelName(SignMesh);
            look.setPosition(Ogre::Vector3(number(2), number(3), 0));
            // The 33-unit cube is divided on all three axes: width 66 and height 33 give a scale
            // of (2, 1, about 0.36).
            look.setScale(Ogre::Vector3(width, height, SignDepth) / SignMeshSize);
            look.setMass(SceneryMass);
            // The controller is built from the sign element and then handed to that element, which
            // owns it through ControllerPtr.
            auto* popup = new PopupController(*sign);
            popup->setMessage(message(6));
            sign->setController(ControllerPtr(popup));
            add(level, sign, words[1]);
        } else {
            fail("unknown command \"" + command + "\"");
        }
    }

    void add(Level& level, const ElementPtr& element, const std::string& name) {
        // Names are checked across all element kinds, so a ground block and a sign cannot share
        // one.
        if (!names.insert(name).second) fail("the name \"" + name + "\" is used twice");
        element->getRepresentation()->setName(name);
        level.addElement(element);
    }

    void expectWords(std::size_t count) {
        // For example, "ground a 1 2" gets the message "ground" takes 5 values, not 3.
        if (words.size() != count) {
            fail("\"" + words[0] + "\" takes " + std::to_string(count - 1) + " values, not " +
                 std::to_string(words.size() - 1));
        }
    }

    // stof must consume the whole word. "12abc", "nan" and "inf" are rejected, while "1e2" gives
    // 100. Words out of float range make stof throw and get the same message.
    float number(std::size_t index) {
        std::size_t used = 0;
        float value = 0;
        try {
            value = std::stof(words[index], &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used == 0 || used != words[index].size() || !std::isfinite(value)) {
            fail("\"" + words[index] + "\" is not a number");
        }
        return value;
    }

    // The rest of the line from word `index` on, as written (a '#' in it is
    // text, not a comment), with "\n" turned into a line break.
    std::string message(std::size_t index) {
        // Skips index words by alternating between finding a non-space and finding a space. In
        // "sign s 1 2 3 4 Hello  world", index 6 lands on "Hello", and the double space is kept.
        std::size_t at = 0;
        for (std::size_t word = 0; word < index; ++word) {
            at = rawLine.find_first_not_of(" \t", at);
            at = rawLine.find_first_of(" \t", at);
        }
        at = rawLine.find_first_not_of(" \t", at);
        // Cuts trailing spaces and tabs, and the carriage return of a CRLF line.
        std::string text = rawLine.substr(at, rawLine.find_last_not_of(" \t\r") + 1 - at);
        // Searching on from n + 1 after two characters became one resumes right after the new line
        // break, so a\n\nb (with literal backslashes) becomes two line breaks.
        for (std::size_t n = text.find("\\n"); n != std::string::npos;
             n = text.find("\\n", n + 1)) {
            text.replace(n, 2, "\n");
        }
        return text;
    }

    float positive(std::size_t index) {
        const float value = number(index);
        // Zero and negative sizes fail, so no block or sign gets a zero or flipped scale.
        if (value <= 0) fail("\"" + words[index] + "\" must be greater than 0");
        return value;
    }

    [[noreturn]] void fail(const std::string& message) {
        throw LevelScriptError(source, lineNumber, message);
    }

    std::string source;
    int lineNumber = 0;
    std::string rawLine;
    std::vector<std::string> words;
    // Every name added so far, for the duplicate check in add.
    std::set<std::string> names;
    bool hasFile = false;
};

}  // namespace

// A fresh Reader is made for each call, so names and line numbers never carry over between
// scripts.
std::unique_ptr<Level> readLevelScript(std::istream& text, const std::string& source) {
    return Reader(source).read(text);
}
