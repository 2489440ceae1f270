// The level's element map, copies, best times and the M:SS time text.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "ModelTestSupport.h"
#include "model/DefaultController.h"
#include "model/Exit.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElement.h"

using modeltest::TempFolder;

namespace {

// A plain element with only its name set, ready to add to a level.
ElementPtr named(const std::string& name) {
    ElementPtr element(new LevelElement());
    element->getRepresentation()->setName(name);
    return element;
}

// A controller that remembers what resolveTargets was given.
class RecordingController : public DefaultController {
public:
    explicit RecordingController(LevelElement& element) : DefaultController(element) {}
    // Copies the whole map so the test can inspect it after linkControllers returns.
    void resolveTargets(std::map<std::string, ElementPtr> elements) override { seen = elements; }
    std::map<std::string, ElementPtr> seen;
};

}  // namespace

// A new level is named untitled.level and has no music, no elements, no best times, a death height
// of -50 and no scene manager.
TEST(Level, NewLevelDefaults) {
    Level level;
    EXPECT_EQ("untitled.level", level.getFilename());
    EXPECT_EQ("", level.getMusicFilename());
    EXPECT_TRUE(level.getElements().empty());
    EXPECT_TRUE(level.getHighScores().empty());
    EXPECT_FLOAT_EQ(-50, level.getDeathHeight());
    EXPECT_EQ(nullptr, level.getSceneManager());
}

// Elements are keyed by name. Adding a second element under a name already taken replaces the
// first, leaving one entry that is the second element.
TEST(Level, SameNameTwiceKeepsTheSecond) {
    Level level;
    ElementPtr first = named("Block"), second = named("Block");
    level.addElement(first);
    level.addElement(second);
    ASSERT_EQ(1u, level.getElements().size());
    EXPECT_EQ(second.get(), &level.getElement("Block"));
}

TEST(Level, RenameMovesTheElementToItsNewName) {
    Level level;
    ElementPtr block = named("Block");
    level.addElement(block);
    level.addElement(named("Other"));
    // Setting the Name property changes the element but not the level's key; renameElement is what
    // moves the entry.
    block->setProperty("Name", "Wall");
    level.renameElement("Block", "Wall");
    EXPECT_EQ(2u, level.getElements().size());
    EXPECT_FALSE(level.hasElement("Block"));
    EXPECT_EQ(block.get(), &level.getElement("Wall"));
    // An unknown old name changes nothing.
    level.renameElement("Nothing", "Wall");
    EXPECT_EQ(block.get(), &level.getElement("Wall"));
}

// The error must name the element that was asked for.
TEST(Level, UnknownElementNameIsAClearError) {
    Level level;
    try {
        level.getElement("Ghost");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("Ghost"));
    }
}

TEST(Level, RemoveTakesOnlyThatElement) {
    Level level;
    ElementPtr block = named("Block");
    level.addElement(block);
    LevelElement impostor;
    impostor.getRepresentation()->setName("Block");
    // removeElement looks up by name but removes the entry only when it is the same object. An
    // impostor with the same name therefore leaves the block in place.
    level.removeElement(impostor);
    EXPECT_TRUE(level.hasElement("Block"));
    level.removeElement(*block);
    EXPECT_FALSE(level.hasElement("Block"));
}

TEST(Level, CopySharesNoElementWithItsSource) {
    Level source;
    source.setFilename("Source.level");
    source.addHighScore("Ann", Time(5));
    ElementPtr exit(new Exit("Next.level"));
    exit->getRepresentation()->setName("Exit1");
    source.addElement(exit);
    source.addElement(named("Block"));

    // The target starts with an element of its own, to show that assignment replaces the elements
    // and does not merge them.
    Level copy;
    copy.addElement(named("Leftover"));
    copy = source;
    EXPECT_EQ("Source.level", copy.getFilename());
    EXPECT_EQ(1u, copy.getHighScores().size());
    ASSERT_EQ(2u, copy.getElements().size());
    EXPECT_FALSE(copy.hasElement("Leftover"));
    // Elements are copied, not shared: they have distinct addresses, the Exit keeps its type, and
    // moving a copy leaves the source at 0. The copy constructor is checked the same way below.
    EXPECT_NE(&source.getElement("Block"), &copy.getElement("Block"));
    EXPECT_EQ("Exit", copy.getElement("Exit1").getTypeName());

    copy.getElement("Block").setProperty("Position_X", "7");
    EXPECT_FLOAT_EQ(0, source.getElement("Block").getRepresentation()->getPosition().x);
    Level constructed(source);
    constructed.getElement("Exit1").setProperty("Position_Y", "3");
    EXPECT_FLOAT_EQ(0, source.getElement("Exit1").getRepresentation()->getPosition().y);
}

TEST(Level, LinkControllersHandsEveryControllerTheMap) {
    Level level;
    ElementPtr lever = named("Lever"), door = named("Door");
    auto* recorder = new RecordingController(*lever);
    lever->setController(ControllerPtr(recorder));
    level.addElement(lever);
    level.addElement(door);
    // linkControllers gives each controller a map of every element by name, its own element
    // included.
    level.linkControllers();
    ASSERT_EQ(2u, recorder->seen.size());
    EXPECT_EQ(door, recorder->seen["Door"]);
    // The map holds the lever, and the lever owns this controller. Clearing the map breaks that
    // loop of shared pointers, so the lever can be freed when the test ends.
    recorder->seen.clear();  // it held the lever itself
}

TEST(Level, EnvironmentReachesEveryElement) {
    Level level;
    ElementPtr block = named("Block");
    level.addElement(block);
    // The test only compares this pointer. It checks that setEnvironment stores it on the level
    // and passes it on to each element.
    auto* fakeScene = reinterpret_cast<Ogre::SceneManager*>(0x10);
    level.setEnvironment(fakeScene, nullptr, nullptr);
    EXPECT_EQ(fakeScene, block->getSceneManager());
    EXPECT_EQ(fakeScene, level.getSceneManager());
}

TEST(HighScores, TwoFinishesAppendTwoResortedEntries) {
    TempFolder folder;
    const std::string path = folder.path("Race.level");
    Level stored;
    // The file starts with Cy at 30 seconds.
    stored.addHighScore("Cy", Time(30));
    stored.save(path);

    // Each finish reads the file afresh, adds the time and writes it back.
    for (const HighScore& finish : {HighScore("Ann", Time(45)), HighScore("Bo", Time(12.5f))}) {
        std::unique_ptr<Level> fresh = Level::load(path);
        fresh->addHighScore(finish.first, finish.second);
        fresh->save(path);
    }
    // Loading, adding and saving keep the list sorted by time, giving Bo 12.5, Cy 30 and Ann 45,
    // whatever order the finishes came in.
    std::unique_ptr<Level> result = Level::load(path);
    const std::vector<HighScore>& scores = result->getHighScores();
    ASSERT_EQ(3u, scores.size());
    EXPECT_EQ("Bo", scores[0].first);
    EXPECT_EQ("Cy", scores[1].first);
    EXPECT_EQ("Ann", scores[2].first);
}

TEST(HighScores, NeverShortenedAndEqualTimesStayTogether) {
    Level level;
    // Seven times from 70 down to 10 seconds, with P0 the slowest.
    for (int i = 0; i < 7; ++i) level.addHighScore("P" + std::to_string(i), Time(10.0f * (7 - i)));
    // The tie adds an eighth entry and none is dropped. After 10 and 20, the two 30-second times
    // sit side by side at positions 2 and 3.
    level.addHighScore("Tie", Time(30));
    ASSERT_EQ(8u, level.getHighScores().size());
    for (std::size_t i = 1; i < level.getHighScores().size(); ++i) {
        EXPECT_LE(level.getHighScores()[i - 1].second.Elapsed,
                  level.getHighScores()[i].second.Elapsed);
    }
    EXPECT_FLOAT_EQ(30, level.getHighScores()[2].second.Elapsed);
    EXPECT_FLOAT_EQ(30, level.getHighScores()[3].second.Elapsed);
}

TEST(TimeText, MinutesAndTwoDigitSeconds) {
    // Seconds are cut, not rounded: 5.9 shows 0:05 and 59.99 shows 0:59. Minutes have no cap, so
    // 7400 seconds is 123 minutes and 20 seconds.
    EXPECT_EQ("0:05", Time(5.9f).toString());
    EXPECT_EQ("1:05", Time(65).toString());
    EXPECT_EQ("10:00", Time(600.2f).toString());
    EXPECT_EQ("0:59", Time(59.99f).toString());
    EXPECT_EQ("1:00", Time(60.0f).toString());
    EXPECT_EQ("0:00", Time(0).toString());
    EXPECT_EQ("123:20", Time(7400).toString());
    std::ostringstream out;
    // The stream operator writes the same text as toString.
    out << Time(61);
    EXPECT_EQ("1:01", out.str());
}

TEST(TimeText, NonsenseTimesShowAsZero) {
    // Negative and NaN times both show as 0:00.
    EXPECT_EQ("0:00", Time(-5).toString());
    EXPECT_EQ("0:00", Time(std::nanf("")).toString());
}
