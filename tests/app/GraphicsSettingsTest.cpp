// graphics.cfg and the shadows it chooses: what a player writes there is
// used, what cannot be used is told by line and the rest still applies, and
// the automatic choice spares software-drawn displays the stencil shadows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GraphicsSettings.h"

namespace {

// The name "graphics.cfg" is passed only to label problems; problems collects one message per
// unusable line.
GraphicsSettings parse(const std::string& text, std::vector<std::string>& problems) {
    std::istringstream in(text);
    return parseGraphicsSettings(in, "graphics.cfg", problems);
}

TEST(GraphicsSettings, EveryShadowSettingIsReadWhateverItsCaseAndSpacing) {
    // The cases cover mixed case in key and value, spaces around '=', a trailing '#' comment, a CR
    // line end, and a comment line with blank lines before the setting.
    const std::pair<const char*, ShadowSetting> cases[] = {
        {"Shadows=full", ShadowSetting::Full},
        {"  shadows =  Simple  # cheaper", ShadowSetting::Simple},
        {"SHADOWS = OFF\r", ShadowSetting::Off},
        {"# a comment\n\nShadows = automatic\n", ShadowSetting::Automatic},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        EXPECT_EQ(c.second, parse(c.first, problems).shadows) << c.first;
        // None of these forms may report a problem.
        EXPECT_TRUE(problems.empty()) << c.first << ": " << problems.front();
    }
}

TEST(GraphicsSettings, LinesThatCannotBeUsedAreToldByNumberAndTheRestApplies) {
    std::vector<std::string> problems;
    const GraphicsSettings settings =
        parse("Shadows = fancy\nfullscreen\nGamma = 2\nShadows = off\n", problems);
    EXPECT_EQ(ShadowSetting::Off, settings.shadows);
    ASSERT_EQ(3u, problems.size());
    // Only the first problem is checked for the "graphics.cfg line N" prefix.
    EXPECT_NE(std::string::npos, problems[0].find("graphics.cfg line 1")) << problems[0];
    EXPECT_NE(std::string::npos, problems[0].find("\"fancy\"")) << problems[0];
    EXPECT_NE(std::string::npos, problems[1].find("line 2")) << problems[1];
    EXPECT_NE(std::string::npos, problems[2].find("no setting \"Gamma\"")) << problems[2];
}

TEST(GraphicsSettings, NoFileIsTheDefaultAndAnUnreadableOneIsTold) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "bw-graphics-settings-test";
    std::filesystem::remove_all(folder);
    // A directory named graphics.cfg makes opening it as a file fail.
    std::filesystem::create_directories(folder / "graphics.cfg");
    std::vector<std::string> problems;
    // A file that does not exist silently gives the default, Automatic.
    EXPECT_EQ(ShadowSetting::Automatic,
              loadGraphicsSettings((folder / "none.cfg").string(), problems).shadows);
    EXPECT_TRUE(problems.empty());
    // A folder where the file should be.
    EXPECT_EQ(ShadowSetting::Automatic,
              loadGraphicsSettings((folder / "graphics.cfg").string(), problems).shadows);
    // problems accumulates across calls, so exactly one entry means the missing file added none
    // and the folder added one.
    ASSERT_EQ(1u, problems.size());
    EXPECT_NE(std::string::npos, problems[0].find("cannot be read")) << problems[0];
    // Replaces the folder with a real file, so the same path now reads normally.
    std::filesystem::remove_all(folder / "graphics.cfg");
    std::ofstream(folder / "graphics.cfg") << "Shadows = simple\n";
    EXPECT_EQ(ShadowSetting::Simple,
              loadGraphicsSettings((folder / "graphics.cfg").string(), problems).shadows);
    std::filesystem::remove_all(folder);
}

TEST(GraphicsSettings, AutomaticShadowsAreFullOnHardwareAndOffInSoftware) {
    // Names containing llvmpipe, softpipe or "Software Rasterizer" count as software. The AMD name
    // also contains LLVM yet counts as hardware, so "LLVM" alone is not enough.
    EXPECT_TRUE(isSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(isSoftwareRenderer("Mesa softpipe"));
    EXPECT_TRUE(isSoftwareRenderer("Software Rasterizer"));
    EXPECT_FALSE(isSoftwareRenderer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
    EXPECT_FALSE(isSoftwareRenderer("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"));
    // The second argument tells whether the renderer is software. Automatic becomes Off there and
    // Full on hardware.
    EXPECT_EQ(ShadowSetting::Off, effectiveShadows(ShadowSetting::Automatic, true));
    EXPECT_EQ(ShadowSetting::Full, effectiveShadows(ShadowSetting::Automatic, false));
    // What the player chose is what they get, on any device.
    EXPECT_EQ(ShadowSetting::Full, effectiveShadows(ShadowSetting::Full, true));
    EXPECT_EQ(ShadowSetting::Simple, effectiveShadows(ShadowSetting::Simple, false));
    // Each fixed setting maps to one Ogre shadow technique: Full to stencil additive, Simple to
    // texture modulative, Off to none.
    EXPECT_EQ(Ogre::SHADOWTYPE_STENCIL_ADDITIVE, shadowTechniqueFor(ShadowSetting::Full));
    EXPECT_EQ(Ogre::SHADOWTYPE_TEXTURE_MODULATIVE, shadowTechniqueFor(ShadowSetting::Simple));
    EXPECT_EQ(Ogre::SHADOWTYPE_NONE, shadowTechniqueFor(ShadowSetting::Off));
}

}  // namespace
