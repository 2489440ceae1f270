/*
 * Drives the main menu through ScreenTest's state delegator over the headless GUI, then checks
 * what it leaves in the shared GUI context, on the state stack and in CEGUI's image and texture
 * registries. Each test begins with a MainMenu as the only state after one frame. It then clicks,
 * presses keys or posts a message and inspects the result. A click that opens a screen pushes it
 * at once, but the new sheet becomes the root only after a frame. A closed screen leaves the stack
 * within one frame, and the menu is shown again in the next, so tests put frames between an input
 * and the checks that need them.
 */
#include <CEGUI/CEGUI.h>

#include "ScreenTest.h"
#include "screens/MainMenu.h"
#include "screens/MainMenuMessage.h"
#include "screens/NewGame.h"

namespace bwtest {
namespace {

// Fixture whose every test starts from a freshly made main menu, with helpers for the menu's
// visible state and for window areas as fractions of their parent.
class MainMenuTest : public ScreenTest {
protected:
    // The frame makes the menu set up its sheet, font and cursor; a fatal failure here keeps the
    // test body from running.
    void SetUp() override {
        ScreenTest::SetUp();
        start([](StateContext& context) { return new MainMenu(context); });
        ASSERT_TRUE(frame());
    }

    // Everything the menu puts on the shared GUI context; called again after another screen ends
    // to check that the menu put it all back. Its ASSERTs return only from this helper, not from
    // the calling test.
    void expectMenuShown() {
        ASSERT_NE(nullptr, root());
        EXPECT_EQ("MainMenu/Sheet", root()->getName());
        EXPECT_TRUE(root()->isVisible());
        ASSERT_NE(nullptr, gui->context().getDefaultFont());
        EXPECT_EQ("Corinthian-12", gui->context().getDefaultFont()->getName());
        const CEGUI::MouseCursor& cursor = gui->context().getMouseCursor();
        ASSERT_NE(nullptr, cursor.getDefaultImage());
        EXPECT_EQ("TaharezLook/MouseArrow", cursor.getDefaultImage()->getName());
        EXPECT_TRUE(cursor.isVisible());
    }

    // Keeps only the scale parts of the area and drops pixel offsets, so 0.45 means 45% of the
    // parent's width, and the width is the right scale minus the left one.
    static CEGUI::Rectf relativeArea(CEGUI::Window* window) {
        const CEGUI::URect& area = window->getArea();
        return CEGUI::Rectf(area.d_min.d_x.d_scale, area.d_min.d_y.d_scale, area.d_max.d_x.d_scale,
                            area.d_max.d_y.d_scale);
    }
};

TEST_F(MainMenuTest, FirstFrameShowsTheMenuWithArrowCursorAndCorinthianFont) {
    expectMenuShown();
    EXPECT_EQ(1u, stack().size());
    ASSERT_NE(nullptr, top<MainMenu>());
}

TEST_F(MainMenuTest, HasTheSixImageButtonsWithTheirPicturesWhereTheMenuPutsThem) {
    // window is the window's name and images the prefix of its three state images; width, x and y
    // are fractions of the parent.
    struct Expected {
        const char* window;
        const char* images;
        float width, x, y;
    };
    // Every button is 0.05 high and the tops step by 0.08: New Game spans 0.51 to 0.56 and
    // Continue starts at 0.59, leaving 0.03 between them. All share the left edge 0.45. The
    // Continue window's images use a different prefix from its window name.
    const Expected buttons[] = {
        {"MainMenu/NewGameButton", "MainMenu/NewGameButton", 0.25f, 0.45f, 0.51f},
        {"MainMenu/ContinueButton", "MainMenu/ContinueGameButton", 0.25f, 0.45f, 0.59f},
        {"MainMenu/LoadGameButton", "MainMenu/LoadGameButton", 0.25f, 0.45f, 0.67f},
        {"MainMenu/LevelEditorButton", "MainMenu/LevelEditorButton", 0.25f, 0.45f, 0.75f},
        {"MainMenu/CreditsButton", "MainMenu/CreditsButton", 0.17f, 0.45f, 0.83f},
        {"MainMenu/QuitButton", "MainMenu/QuitButton", 0.13f, 0.45f, 0.91f},
    };
    for (const Expected& expected : buttons) {
        SCOPED_TRACE(expected.window);
        CEGUI::Window* button = find(expected.window);
        ASSERT_NE(nullptr, button);
        EXPECT_EQ("TaharezLook/ImageButton", button->getType());
        // Each state image is the prefix plus a suffix, e.g. MainMenu/QuitButton_Pushed.
        const std::string images = expected.images;
        EXPECT_EQ(images + "_Normal", button->getProperty("NormalImage"));
        EXPECT_EQ(images + "_Hover", button->getProperty("HoverImage"));
        EXPECT_EQ(images + "_Pushed", button->getProperty("PushedImage"));
        const CEGUI::Rectf area = relativeArea(button);
        EXPECT_FLOAT_EQ(expected.x, area.left());
        EXPECT_FLOAT_EQ(expected.y, area.top());
        EXPECT_FLOAT_EQ(expected.width, area.getWidth());
        EXPECT_FLOAT_EQ(0.05f, area.getHeight());
        // The buttons are not kept on top, so they stay clickable only while the background is
        // never raised over them, which the background click test checks.
        EXPECT_FALSE(button->isAlwaysOnTop());
    }
    CEGUI::Window* background = find("MainMenu/MainBackground");
    ASSERT_NE(nullptr, background);
    EXPECT_EQ("MainMenu/MainBackground", background->getProperty("Image"));
    EXPECT_EQ("false", background->getProperty("FrameEnabled"));
    EXPECT_FLOAT_EQ(1.0f, relativeArea(background).getWidth());
    CEGUI::Window* title = find("MainMenu/Title");
    ASSERT_NE(nullptr, title);
    EXPECT_EQ("MainMenu/Title", title->getProperty("Image"));
    EXPECT_FLOAT_EQ(0.43f, relativeArea(title).left());
    EXPECT_FLOAT_EQ(0.35f, relativeArea(title).top());
    // Every picture is a real image, loaded from its file.
    EXPECT_TRUE(CEGUI::ImageManager::getSingleton().isDefined("MainMenu/QuitButton_Pushed"));
    // A non-zero rendered width shows that the image has real pixel dimensions, not an empty
    // definition.
    EXPECT_GT(CEGUI::ImageManager::getSingleton().get("MainMenu/Title").getRenderedSize().d_width,
              0.0f);
}

TEST_F(MainMenuTest, NewGameButtonHidesTheMenuAndOpensTheNewGameScreenAboveIt) {
    clickOn("MainMenu/NewGameButton");
    ASSERT_EQ(2u, stack().size());
    EXPECT_NE(nullptr, top<NewGame>());
    // Pushing the new screen leaves the context with no default cursor image; the menu sets it
    // again once it is back on top.
    EXPECT_EQ(nullptr, gui->context().getMouseCursor().getDefaultImage());
    // The new screen's sheet becomes the root only after a frame, not at the click.
    ASSERT_TRUE(frame());
    EXPECT_EQ("NewGame/Sheet", root()->getName());
    // The menu keeps running below.
    ASSERT_NE(nullptr, dynamic_cast<MainMenu*>(stack().front()));
    // The menu's sheet is hidden, not destroyed, while the menu waits below.
    EXPECT_FALSE(dynamic_cast<MainMenu*>(stack().front())->getSheet()->isVisible());
}

TEST_F(MainMenuTest, RestoresSheetFontAndCursorWhenTheScreenAboveEnds) {
    clickOn("MainMenu/NewGameButton");
    ASSERT_TRUE(frame());
    // Something above changed the GUI's state.
    gui->context().setDefaultFont("Arial-12");
    gui->context().getMouseCursor().hide();
    // The key goes between frameStarted and frameEnded, as the input library delivers it; the
    // screen leaves the stack at frameEnded.
    frameStarted();
    pressKey(OIS::KC_ESCAPE, 27);  // ends the new-game screen
    frameEnded();
    ASSERT_EQ(1u, stack().size());
    // The sheet, font and cursor are checked only after the menu has had a frame on top again.
    ASSERT_TRUE(frame());
    expectMenuShown();
}

TEST_F(MainMenuTest, NewGameCanBeOpenedCancelledAndOpenedAgain) {
    // Three rounds show that each opening builds a fresh new-game screen: the text changed in the
    // previous round is not seen again.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        clickOn("MainMenu/NewGameButton");
        ASSERT_TRUE(frame());
        CEGUI::Window* textBox = find("NewGame/TextBox");
        ASSERT_NE(nullptr, textBox);
        EXPECT_EQ("Player", textBox->getText());
        textBox->setText("Changed");
        clickOn("NewGame/CancelButton");
        // Cancel removes the screen within this frame; the second frame lets the menu show itself
        // again.
        ASSERT_TRUE(frame());
        ASSERT_EQ(1u, stack().size());
        ASSERT_TRUE(frame());
        expectMenuShown();
        // The closed screen's pictures are gone; the menu's own stay.
        EXPECT_FALSE(CEGUI::ImageManager::getSingleton().isDefined("NewGame/CancelButton"));
        EXPECT_TRUE(CEGUI::ImageManager::getSingleton().isDefined("MainMenu/Title"));
    }
}

// The GUI library keeps a copy of the pixels of every texture it loads from
// a file, destroyed or not: a picture file must be loaded once for the whole
// game, however often its screens open, or every menu screen opened costs a
// few MB for good.
// The texture a picture file was loaded into, or null.
const CEGUI::Texture* loadedPicture(const std::string& fileName) {
    // Looks the texture up under the name GuiScreen::pictureTextureName gives the file, so equal
    // pointers across openings show the file was not loaded again.
    CEGUI::Renderer& renderer = *CEGUI::System::getSingleton().getRenderer();
    const CEGUI::String name = GuiScreen::pictureTextureName(fileName);
    return renderer.isTextureDefined(name) ? &renderer.getTexture(name) : nullptr;
}

TEST_F(MainMenuTest, APictureFileIsLoadedOnceHoweverOftenItsScreensOpen) {
    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    // The menu loaded its background during the first frame run by SetUp.
    const CEGUI::Texture* background = loadedPicture("main_menu_background.png");
    ASSERT_NE(nullptr, background);
    const CEGUI::Texture* cancel = nullptr;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        clickOn("MainMenu/NewGameButton");
        ASSERT_TRUE(frame());
        // The new-game screen shows the menu's background picture from the
        // texture the menu loaded, and its own pictures from the texture of
        // its first opening.
        ASSERT_TRUE(images.isDefined("NewGame/MainBackground"));
        EXPECT_EQ(background, loadedPicture("main_menu_background.png"));
        // The first opening loads cancel.png; later rounds must find that very texture.
        if (round == 0) cancel = loadedPicture("cancel.png");
        ASSERT_NE(nullptr, cancel);
        EXPECT_EQ(cancel, loadedPicture("cancel.png"));
        // The image spans the texture's whole original size, so the picture's size comes from its
        // file.
        EXPECT_EQ(cancel->getOriginalDataSize(),
                  images.get("NewGame/CancelButton").getRenderedSize());
        clickOn("NewGame/CancelButton");
        ASSERT_TRUE(frame());
        ASSERT_TRUE(frame());
        ASSERT_EQ(1u, stack().size());
        // The screen's images go with it; the textures stay.
        EXPECT_FALSE(images.isDefined("NewGame/CancelButton"));
        EXPECT_EQ(cancel, loadedPicture("cancel.png"));
    }
}

TEST_F(MainMenuTest, AClickOnTheBackgroundLeavesTheButtonsInFrontOfIt) {
    // Between the title and the buttons: only the background picture is there.
    clickOn("MainMenu/MainBackground");
    // If this click had raised the background over the buttons, the next click at New Game's
    // centre would land on the background and push nothing.
    ASSERT_TRUE(frame());
    ASSERT_EQ(1u, stack().size());
    clickOn("MainMenu/NewGameButton");
    ASSERT_EQ(2u, stack().size()) << "the background came in front of the buttons";
    EXPECT_NE(nullptr, top<NewGame>());
}

// Escape on the menu ends it: frameEnded reports false with an empty stack, and the next
// frameStarted is false too.
TEST_F(MainMenuTest, QuitKeyEndsTheMenuAndWithItTheGame) {
    frameStarted();
    pressKey(OIS::KC_ESCAPE, 27);
    EXPECT_FALSE(frameEnded());
    EXPECT_TRUE(stack().empty());
    EXPECT_FALSE(frameStarted());
}

TEST_F(MainMenuTest, OtherKeysDoNotEndTheMenu) {
    frameStarted();
    pressKey(OIS::KC_Q, 'q');
    pressKey(OIS::KC_RETURN, 13);
    // Q and Return reach the menu, but neither ends it, so frameEnded is true and the menu stays.
    EXPECT_TRUE(frameEnded());
    EXPECT_EQ(1u, stack().size());
}

TEST_F(MainMenuTest, QuitButtonEndsTheMenuWithoutHidingIt) {
    frameStarted();
    clickOn("MainMenu/QuitButton");
    // Right after the click the menu is still on the stack and its sheet is still visible; the
    // menu is removed at frameEnded.
    EXPECT_TRUE(top<MainMenu>()->getSheet()->isVisible());
    EXPECT_FALSE(frameEnded());
    EXPECT_TRUE(stack().empty());
}

TEST_F(MainMenuTest, ShowsAMessageLeftForItUntilThePlayerClosesIt) {
    // The message is posted before the menu's next frame, and it is in that frame that the menu
    // takes it and shows it.
    postMainMenuMessage("The level \"Broken.level\" could not be read.");
    ASSERT_TRUE(frame());
    MainMenu* menu = top<MainMenu>();
    ASSERT_TRUE(menu->isMessageShown());
    CEGUI::Window* text = find("MainMenu/MessageText");
    ASSERT_NE(nullptr, text);
    EXPECT_EQ("The level \"Broken.level\" could not be read.", text->getText());
    EXPECT_TRUE(text->isEffectiveVisible());
    // Taken once: the next frame does not show it again after it is closed.
    clickOn("MainMenu/MessageOkButton");
    // Closing takes effect at the click, before any frame.
    EXPECT_FALSE(menu->isMessageShown());
    ASSERT_TRUE(frame());
    EXPECT_FALSE(menu->isMessageShown());
    // The menu still works.
    clickOn("MainMenu/NewGameButton");
    EXPECT_EQ(2u, stack().size());
}

TEST_F(MainMenuTest, DestroyingTheMenuRemovesItsWindowsAndPictures) {
    frameStarted();
    clickOn("MainMenu/QuitButton");
    // Quitting destroys the menu at frameEnded, which must take its sheet off the root and
    // undefine the images it made.
    frameEnded();
    EXPECT_EQ(nullptr, root());
    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    EXPECT_FALSE(images.isDefined("MainMenu/MainBackground"));
    EXPECT_FALSE(images.isDefined("MainMenu/ContinueGameButton_Hover"));
    EXPECT_FALSE(images.isDefined("MainMenu/Title"));
    // And a new menu can be made again in the same run.
    start([](StateContext& context) { return new MainMenu(context); });
    ASSERT_TRUE(frame());
    expectMenuShown();
}

}  // namespace
}  // namespace bwtest
