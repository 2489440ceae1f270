#include "ScreenTest.h"

#include <cmath>

#include "screens/MainMenuMessage.h"

namespace bwtest {

int FakeInGame::alive = 0;

void ScreenTest::SetUp() {
    gui = &NullGui::instance();
    takeMainMenuMessages();
    gui->context().injectMousePosition(0, 0);
}

void ScreenTest::TearDown() {
    if (!delegator) return;
    // States left on the stack belong to nobody now; the bottom one (the
    // main menu) set the GUI up, so it goes last.
    std::vector<OgreListener*> left = stack();
    delegator.reset();
    for (auto it = left.rbegin(); it != left.rend(); ++it) delete *it;
    EXPECT_EQ(nullptr, root()) << "a deleted screen left its sheet on the GUI";
}

void ScreenTest::start(const StateDelegatorListener::FirstStateFactory& firstState) {
    delegator = std::make_unique<StateDelegatorListener>(nullptr, nullptr, nullptr, nullptr,
                                                         nullptr, &gui->system(), nullptr,
                                                         GameOptions(), firstState);
}

namespace {
Ogre::FrameEvent frameEvent(float seconds) {
    Ogre::FrameEvent evt;
    evt.timeSinceLastEvent = seconds;
    evt.timeSinceLastFrame = seconds;
    return evt;
}
}  // namespace

bool ScreenTest::frameStarted(float seconds) {
    return delegator->frameStarted(frameEvent(seconds));
}
bool ScreenTest::frameEnded(float seconds) {
    return delegator->frameEnded(frameEvent(seconds));
}

bool ScreenTest::frame(float seconds) {
    const bool started = frameStarted(seconds);
    const bool ended = frameEnded(seconds);
    return started && ended;
}

void ScreenTest::pressKey(OIS::KeyCode key, unsigned int text) {
    delegator->keyPressed(OIS::KeyEvent(nullptr, key, text));
    delegator->keyReleased(OIS::KeyEvent(nullptr, key, text));
}

void ScreenTest::typeText(const std::string& text) {
    for (char c : text) {
        // The key code does not matter to an edit box, the character does.
        pressKey(OIS::KC_UNASSIGNED, static_cast<unsigned char>(c));
    }
}

void ScreenTest::clickOn(CEGUI::Window* window) {
    ASSERT_NE(nullptr, window);
    const CEGUI::Vector2f target = NullGui::centreOf(window);
    const CEGUI::Vector2f from = gui->context().getMouseCursor().getPosition();
    OIS::MouseState state;
    state.width = static_cast<int>(NullGui::ScreenWidth);
    state.height = static_cast<int>(NullGui::ScreenHeight);
    state.X.rel = static_cast<int>(std::lround(target.d_x - from.d_x));
    state.Y.rel = static_cast<int>(std::lround(target.d_y - from.d_y));
    delegator->mouseMoved(OIS::MouseEvent(nullptr, state));
    state.X.rel = 0;
    state.Y.rel = 0;
    // Always a single click: the GUI would take a click on the spot of the
    // last one, moments before (in this or the previous test), for the
    // second of a double-click, and the button would not see it.
    CEGUI::GUIContext& context = gui->context();
    const float multiClickTimeout = context.getMouseButtonMultiClickTimeout();
    // (The shortest time there is: no time at all would mean no limit.)
    context.setMouseButtonMultiClickTimeout(1e-6f);
    state.buttons = 1;
    delegator->mousePressed(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
    state.buttons = 0;
    delegator->mouseReleased(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
    context.setMouseButtonMultiClickTimeout(multiClickTimeout);
}

void ScreenTest::clickOn(const std::string& windowName) {
    CEGUI::Window* window = find(windowName);
    ASSERT_NE(nullptr, window) << windowName << " is not on the screen";
    clickOn(window);
}

}  // namespace bwtest
