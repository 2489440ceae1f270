// Damaged, hand-edited and hostile files: each gives an error naming the file
// and never crashes the game or eats its memory.
#include <gtest/gtest.h>

#include <random>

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
        writeText(path, text);
        try {
            std::unique_ptr<Level> level = Level::load(path);
            // What loads must be usable.
            for (const auto& entry : level->getElements()) {
                entry.second->getProperties();
                entry.second->getController()->getProperties();
            }
        } catch (const ArchiveFileError& e) {
            ++refused;
            EXPECT_NE(std::string::npos, std::string(e.what()).find(path));
        }
    }
    EXPECT_GT(refused, 100);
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
