// Every media name in the game's code must be found where the game looks:
// files in a location of "resources.cfg", materials among our scripts.
#include <OgreConfigFile.h>
#include <OgreMaterialManager.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "BuildPaths.h"
#include "media/MediaNameScanner.h"
#include "support/HeadlessOgre.h"

namespace bwtest {
namespace {

using Kind = MediaName::Kind;

// Keeps the names of one kind in the order the scanner found them, so the tests below can compare
// whole lists at once.
std::vector<std::string> names(const std::vector<MediaName>& found, Kind kind) {
    std::vector<std::string> out;
    for (const auto& n : found) {
        if (n.kind == kind) out.push_back(n.name);
    }
    return out;
}

TEST(MediaNameScannerTest, FindsFileNamesInLiterals) {
    const auto found = scanMediaNames(
        "rep->setModelName(\"tessarin.mesh\");\n"
        "static const char* kSound = \"laser_on.wav\"; int x = 3;\n"
        "load(\"a.png\", \"b.ogg\");\n",
        "x.cpp");
    // All four file names come back in source order, including two from the same call and one from
    // a constant initialised with a literal.
    EXPECT_EQ(names(found, Kind::File),
              (std::vector<std::string>{"tessarin.mesh", "laser_on.wav", "a.png", "b.ogg"}));
    // Asserting the count first stops the test before found[0] and found[3] are read from a
    // shorter list; the expected places show that lines are counted from 1, so the third line's
    // literal reports "x.cpp:3".
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].where, "x.cpp:1");
    EXPECT_EQ(found[3].where, "x.cpp:3");
}

// Per this test, a literal counts as a material when it is passed to setMaterialName or assigned
// to a name containing "Material"; the property key "MaterialName" passed to add and the plain
// name "Player" must not be reported.
TEST(MediaNameScannerTest, FindsMaterialsOnlyWhereAMaterialIsSet) {
    const auto found = scanMediaNames(
        "entity->setMaterialName(\"Stones_Limestone\");\n"
        "rep.setMaterialName( \"receiver_red\" );\n"
        "const std::string kMaterialRed = \"Laser_Emitter_Red\";\n"
        "props.add(\"MaterialName\", value);\n"
        "setName(\"Player\");\n",
        "y.cpp");
    EXPECT_EQ(names(found, Kind::Material),
              (std::vector<std::string>{"Stones_Limestone", "receiver_red", "Laser_Emitter_Red"}));
}

// The first line is a comment, the second a message that merely mentions a file, and the third has
// an escaped quote inside a literal; "real.mesh" after it must still be found, so the escape must
// not end the literal early.
TEST(MediaNameScannerTest, SkipsCommentsMessagesAndEscapes) {
    const auto found = scanMediaNames(
        "// uses \"old.mesh\" no more\n"
        "log(\"could not find sound 'x.wav'\");\n"
        "log(\"quote \\\" inside\"); f(\"real.mesh\");\n",
        "z.cpp");
    EXPECT_EQ(names(found, Kind::File), (std::vector<std::string>{"real.mesh"}));
}

// The folders of every resource location in the generated "resources.cfg".
std::vector<std::string> resourceFolders() {
    // The file is the one the build writes into the binary directory, so this test only passes
    // after the build has generated it.
    Ogre::ConfigFile cfg;
    cfg.load(std::string(BW_BINARY_DIR) + "/resources.cfg");
    std::vector<std::string> folders;
    // Resource groups are ignored here: a folder counts for a name wherever it is listed, and only
    // entries of type "FileSystem" are kept, so archive locations are never searched.
    for (const auto& [group, settings] : cfg.getSettingsBySection()) {
        for (const auto& [type, folder] : settings) {
            if (type == "FileSystem") folders.push_back(folder);
        }
    }
    return folders;
}

TEST(MediaNamesTest, EveryMediaNameInTheCodeResolves) {
    // The engine has to exist before the material manager is used below, and its start-up loads
    // the material scripts that the material lookups depend on.
    HeadlessOgre::instance();  // parses our material scripts
    const auto folders = resourceFolders();
    // With no folders every file name would be reported missing; failing here points at the
    // configuration instead of at hundreds of names.
    ASSERT_FALSE(folders.empty());
    auto fileExists = [&](const std::string& name) {
        for (const auto& folder : folders) {
            // The name is joined to each folder as given, so a name with a subfolder only resolves
            // if that subfolder exists below a listed location.
            if (std::filesystem::is_regular_file(std::filesystem::path(folder) / name)) return true;
        }
        return false;
    };
    auto& materials = Ogre::MaterialManager::getSingleton();
    // Only these folders of the source tree are scanned; names in any other folder are not
    // checked.
    const auto found = scanSourceTree(
        BW_SOURCE_DIR, {"app", "model", "gameplay", "elements", "screens", "editor"});
    // A set sorts the report and merges repeats, but the entry includes the place, so the same
    // name missing in two places is listed twice.
    std::set<std::string> missing;
    for (const auto& n : found) {
        // Some materials are named like their texture ("...laser_col_red.png").
        const bool ok = n.kind == Kind::File
                            ? fileExists(n.name) || materials.resourceExists(n.name, "General")
                            : materials.resourceExists(n.name, "General");
        if (!ok) missing.insert(n.name + " (" + n.where + ")");
    }
    std::string report;
    for (const auto& m : missing) report += "\n  " + m;
    // One failure lists every missing name with its place, instead of stopping at the first.
    EXPECT_TRUE(missing.empty()) << "media the code asks for but the build does not make:"
                                 << report;
    // The count is printed even when the test passes, so a scan that suddenly finds far fewer
    // names shows up in the log.
    std::cout << "[ checked  ] " << found.size() << " media names in the code\n";
}

}  // namespace
}  // namespace bwtest
