// Damaged, hand-edited and hostile files: each gives an error naming the file
// and never crashes the game or eats its memory.
#include <gtest/gtest.h>
#include <malloc.h>

#include <map>
#include <random>
#include <regex>

#include "ModelTestSupport.h"
#include "model/ArchiveFile.h"
#include "model/ArchiveFileKinds.h"
#include "model/BackgroundLayer.h"
#include "model/Exit.h"
#include "model/Level.h"
#include "model/LevelElement.h"
#include "model/LevelElementController.h"
#include "model/UnbuiltAnimation.h"
#include "model/UnbuiltRepresentation.h"
#include "support/Sanitizer.h"

using modeltest::readText;
using modeltest::TempFolder;
using modeltest::writeText;

namespace {

class MalformedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        Level level;
        level.setFilename("Good.level");
        ElementPtr block(new LevelElement());
        block->getRepresentation()->setName("Block");
        dynamic_cast<UnbuiltRepresentation&>(*block->getRepresentation())
            .addAnimation(AnimationPtr(new UnbuiltAnimation("Walk", true, true, 2, 0)));
        level.addElement(block);
        ElementPtr exit(new Exit("Next.level"));
        exit->getRepresentation()->setName("Exit");
        level.addElement(exit);
        ElementPtr layer(new BackgroundLayer(true));
        layer->getRepresentation()->setName("Sky");
        level.addElement(layer);
        level.addHighScore("Ann", Time(10));
        level.addHighScore("Bo", Time(20));
        level.save(path);
        good = readText(path);
    }

    // Loading the text as a level file must fail with an error naming it.
    void expectRefused(const std::string& text, const std::string& reason = "") {
        writeText(path, text);
        try {
            Level::load(path);
            ADD_FAILURE() << "a damaged file was read: " << text.substr(0, 400);
        } catch (const ArchiveFileError& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(path)) << e.what();
            if (!reason.empty()) {
                EXPECT_NE(std::string::npos, std::string(e.what()).find(reason)) << e.what();
            }
        }
    }

    // Loads the text as a level file: true when it loads and what loads can
    // be used, false when it is refused with an error naming the file.
    bool loadsUsably(const std::string& text) {
        writeText(path, text);
        try {
            std::unique_ptr<Level> level = Level::load(path);
            for (const auto& entry : level->getElements()) {
                entry.second->getProperties();
                entry.second->getController()->getProperties();
            }
            return true;
        } catch (const ArchiveFileError& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(path));
            return false;
        }
    }

    static std::string replaced(std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(std::string::npos, at) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }

    TempFolder folder;
    const std::string path = folder.path("Damaged.level");
    std::string good;
};

// Replaces every match of pattern by what make returns for it.
template <class Make>
std::string replaceEach(const std::string& text, const std::regex& pattern, Make make) {
    std::string out;
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
        out.append(last, (*it)[0].first);
        out += make(*it);
        last = (*it)[0].second;
    }
    out.append(last, text.cend());
    return out;
}

// The file as a writer would make it whose interfaces and controller base
// are classes of their own: those bases are tracked and get object ids, and
// (classesShifted) their classes are registered ahead of the derived ones.
std::string asOtherWriter(const std::string& text, bool tracked, bool classesShifted) {
    std::string out = text;
    if (tracked) {
        const std::regex base("<(IRepresentation|IAnimation|LevelElementController)( [^>]*)?>");
        out = replaceEach(out, base, [](const std::smatch& m) {
            std::string attributes = m[2];
            const std::size_t at = attributes.find("tracking_level=\"0\"");
            if (at != std::string::npos) attributes.replace(at + 16, 1, "1");
            return "<" + m[1].str() + attributes + " object_id=\"new\">";
        });
        // Object ids in order again, references following their objects.
        std::map<std::string, std::string> renamed;
        int next = 0;
        out = replaceEach(out, std::regex("(object_id|object_id_reference)=\"([_a-z0-9]+)\""),
                          [&](const std::smatch& m) {
                              if (m[1] == "object_id_reference")
                                  return "object_id_reference=\"" + renamed[m[2]] + "\"";
                              const std::string id = "_" + std::to_string(next++);
                              if (m[2] != "new") renamed[m[2]] = id;
                              return "object_id=\"" + id + "\"";
                          });
    }
    if (classesShifted) {
        // Each interface's class id comes just before its derived class's.
        const std::map<std::string, std::string> swapped = {
            {"6", "7"}, {"7", "6"}, {"14", "15"}, {"15", "14"}, {"17", "18"}, {"18", "17"}};
        out = replaceEach(
            out, std::regex("(class_id(_reference)?)=\"([0-9]+)\""), [&](const std::smatch& m) {
                const auto s = swapped.find(m[3]);
                return m[1].str() + "=\"" + (s == swapped.end() ? m[3].str() : s->second) + "\"";
            });
    }
    return out;
}

}  // namespace

TEST_F(MalformedFiles, TheUndamagedFileLoads) {
    writeText(path, good);
    std::unique_ptr<Level> level = Level::load(path);
    EXPECT_EQ(3u, level->getElements().size());
}

TEST_F(MalformedFiles, Truncated) {
    expectRefused(good.substr(0, good.size() / 2), "cut short");
    // Cut short but with a closing tag pasted on: the parser finds the gap.
    expectRefused(good.substr(0, good.size() / 2) + "\n</boost_serialization>\n");
}

TEST_F(MalformedFiles, MissingOnlyTheClosingRootTag) {
    expectRefused(replaced(good, "</boost_serialization>", ""), "cut short");
}

TEST_F(MalformedFiles, TextAfterTheLastItem) {
    expectRefused(
        replaced(good, "</boost_serialization>", "<Extra>1</Extra>\n</boost_serialization>"));
    expectRefused(replaced(good, "</Level>", "</Level>junk"));
}

TEST_F(MalformedFiles, Garbage) {
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    expectRefused(noise);
    expectRefused(noise + "</boost_serialization>");
    expectRefused("");
    expectRefused("<?xml version=\"1.0\"?>\n</boost_serialization>");
}

TEST_F(MalformedFiles, UnknownClass) {
    expectRefused(replaced(good, "class_name=\"Exit\"", "class_name=\"TimeMachine\""));
}

TEST_F(MalformedFiles, HugeCount) {
    expectRefused(replaced(good, "<count>2</count>", "<count>4000000000</count>"), "count");
    expectRefused(replaced(good, "<count>2</count>", "<count>99999999999999999999999</count>"),
                  "count");
    expectRefused(replaced(good, "<count>2</count>", "<count>-1</count>"), "count");
    // A count the file could hold but does not: the items run out.
    expectRefused(replaced(good, "<count>2</count>", "<count>40</count>"));
}

TEST_F(MalformedFiles, WrongTopItemOrKind) {
    expectRefused(replaced(replaced(good, "<Level ", "<Game "), "</Level>", "</Game>"));
    ElementPtr element(new LevelElement());
    const std::string prototype = folder.path("p.element");
    saveToFile(prototype, "Element", element);
    expectRefused(readText(prototype));
}

TEST_F(MalformedFiles, NotThereOrAFolder) {
    EXPECT_THROW(Level::load(folder.path("nothing.level")), ArchiveFileError);
    EXPECT_THROW(Level::load(folder.path("")), ArchiveFileError);
}

TEST_F(MalformedFiles, BrokenValues) {
    expectRefused(replaced(good, "<DeathHeight>", "<DeathHeight>abc"));
    expectRefused(replaced(good, "<AffectedByGravity>0", "<AffectedByGravity>7"));
    expectRefused(replaced(good, "object_id_reference=\"_", "object_id_reference=\"_9"));
    expectRefused(replaced(good, "signature=\"serialization::archive\"", "signature=\"other\""));
}

TEST_F(MalformedFiles, BookkeepingOfAnotherWriter) {
    // The layout these cases rely on.
    ASSERT_NE(std::string::npos, good.find("<IRepresentation class_id=\"7\""));
    ASSERT_NE(std::string::npos, good.find("class_id=\"15\" tracking_level=\"0\""));
    ASSERT_NE(std::string::npos, good.find("<LevelElementController class_id=\"18\""));
    expectRefused(asOtherWriter(good, true, true), "class ids are out of order");
    expectRefused(asOtherWriter(good, false, true), "class ids are out of order");
    expectRefused(asOtherWriter(good, true, false), "tracking level");
}

TEST_F(MalformedFiles, FlippedTrackingLevels) {
    // The level, an element, an interface, a container.
    expectRefused(replaced(good, "tracking_level=\"1\" version=\"1\" object_id=\"_0\"",
                           "tracking_level=\"0\" version=\"1\""));
    expectRefused(replaced(good, "<px class_id=\"4\" tracking_level=\"1\"",
                           "<px class_id=\"4\" tracking_level=\"0\""));
    expectRefused(replaced(good, "<IRepresentation class_id=\"7\" tracking_level=\"0\"",
                           "<IRepresentation class_id=\"7\" tracking_level=\"1\""),
                  "tracking level");
    expectRefused(replaced(good, "<Elements class_id=\"1\" tracking_level=\"0\"",
                           "<Elements class_id=\"1\" tracking_level=\"1\""));
    expectRefused(replaced(good, "tracking_level=\"1\"", "tracking_level=\"2\""));
}

TEST_F(MalformedFiles, DuplicateOrDanglingObjectIds) {
    expectRefused(replaced(good, "object_id=\"_2\"", "object_id=\"_1\""), "object ids");
    expectRefused(replaced(good, "object_id=\"_7\"", "object_id=\"_2\""), "object ids");
    expectRefused(replaced(good, "object_id=\"_2\"", "object_id=\"_9\""), "object ids");
    expectRefused(replaced(good, "object_id=\"_2\"", "object_id=\"2\""));
    // A reference ahead of its object, to an object of another class, and to
    // the base part of an element rather than the element.
    expectRefused(replaced(good, "object_id_reference=\"_5\"", "object_id_reference=\"_9\""));
    expectRefused(replaced(good, "object_id_reference=\"_5\"", "object_id_reference=\"_2\""),
                  "another class");
    expectRefused(replaced(good, "object_id_reference=\"_5\"", "object_id_reference=\"_6\""),
                  "another class");
    expectRefused(replaced(good, "object_id=\"_2\"", ""));
}

TEST_F(MalformedFiles, ClassIdsOutOfOrder) {
    expectRefused(replaced(good, "class_id=\"19\" class_name=\"Exit\"",
                           "class_id=\"25\" class_name=\"Exit\""));
    expectRefused(replaced(replaced(good, "class_id=\"19\" class_name=\"Exit\"",
                                    "class_id=\"20\" class_name=\"Exit\""),
                           "class_id=\"20\" class_name=\"BackgroundLayer\"",
                           "class_id=\"19\" class_name=\"BackgroundLayer\""));
    expectRefused(replaced(good, "class_id=\"20\" class_name", "class_id=\"19\" class_name"),
                  "twice");
    expectRefused(replaced(good, "class_id_reference=\"17\"", "class_id_reference=\"30\""),
                  "class");
    expectRefused(replaced(good, "class_id=\"2\"", "class_id=\"x\""));
    // Class names the reader cannot make, or has made under another id.
    expectRefused(
        replaced(good, "class_name=\"DefaultController\"", "class_name=\"LevelElementController\""),
        "LevelElementController");
    expectRefused(
        replaced(good, "class_name=\"UnbuiltRepresentation\"", "class_name=\"IRepresentation\""));
    expectRefused(
        replaced(good, "class_name=\"DefaultController\"", "class_name=\"UnbuiltAnimation\""));
}

// The file's class id of the class named, or "" when it names none.
std::string classIdOf(const std::string& text, const std::string& className) {
    std::smatch match;
    const std::regex pattern("class_id=\"([0-9]+)\" class_name=\"" + className + "\"");
    return std::regex_search(text, match, pattern) ? match[1].str() : "";
}

TEST_F(MalformedFiles, AnObjectOfAnotherKindWhereAPointerBelongs) {
    // A controller pointer that names the representation class, and a
    // representation pointer that names an element class: the reader makes
    // and reads that object before it finds it is of the wrong kind, and it
    // must then be freed as what it is (it once ended the game).
    const std::string representation = classIdOf(good, "UnbuiltRepresentation");
    const std::string controller = classIdOf(good, "DefaultController");
    const std::string exit = classIdOf(good, "Exit");
    ASSERT_FALSE(representation.empty() || controller.empty() || exit.empty());
    const std::string laterController = "<px class_id_reference=\"" + controller + "\"";
    ASSERT_NE(std::string::npos, good.find(laterController)) << good;
    expectRefused(
        replaced(good, laterController, "<px class_id_reference=\"" + representation + "\""));
    const std::string laterRepresentation = "<px class_id_reference=\"" + representation + "\"";
    ASSERT_NE(std::string::npos, good.find(laterRepresentation));
    expectRefused(replaced(good, laterRepresentation, "<px class_id_reference=\"" + exit + "\""));
}

TEST_F(MalformedFiles, TheTopItemOrAPointerWithoutAClassId) {
    expectRefused(
        replaced(good, "<Level class_id=\"0\" tracking_level=\"1\" version=\"1\" object_id=\"_0\">",
                 "<Level >"),
        "no class id");
    std::smatch pointer;
    ASSERT_TRUE(std::regex_search(good, pointer, std::regex("<px class_id_reference=\"[0-9]+\" ")));
    expectRefused(replaced(good, pointer[0].str(), "<px "), "no class id");
}

TEST_F(MalformedFiles, ATagHiddenInTheDeclarationOrBeforeTheLevel) {
    // The reader takes the declaration to its "?>": a closing tag inside it
    // closes nothing, and what follows is checked as in any other file.
    const std::string hidden =
        replaced(good, "standalone=\"yes\"", "stan</boost_serializatidalone=\"yes\"");
    writeText(path, hidden);
    EXPECT_EQ(3u, Level::load(path)->getElements().size());
    expectRefused(replaced(hidden, "<Level class_id=\"0\" tracking_level=\"1\"",
                           "<Level class_id=\"0\" tracking_level=\"5\""),
                  "tracking level");
    expectRefused(replaced(good, "<!DOCTYPE boost_serialization>",
                           "<!DOCTYPE boost_serialization></Level>"),
                  "never opened");
}

TEST_F(MalformedFiles, AClassNameWithANulByte) {
    // The reader would stop at the NUL and take it for the exit's class again.
    expectRefused(replaced(good, "class_name=\"BackgroundLayer\"",
                           std::string("class_name=\"Exit\0Controller\"", 28)),
                  "NUL byte");
}

TEST_F(MalformedFiles, AClassRegisteredBeforeItsFirstAppearanceIsOurs) {
    // The first element is an exit: the element class gets its id when the
    // first element pointer is read, and first appears later, inside the
    // exit, with the smaller id.
    Level level;
    level.setFilename("ExitFirst.level");
    ElementPtr exit(new Exit("Next.level"));
    exit->getRepresentation()->setName("AnExit");
    level.addElement(exit);
    ElementPtr block(new LevelElement());
    block->getRepresentation()->setName("Block");
    level.addElement(block);
    level.save(path);
    const std::string text = readText(path);
    ASSERT_LT(text.find("class_name=\"Exit\""), text.find("<LevelElement class_id="));
    std::unique_ptr<Level> back = Level::load(path);
    EXPECT_EQ(2u, back->getElements().size());
}

TEST_F(MalformedFiles, RandomBookkeepingNeverCrashes) {
    const std::regex number(
        "(class_id|class_id_reference|object_id|object_id_reference|tracking_level)=\"(_?)(-?[0-9]+"
        ")\"");
    std::mt19937 random(31);
    const std::string layouts[] = {good, asOtherWriter(good, true, true),
                                   asOtherWriter(good, false, true)};
    int refused = 0;
    for (int round = 0; round < 200; ++round) {
        std::string text = layouts[round % 3];
        for (int edit = 0, edits = 1 + static_cast<int>(random() % 3); edit < edits; ++edit) {
            std::vector<std::smatch> found;
            for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it)
                found.push_back(*it);
            const std::smatch& m = found[random() % found.size()];
            const int change[] = {-2, -1, 1, 2, 5};
            std::string now;
            if (random() % 4 != 0) {
                now = m[1].str() + "=\"" + m[2].str() +
                      std::to_string(std::stoi(m[3]) + change[random() % 5]) + "\"";
            }
            text = m.prefix().str() + now + m.suffix().str();
        }
        if (!loadsUsably(text)) ++refused;
    }
    EXPECT_GT(refused, 150);
}

TEST_F(MalformedFiles, RandomDamageNeverCrashes) {
    std::mt19937 random(20240611);
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int edit = 0; edit < edits; ++edit) {
            const std::size_t at = random() % text.size();
            switch (random() % 4) {
                case 0:
                    text[at] = static_cast<char>(random());
                    break;
                case 1:
                    text.erase(at, 1 + random() % 20);
                    break;
                case 2:
                    text.insert(at, text.substr(random() % text.size(), 1 + random() % 40));
                    break;
                default:
                    text[at] = "<>\"/0123456789-_ "[random() % 17];
                    break;
            }
            if (text.empty()) text = "x";
        }
        if (!loadsUsably(text)) ++refused;
    }
    EXPECT_GT(refused, 100);
}

// The heap in use, in bytes. Sanitizer builds have an allocator of their own
// (and find leaks themselves): there the figure is not kept.
std::size_t heapInUse() {
    return bwtest::kUnderAddressSanitizer ? 0 : mallinfo2().uordblks;
}

// A file damaged inside an element, its controller or its representation
// fails part-way through the level: what was already read of it, the
// half-read element included, is freed, not left behind once per file.
TEST_F(MalformedFiles, HalfReadLevelsLeaveNoMemoryBehind) {
    std::vector<std::string> damaged;
    for (std::size_t at = good.find("<Elements"); at < good.rfind("</Elements>"); ++at) {
        if (good[at] < '0' || good[at] > '9') continue;
        std::string text = good;
        text[at] = 'Z';
        damaged.push_back(text);
    }
    const auto loadAll = [&] {
        int refused = 0;
        for (const std::string& text : damaged) {
            if (!loadsUsably(text)) ++refused;
        }
        return refused;
    };
    // The first round fills the archive library's and the test's own caches.
    const int refused = loadAll();
    ASSERT_GT(refused, 20);
    const std::size_t before = heapInUse();
    for (int round = 0; round < 3; ++round) loadAll();
    const std::size_t after = heapInUse();
    // One element or controller left behind per file would be some 100 KB
    // a round; what little the library's caches still take is far below.
    EXPECT_LT(after, before + 16 * 1024) << refused << " damaged files, " << (after - before)
                                         << " bytes more in use after three more rounds";
}

TEST_F(MalformedFiles, FileToolsReportDamagedFilesByName) {
    const ArchiveFileKind* kind = findArchiveFileKind(path);
    ASSERT_NE(nullptr, kind);
    writeText(path, good.substr(0, 100));
    try {
        kind->check(path);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find(path));
    }
}
