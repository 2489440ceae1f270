// The GUI skin and fonts: "TaharezLookSkin.scheme" and the four font files
// load through the resource group "General" as the game reads it from
// "resources.cfg", with CEGUI's Null renderer standing in for the screen.
#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Null/Renderer.h>
#include <CEGUI/RendererModules/Ogre/Renderer.h>
#include <CEGUI/RendererModules/Ogre/ResourceProvider.h>
#include <OgreCodec.h>
#include <OgreConfigFile.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "BuildPaths.h"
#include "support/HeadlessOgre.h"

namespace {

// Each row pairs a font file with the name that loading it must give the font. loadGameFonts
// creates the fonts in this row order.
const char* const kGameFonts[][2] = {{"corinthian-10.font", "Corinthian-10"},
                                     {"arial-10.font", "Arial-10"},
                                     {"corinthian-12.font", "Corinthian-12"},
                                     {"arial-12.font", "Arial-12"}};

// SetUpTestSuite prepares the engine and the resource group once for the whole suite. SetUp and
// TearDown then build and dismantle a separate GUI system around each test.
class GuiSkin : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto& root = bwtest::HeadlessOgre::instance().root();
        // The plug-in is loaded only when no png codec is registered yet, so a suite that runs
        // after another in the same process does not load it twice.
        if (!Ogre::Codec::isCodecRegistered("png"))
            root.loadPlugin(std::string(BW_OGRE_PLUGIN_DIR) + "/Codec_STBI");
        // Every folder the game's "resources.cfg" gives the group "General".
        Ogre::ConfigFile config;
        // The "General" section of this file maps an archive type, as the key, to a folder, as the
        // value.
        config.load(std::string(BW_BINARY_DIR) + "/resources.cfg");
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        const auto settings = config.getSettingsBySection();
        const auto general = settings.find("General");
        // If the section is missing, the assertion ends setup before any location is added.
        ASSERT_NE(general, settings.end());
        // Locations already present are skipped, so a folder added by another suite is not
        // registered twice.
        for (const auto& [type, folder] : general->second)
            if (!groups.resourceLocationExists(folder, "General"))
                groups.addResourceLocation(folder, type, "General");
        // A logger is created only if none exists yet. The process id in the file name keeps
        // parallel test processes from writing into one log.
        if (!CEGUI::Logger::getSingletonPtr()) {
            const std::string logs = std::string(BW_BINARY_DIR) + "/test-logs";
            std::filesystem::create_directories(logs);
            (new CEGUI::DefaultLogger())
                ->setLogFilename(logs + "/cegui-media-" + std::to_string(::getpid()) + ".log");
        }
    }

    void SetUp() override {
        // The GUI system is a singleton, so a system left over from an earlier test stops this one
        // before anything is created.
        ASSERT_EQ(CEGUI::System::getSingletonPtr(), nullptr) << "another GUI is running";
        renderer = &CEGUI::NullRenderer::create();
        // Files are then looked up through Ogre's resource groups, meaning the "General" folders
        // registered above.
        provider = &CEGUI::OgreRenderer::createOgreResourceProvider();
        // The Null renderer's textures give the engine's image codec no file
        // type, so pictures are decoded by the library's own codec here.
        CEGUI::System::create(*renderer, provider);
        // The display uses the same 1024 x 768 screen that the menu pictures are sized against.
        CEGUI::System::getSingleton().notifyDisplaySizeChanged(CEGUI::Sizef(1024, 768));
    }

    void TearDown() override {
        // When SetUp stopped before creating the renderer, renderer is still null and there is
        // nothing to dismantle.
        if (!renderer) return;
        // The system is destroyed first, before the provider and renderer it was created with.
        CEGUI::System::destroy();
        CEGUI::OgreRenderer::destroyOgreResourceProvider(*provider);
        CEGUI::NullRenderer::destroy(*renderer);
    }

    // A failed ASSERT here returns only from this helper. The remaining fonts are then not loaded,
    // and the calling test carries on.
    static void loadGameFonts() {
        for (const auto& font : kGameFonts) {
            SCOPED_TRACE(font[0]);
            CEGUI::Font* created = nullptr;
            ASSERT_NO_THROW(created = &CEGUI::FontManager::getSingleton().createFromFile(font[0]));
            EXPECT_EQ(created->getName(), font[1]);
        }
    }

    CEGUI::NullRenderer* renderer = nullptr;
    CEGUI::OgreResourceProvider* provider = nullptr;
};

// Creating and at once destroying each window type shows that the scheme registered it. The mouse
// arrow must have a non-zero size and be accepted as the cursor's default image.
TEST_F(GuiSkin, SchemeGivesTheWindowsAndCursorTheScreensUse) {
    ASSERT_NO_THROW(CEGUI::SchemeManager::getSingleton().createFromFile("TaharezLookSkin.scheme"));
    auto& windows = CEGUI::WindowManager::getSingleton();
    for (const char* type :
         {"DefaultGUISheet", "DefaultWindow", "TaharezLook/Button", "TaharezLook/ImageButton",
          "TaharezLook/StaticImage", "TaharezLook/StaticText", "TaharezLook/Listbox",
          "TaharezLook/Editbox", "TaharezLook/MultiLineEditbox", "TaharezLook/FrameWindow"}) {
        SCOPED_TRACE(type);
        CEGUI::Window* window = nullptr;
        ASSERT_NO_THROW(window = windows.createWindow(type));
        windows.destroyWindow(window);
    }
    auto& images = CEGUI::ImageManager::getSingleton();
    ASSERT_TRUE(images.isDefined("TaharezLook/MouseArrow"));
    EXPECT_GT(images.get("TaharezLook/MouseArrow").getRenderedSize().d_width, 0.0f);
    EXPECT_TRUE(images.isDefined("TaharezLook/ListboxSelectionBrush"));
    auto& cursor = CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor();
    EXPECT_NO_THROW(cursor.setDefaultImage("TaharezLook/MouseArrow"));
}

// BlueHighway-12 is not among the game fonts, so only the scheme loaded after them can define it.
TEST_F(GuiSkin, FontsLoadInTheGamesOrderAndTheSchemeAfterThem) {
    loadGameFonts();
    ASSERT_NO_THROW(CEGUI::SchemeManager::getSingleton().createFromFile("TaharezLookSkin.scheme"));
    auto& fonts = CEGUI::FontManager::getSingleton();
    for (const char* name :
         {"Corinthian-10", "Corinthian-12", "Arial-10", "Arial-12", "BlueHighway-12"})
        EXPECT_TRUE(fonts.isDefined(name)) << name;
    auto& context = CEGUI::System::getSingleton().getDefaultGUIContext();
    // The default font is set by name and read back.
    context.setDefaultFont("Corinthian-12");
    EXPECT_EQ(context.getDefaultFont()->getName(), "Corinthian-12");
}

// Without loadGameFonts, all five fonts must still be defined once the scheme alone has loaded.
TEST_F(GuiSkin, SchemeAloneBringsEveryFontAlong) {
    ASSERT_NO_THROW(CEGUI::SchemeManager::getSingleton().createFromFile("TaharezLookSkin.scheme"));
    for (const char* name :
         {"Corinthian-10", "Corinthian-12", "Arial-10", "Arial-12", "BlueHighway-12"})
        EXPECT_TRUE(CEGUI::FontManager::getSingleton().isDefined(name)) << name;
}

// Codepoints 33 to 126 are the printable ASCII characters other than space. The 12-point version
// of each face must have a larger line spacing than its 10-point one.
TEST_F(GuiSkin, EveryFontWritesAllOfPlainTextAndTwelveIsLargerThanTen) {
    loadGameFonts();
    // This call is not wrapped in an assertion, so a throw here fails the test as an unexpected
    // exception.
    CEGUI::SchemeManager::getSingleton().createFromFile("TaharezLookSkin.scheme");
    auto& fonts = CEGUI::FontManager::getSingleton();
    for (const char* name :
         {"Corinthian-10", "Corinthian-12", "Arial-10", "Arial-12", "BlueHighway-12"}) {
        SCOPED_TRACE(name);
        CEGUI::Font& font = fonts.get(name);
        // Player names, times and high scores are plain ASCII.
        for (CEGUI::utf32 c = 33; c < 127; ++c)
            EXPECT_TRUE(font.isCodepointAvailable(c)) << "no glyph for '" << char(c) << "'";
        EXPECT_GT(font.getTextExtent("Please enter a player name:"), 100.0f);
        EXPECT_GT(font.getLineSpacing(), 10.0f);
    }
    EXPECT_GT(fonts.get("Corinthian-12").getLineSpacing(),
              fonts.get("Corinthian-10").getLineSpacing());
    EXPECT_GT(fonts.get("Arial-12").getLineSpacing(), fonts.get("Arial-10").getLineSpacing());
}

TEST_F(GuiSkin, MenuPicturesBecomeImagesThroughTheGui) {
    auto& images = CEGUI::ImageManager::getSingleton();
    ASSERT_NO_THROW(images.addFromImageFile("MainMenu/NewGameButton_Normal", "btn_new_norm.png"));
    const CEGUI::Sizef size = images.get("MainMenu/NewGameButton_Normal").getRenderedSize();
    // 512 x 76 is at least the 256 x 38.4 pixels of its window (0.25 x 1024 by 0.05 x 768), and
    // the two aspect ratios differ by about 1 %.
    EXPECT_FLOAT_EQ(size.d_width, 512.0f);
    EXPECT_FLOAT_EQ(size.d_height, 76.0f);
    images.destroy("MainMenu/NewGameButton_Normal");
    // A missing picture is an error the screens hear of, not an empty image.
    EXPECT_ANY_THROW(images.addFromImageFile("Missing", "no_such_picture.png"));
    // A failed load leaves nothing defined under the requested name.
    EXPECT_FALSE(images.isDefined("Missing"));
}

}  // namespace
