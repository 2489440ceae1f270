// Runs the level editor the way the game does, with no display: the
// headless engine and a real scene, the GUI on its Null renderer, a camera
// with the game window's shape, and the state delegator with a stand-in
// menu at the bottom of its stack. Frames are 1/60 s; keys and the mouse go
// through the delegator as the input library hands them over.
#pragma once

#include <OIS.h>
#include <OgreVector.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/StateContext.h"
#include "app/StateDelegatorListener.h"
#include "model/Level.h"
#include "model/Pointers.h"
#include "support/TestFiles.h"

class LevelEditor;
class LevelElement;
namespace Ogre {
class SceneManager;
}

namespace bwtest {

// The bottom of the stack: the main menu's place.
class BottomState : public OgreListener {
public:
    BottomState() { ++alive; }
    ~BottomState() override { --alive; }
    static int alive;
};

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the editor on a new level ("") or the level file of that name in
    // the levels folder, on top of the stack.
    LevelEditor& openEditor(const std::string& levelName = "");
    // The editor on top of the stack (null if the top is another state).
    LevelEditor* editor() const;

    // A plain element with a mesh; saved levels of them.
    static ElementPtr makeBlock(const std::string& name, const Ogre::Vector3& position,
                                const std::string& mesh = "cube.mesh", float scale = 0.3f);
    static void saveLevel(const Level& level);
    static std::string levelPath(const std::string& levelName);

    void frame(float dt = 1.0f / 60);
    void run(float seconds, float dt = 1.0f / 60);
    void press(OIS::KeyCode key);
    void release(OIS::KeyCode key);
    void tap(OIS::KeyCode key);
    // Ctrl held while the key is tapped.
    void ctrlTap(OIS::KeyCode key, bool shift = false);
    // The cursor to that pixel; buttons down and up there.
    void moveTo(float x, float y);
    void mouseDown(OIS::MouseButtonID button);
    void mouseUp(OIS::MouseButtonID button);
    void clickAt(float x, float y, OIS::MouseButtonID button = OIS::MB_Left);
    void dragFromTo(float x0, float y0, float x1, float y1);
    void clickWindow(const std::string& name);
    // Where a point of the scene is on the screen, in pixels.
    Ogre::Vector2 screenOf(const Ogre::Vector3& point) const;
    Ogre::Vector2 screenOf(const LevelElement& element) const;

    const std::vector<OgreListener*>& stack() const { return delegator->getStateStack(); }
    template <class State>
    State* top() const {
        return stack().empty() ? nullptr : dynamic_cast<State*>(stack().back());
    }

    StateContext context;
    std::unique_ptr<StateDelegatorListener> delegator;
    Ogre::SceneManager* sceneManager = nullptr;

private:
    OIS::MouseState mouseState() const;
};

}  // namespace bwtest
