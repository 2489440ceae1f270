/*
 * Implements the editor test fixture and the helpers that drive the game without devices. SetUp
 * builds an empty data folder, a headless scene manager, a camera and a delegator whose first
 * state is a BottomState; it keeps the delegator's context so that openEditor can push a
 * LevelEditor onto the shared stack and run one frame. Input helpers call the delegator's key and
 * mouse callbacks directly with synthetic events, and screenOf projects world points to pixels so
 * that clicks and drags land on elements. TearDown releases the delegator first and then deletes
 * the remaining states from the top down.
 */
#include "EditorTestSupport.h"

#include <CEGUI/CEGUI.h>
#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/LevelEditor.h"
#include "model/IRepresentation.h"
#include "model/LevelElement.h"
#include "platform/UserDataFolder.h"
#include "support/HeadlessOgre.h"
#include "support/NullGui.h"

namespace bwtest {

int BottomState::alive = 0;

void EditorTest::SetUp() {
    // Each test starts from an empty data folder.
    std::filesystem::remove_all(getUserDataFolder());
    createUserDataFolders();
    sceneManager = HeadlessOgre::instance().createSceneManager();
    Ogre::Camera* camera = sceneManager->createCamera("Default Camera");
    camera->setAspectRatio(NullGui::ScreenWidth / NullGui::ScreenHeight);
    NullGui& gui = NullGui::instance();
    gui.loadGameSkin();
    // The cursor starts at 0,0, so moveTo's relative moves reach the requested absolute pixels.
    gui.context().injectMousePosition(0, 0);
    delegator = std::make_unique<StateDelegatorListener>(
        nullptr, nullptr, nullptr, camera, sceneManager, &gui.system(), nullptr, GameOptions(),
        [this](StateContext& delegatorContext) -> OgreListener* {
            // The context is copied into the fixture so that later helpers can push states onto
            // the delegator's stack.
            context = delegatorContext;
            return new BottomState();
        });
}

void EditorTest::TearDown() {
    // The stack is copied before the delegator is destroyed, and states are deleted from the top
    // down.
    std::vector<OgreListener*> left = stack();
    delegator.reset();
    for (auto it = left.rbegin(); it != left.rend(); ++it) delete *it;
    HeadlessOgre::instance().destroySceneManager(sceneManager);
}

LevelEditor& EditorTest::openEditor(const std::string& levelName) {
    // An empty name opens the editor with no level file.
    auto* editor = new LevelEditor(context, levelName.empty() ? "" : levelPath(levelName));
    context.stateStack->push_back(editor);
    frame();
    return *editor;
}

LevelEditor* EditorTest::editor() const {
    return top<LevelEditor>();
}

ElementPtr EditorTest::makeBlock(const std::string& name, const Ogre::Vector3& position,
                                 const std::string& mesh, float scale) {
    ElementPtr element(new LevelElement());
    IRepresentation& look = *element->getRepresentation();
    look.setName(name);
    look.setModelName(mesh);
    look.setPosition(position);
    look.setScale(Ogre::Vector3(scale, scale, scale));
    return element;
}

std::string EditorTest::levelPath(const std::string& levelName) {
    return getLevelsFolder() + levelName;
}

void EditorTest::saveLevel(const Level& level) {
    level.save(levelPath(level.getFilename()));
}

void EditorTest::frame(float dt) {
    Ogre::FrameEvent evt;
    evt.timeSinceLastEvent = dt;
    evt.timeSinceLastFrame = dt;
    delegator->frameStarted(evt);
    delegator->frameEnded(evt);
}

void EditorTest::run(float seconds, float dt) {
    // The number of frames is rounded; for example, 60 seconds at 0.5 gives 120 frames.
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) frame(dt);
}

void EditorTest::press(OIS::KeyCode key) {
    delegator->keyPressed(OIS::KeyEvent(nullptr, key, 0));
}

void EditorTest::release(OIS::KeyCode key) {
    delegator->keyReleased(OIS::KeyEvent(nullptr, key, 0));
}

void EditorTest::tap(OIS::KeyCode key) {
    press(key);
    release(key);
}

void EditorTest::ctrlTap(OIS::KeyCode key, bool shift) {
    press(OIS::KC_LCONTROL);
    // Shift is pressed inside Control and released before it.
    if (shift) press(OIS::KC_LSHIFT);
    tap(key);
    if (shift) release(OIS::KC_LSHIFT);
    release(OIS::KC_LCONTROL);
}

OIS::MouseState EditorTest::mouseState() const {
    OIS::MouseState state;
    state.width = static_cast<int>(NullGui::ScreenWidth);
    state.height = static_cast<int>(NullGui::ScreenHeight);
    return state;
}

// The target is turned into a relative move from the GUI cursor; for example, a cursor at 100,50
// and a target of 700,300 give rel 600,250.
void EditorTest::moveTo(float x, float y) {
    const CEGUI::Vector2f from = NullGui::instance().context().getMouseCursor().getPosition();
    OIS::MouseState state = mouseState();
    state.X.rel = static_cast<int>(std::lround(x - from.d_x));
    state.Y.rel = static_cast<int>(std::lround(y - from.d_y));
    delegator->mouseMoved(OIS::MouseEvent(nullptr, state));
}

void EditorTest::mouseDown(OIS::MouseButtonID button) {
    delegator->mousePressed(OIS::MouseEvent(nullptr, mouseState()), button);
}

void EditorTest::mouseUp(OIS::MouseButtonID button) {
    delegator->mouseReleased(OIS::MouseEvent(nullptr, mouseState()), button);
}

void EditorTest::clickAt(float x, float y, OIS::MouseButtonID button) {
    moveTo(x, y);
    mouseDown(button);
    mouseUp(button);
}

void EditorTest::dragFromTo(float x0, float y0, float x1, float y1) {
    moveTo(x0, y0);
    mouseDown(OIS::MB_Left);
    // In a few steps, as a hand would.
    for (int i = 1; i <= 4; ++i) moveTo(x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4);
    mouseUp(OIS::MB_Left);
}

void EditorTest::clickWindow(const std::string& name) {
    CEGUI::Window* window = NullGui::instance().find(name);
    // A failed ASSERT returns from this helper, so no click is made.
    ASSERT_NE(nullptr, window) << name << " is not on the screen";
    const CEGUI::Vector2f centre = NullGui::centreOf(window);
    clickAt(centre.d_x, centre.d_y);
}

Ogre::Vector2 EditorTest::screenOf(const Ogre::Vector3& point) const {
    Ogre::Camera* camera = context.camera;
    // The scene graph is updated first so that the view matrix reflects node moves made since the
    // last render.
    sceneManager->getRootSceneNode()->_update(true, false);
    const Ogre::Vector3 projected =
        camera->getProjectionMatrix() * (camera->getViewMatrix() * point);
    // Projected coordinates from -1 to 1 are mapped to pixels, with y flipped; for example, x=0
    // maps to half the screen width and y=1 maps to the top row.
    return Ogre::Vector2((projected.x * 0.5f + 0.5f) * NullGui::ScreenWidth,
                         (0.5f - projected.y * 0.5f) * NullGui::ScreenHeight);
}

Ogre::Vector2 EditorTest::screenOf(const LevelElement& element) const {
    return screenOf(element.getRepresentation()->getPosition());
}

}  // namespace bwtest
