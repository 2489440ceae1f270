// The key bindings and their file: what the player edits by hand in
// "options.cfg" must do what it says, survive the game's own save, and a
// broken file must neither stop the game nor be thrown away.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <tuple>

#include "app/GameOptions.h"
#include "app/OptionsFile.h"

namespace fs = std::filesystem;

namespace {

// An options file as a player would write it: (action, which, value) items.
std::string optionsXml(const std::vector<std::tuple<int, int, int>>& items, int classVersion = 0) {
    // Builds by hand the XML layout of a Boost serialization archive, so tests can feed files the
    // game itself would never write.
    std::ostringstream xml;
    // The reader checks the GameOptions class version given here; the "newer class version" case
    // below passes 1 instead of 0.
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
        << "<!DOCTYPE boost_serialization>\n"
        << "<boost_serialization signature=\"serialization::archive\" version=\"18\">\n"
        << "<GameOptions class_id=\"0\" tracking_level=\"0\" version=\"" << classVersion << "\">\n"
        << "\t<KeyBindings class_id=\"1\" tracking_level=\"0\" version=\"0\">\n"
        << "\t\t<count>" << items.size() << "</count>\n"
        << "\t\t<item_version>0</item_version>\n";
    // The Boost XML archive writes class_id, tracking and version attributes only on the first
    // object of each class, so only the first item and its second element carry them.
    bool firstItem = true;
    // Each tuple maps the action number to first, the binding kind to which and the code to value.
    // For example, {3, 0, 57} is Jump on key 57 (Space), {4, 1, 2} is a mouse button, and {3, 2,
    // 0} is joystick button 0.
    for (const auto& [action, which, value] : items) {
        xml << "\t\t<item"
            << (firstItem ? " class_id=\"2\" tracking_level=\"0\" version=\"0\"" : "")
            << ">\n\t\t\t<first>" << action << "</first>\n"
            << "\t\t\t<second"
            << (firstItem ? " class_id=\"3\" tracking_level=\"0\" version=\"0\"" : "")
            << ">\n\t\t\t\t<which>" << which << "</which>\n"
            << "\t\t\t\t<value>" << value << "</value>\n\t\t\t</second>\n\t\t</item>\n";
        firstItem = false;
    }
    xml << "\t</KeyBindings>\n</GameOptions>\n</boost_serialization>\n\n";
    return xml.str();
}

// Starts from default options; a successful read replaces them (see
// FileBindingOnlyQuitLeavesEveryOtherActionUnbound).
GameOptions read(const std::string& xml) {
    GameOptions options;
    std::istringstream in(xml);
    readGameOptions(in, options);
    return options;
}

std::string write(const GameOptions& options) {
    std::ostringstream out;
    writeGameOptions(out, options);
    return out.str();
}

// The fifteen actions in the order of their numbers 0 to 14, so an index into this array is also
// the action number used in the file.
const GameOptions::KeyAssignment kAllActions[] = {
    GameOptions::Quit,          GameOptions::Pause,        GameOptions::OpenLevelEditor,
    GameOptions::Jump,          GameOptions::Attack,       GameOptions::Use,
    GameOptions::MoveLeft,      GameOptions::MoveRight,    GameOptions::Look,
    GameOptions::EditorConfirm, GameOptions::EditorDelete, GameOptions::EditorLeft,
    GameOptions::EditorRight,   GameOptions::EditorUp,     GameOptions::EditorDown};

// A scratch folder per test inside the test's data folder.
class OptionsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("bw-options-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "options.cfg").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    void writeFile(const std::string& p, const std::string& content) {
        std::ofstream(p, std::ios::binary) << content;
    }
    std::string readFile(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path folder;
    std::string path;
};

}  // namespace

TEST(GameOptionsDefaults, FifteenKeyboardBindingsInTableOrder) {
    GameOptions options;
    ASSERT_EQ(options.getBindingMap().size(), 15u);
    // expected[i] is the default key for kAllActions[i].
    const OIS::KeyCode expected[] = {OIS::KC_ESCAPE, OIS::KC_P,      OIS::KC_F10,    OIS::KC_SPACE,
                                     OIS::KC_C,      OIS::KC_X,      OIS::KC_LEFT,   OIS::KC_RIGHT,
                                     OIS::KC_Z,      OIS::KC_RETURN, OIS::KC_DELETE, OIS::KC_LEFT,
                                     OIS::KC_RIGHT,  OIS::KC_UP,     OIS::KC_DOWN};
    for (int i = 0; i < 15; ++i) {
        auto bindings = options.getBindings(kAllActions[i]);
        ASSERT_EQ(bindings.size(), 1u) << "action " << i;
        // A Binding built from a key code compares equal to the stored default keyboard binding.
        EXPECT_EQ(bindings[0], GameOptions::Binding(expected[i])) << "action " << i;
        EXPECT_TRUE(options.isKeyBound(kAllActions[i], expected[i]));
    }
    // The arrows serve the game and the editor alike.
    EXPECT_TRUE(options.isKeyBound(GameOptions::MoveLeft, OIS::KC_LEFT));
    // One key may serve several actions: KC_LEFT is bound to both MoveLeft and EditorLeft.
    EXPECT_TRUE(options.isKeyBound(GameOptions::EditorLeft, OIS::KC_LEFT));
    EXPECT_FALSE(options.isKeyBound(GameOptions::Jump, OIS::KC_ESCAPE));
    // No joystick button is bound by default.
    EXPECT_FALSE(options.isJoystickButtonBound(GameOptions::Jump, 0));
}

TEST(GameOptionsDefaults, KeyCodeIsNotMistakenForJoystickButtonOfSameNumber) {
    GameOptions options;
    // Space is key code 57; joystick button 57 must not jump.
    EXPECT_FALSE(options.isJoystickButtonBound(GameOptions::Jump, 57));
}

TEST(GameOptionsFile, DefaultFileListsFifteenItemsStartingWithQuitOnEscape) {
    const std::string xml = write(GameOptions());
    EXPECT_NE(xml.find("<GameOptions "), std::string::npos);
    EXPECT_NE(xml.find("<KeyBindings "), std::string::npos);
    EXPECT_NE(xml.find("<count>15</count>"), std::string::npos);
    // The [^>]* parts accept the class attributes that only the first item and its second element
    // carry.
    std::regex item(
        R"(<item[^>]*>\s*<first>(\d+)</first>\s*<second[^>]*>\s*<which>(\d+)</which>\s*<value>(\d+)</value>)");
    std::vector<std::tuple<int, int, int>> items;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), item); it != std::sregex_iterator();
         ++it) {
        items.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]));
    }
    ASSERT_EQ(items.size(), 15u);
    // Quit is stored as keyboard (which 0) with value 1, the code of Escape; item 14 is
    // EditorDown, whose default is KC_DOWN, stored as 0xD0.
    EXPECT_EQ(items[0], std::make_tuple(0, 0, 1));
    EXPECT_EQ(items[3], std::make_tuple(3, 0, 57));
    EXPECT_EQ(items[14], std::make_tuple(14, 0, 0xD0));
    // Items are written in action order, one per action.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(std::get<0>(items[i]), i);
}

TEST(GameOptionsFile, DefaultsSurviveTheirOwnRoundTrip) {
    GameOptions loaded = read(write(GameOptions()));
    // The whole binding map is compared, so every kind, code and the order must survive.
    EXPECT_EQ(loaded.getBindingMap(), GameOptions().getBindingMap());
}

TEST(GameOptionsFile, SpaceAndJoystickButtonZeroBothJump) {
    // Two bindings for Jump: key 57 (which 0) and joystick button 0 (which 2).
    GameOptions options = read(optionsXml({{3, 0, 57}, {3, 2, 0}}));
    EXPECT_TRUE(options.isKeyBound(GameOptions::Jump, OIS::KC_SPACE));
    EXPECT_TRUE(options.isJoystickButtonBound(GameOptions::Jump, 0));
    // Only the listed button is bound; button 1 is not.
    EXPECT_FALSE(options.isJoystickButtonBound(GameOptions::Jump, 1));
    EXPECT_EQ(options.getBindings(GameOptions::Jump).size(), 2u);
}

TEST(GameOptionsFile, FileBindingOnlyQuitLeavesEveryOtherActionUnbound) {
    GameOptions options = read(optionsXml({{0, 0, 0x10}}));  // Quit on Q
    EXPECT_TRUE(options.isKeyBound(GameOptions::Quit, OIS::KC_Q));
    // The defaults do not survive a successful read.
    EXPECT_FALSE(options.isKeyBound(GameOptions::Quit, OIS::KC_ESCAPE));
    // Every action after Quit is empty: a loaded file replaces the whole map rather than merging
    // into the defaults.
    for (int i = 1; i < 15; ++i) {
        EXPECT_TRUE(options.getBindings(kAllActions[i]).empty()) << "action " << i;
    }
    EXPECT_FALSE(options.isKeyBound(GameOptions::MoveLeft, OIS::KC_LEFT));
    EXPECT_FALSE(options.isKeyBound(GameOptions::Jump, OIS::KC_SPACE));
}

TEST(GameOptionsFile, MouseBindingSurvivesLoadAndSaveButTriggersNothing) {
    // Attack on the middle mouse button (id 2) and on C.
    GameOptions options = read(optionsXml({{4, 1, 2}, {4, 0, 0x2E}}));
    // Writes the file and reads it back before checking, so the mouse binding must survive both
    // steps.
    GameOptions again = read(write(options));
    auto bindings = again.getBindings(GameOptions::Attack);
    ASSERT_EQ(bindings.size(), 2u);
    // which 1 with value 2 reads back as the middle mouse button.
    EXPECT_EQ(bindings[0], GameOptions::Binding(OIS::MB_Middle));
    EXPECT_EQ(bindings[1], GameOptions::Binding(OIS::KC_C));
    // Button id 2 is neither key code 2 (the "1" key) nor joystick button 2.
    EXPECT_FALSE(again.isKeyBound(GameOptions::Attack, static_cast<OIS::KeyCode>(2)));
    EXPECT_FALSE(again.isJoystickButtonBound(GameOptions::Attack, 2));
    EXPECT_TRUE(again.isKeyBound(GameOptions::Attack, OIS::KC_C));
}

TEST(GameOptionsFile, SeveralBindingsOfOneActionKeepTheirOrder) {
    // The codes are 0x1E (KC_A), joystick button 4, and 0xCB (KC_LEFT), as the checks below pair
    // them.
    GameOptions options = read(optionsXml({{6, 0, 0x1E}, {6, 2, 4}, {6, 0, 0xCB}}));
    auto bindings = options.getBindings(GameOptions::MoveLeft);
    ASSERT_EQ(bindings.size(), 3u);
    EXPECT_EQ(bindings[0], GameOptions::Binding(OIS::KC_A));
    // A Binding built from a plain int is a joystick button.
    EXPECT_EQ(bindings[1], GameOptions::Binding(4));
    EXPECT_EQ(bindings[2], GameOptions::Binding(OIS::KC_LEFT));
    // The order also survives a save and reload.
    EXPECT_EQ(read(write(options)).getBindings(GameOptions::MoveLeft), bindings);
}

TEST(GameOptionsFile, CopiesAreIndependent) {
    GameOptions original;
    GameOptions copy = original;
    // The plain int 3 becomes a joystick-button binding on the copy only.
    copy.addBinding(GameOptions::Jump, 3);
    EXPECT_TRUE(copy.isJoystickButtonBound(GameOptions::Jump, 3));
    EXPECT_FALSE(original.isJoystickButtonBound(GameOptions::Jump, 3));
}

TEST(GameOptionsFile, MalformedContentIsRefusedAndLeavesTheOptionsAlone) {
    const std::string good = optionsXml({{3, 0, 57}});
    // Cuts the text just before the closing root tag.
    const std::string noClosingTag = good.substr(0, good.rfind("</boost_serialization>"));
    // Every case must throw: an unknown which (only 0 to 2 are used), a class version above 0, a
    // truncated text, and a count far above the items present.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"not xml", "jump = space\n"},
        {"which out of range", optionsXml({{3, 3, 57}})},
        {"newer class version", optionsXml({{3, 0, 57}}, 1)},
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"no closing tag", noClosingTag},
        {"garbage after the options", noClosingTag + "<junk/></boost_serialization>"},
        {"count larger than the items",
         std::regex_replace(good, std::regex("<count>1</count>"), "<count>4000000000</count>")},
    };
    // Each case starts from the fifteen defaults plus joystick button 9 on Look, which makes
    // sixteen entries.
    for (const auto& [name, xml] : cases) {
        GameOptions options;
        options.addBinding(GameOptions::Look, 9);
        std::istringstream in(xml);
        EXPECT_ANY_THROW(readGameOptions(in, options)) << name;
        // A failed read must leave the options exactly as they were, with no partial result.
        EXPECT_EQ(options.getBindingMap().size(), 16u) << name;
        EXPECT_TRUE(options.isJoystickButtonBound(GameOptions::Look, 9)) << name;
    }
}

// With no file, the result is ok and has no message, the defaults stay, and mayOverwrite lets a
// later save create the file.
TEST_F(OptionsFileTest, MissingFileLeavesTheDefaults) {
    GameOptions options;
    OptionsLoadResult result = loadOptionsFile(path, options);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.mayOverwrite);
    EXPECT_TRUE(result.message.empty());
    EXPECT_EQ(options.getBindingMap(), GameOptions().getBindingMap());
}

TEST_F(OptionsFileTest, SavedFileIsReadBackAtTheNextStart) {
    GameOptions options;
    // The plain int 0 adds joystick button 0 to Jump.
    options.addBinding(GameOptions::Jump, 0);
    saveOptionsFile(path, options);
    GameOptions loaded;
    EXPECT_TRUE(loadOptionsFile(path, loaded).ok);
    EXPECT_EQ(loaded.getBindingMap(), options.getBindingMap());
    // No temporary files are left next to it.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(OptionsFileTest, MalformedFileGivesDefaultsAndIsKeptAsBad) {
    // Cutting at 400 bytes leaves XML the reader must refuse.
    const std::string broken = optionsXml({{3, 0, 57}, {3, 2, 0}}).substr(0, 400);
    writeFile(path, broken);
    GameOptions options;
    OptionsLoadResult result = loadOptionsFile(path, options);
    EXPECT_FALSE(result.ok);
    // The broken file has been moved aside, so saving over the path is still allowed.
    EXPECT_TRUE(result.mayOverwrite);
    EXPECT_EQ(options.getBindingMap(), GameOptions().getBindingMap());
    // One line naming the file.
    EXPECT_NE(result.message.find(path), std::string::npos) << result.message;
    // The message names the file and fits on one line.
    EXPECT_EQ(result.message.find('\n'), std::string::npos) << result.message;
    // The broken file is renamed to ".bad", not deleted, and its bytes are kept.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(readFile(path + ".bad"), broken);

    // Writing the options at the end no longer destroys the player's edits.
    saveOptionsFile(path, options);
    EXPECT_EQ(readFile(path + ".bad"), broken);
    GameOptions again;
    EXPECT_TRUE(loadOptionsFile(path, again).ok);
}

TEST_F(OptionsFileTest, FileWithoutClosingTagDoesNotEndTheProcess) {
    const std::string xml = optionsXml({{0, 0, 1}});
    // Removing only the closing tag must make the load fail through its result, not end the
    // process.
    writeFile(path, xml.substr(0, xml.rfind("</boost_serialization>")));
    GameOptions options;
    EXPECT_FALSE(loadOptionsFile(path, options).ok);
    EXPECT_TRUE(fs::exists(path + ".bad"));
}

TEST_F(OptionsFileTest, FileThatCannotBeMovedAsideIsNotOverwritten) {
    writeFile(path, "broken");
    // A folder in the way of the ".bad" name makes the move fail.
    fs::create_directories(path + ".bad/in-the-way");
    GameOptions options;
    OptionsLoadResult result = loadOptionsFile(path, options);
    EXPECT_FALSE(result.ok);
    // When the move fails, mayOverwrite is false so the caller must not save over the player's
    // file. The file stays unchanged and the defaults are used.
    EXPECT_FALSE(result.mayOverwrite);
    EXPECT_NE(result.message.find(path), std::string::npos);
    EXPECT_EQ(readFile(path), "broken");
    EXPECT_EQ(options.getBindingMap(), GameOptions().getBindingMap());
}

TEST_F(OptionsFileTest, SavingIntoAMissingFolderThrowsNamingTheFile) {
    // The folder "gone" is never created, so the write cannot open the file.
    const std::string nowhere = (folder / "gone" / "options.cfg").string();
    try {
        saveOptionsFile(nowhere, GameOptions());
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // The runtime_error message must contain the full path.
        EXPECT_NE(std::string(e.what()).find(nowhere), std::string::npos);
    }
}
