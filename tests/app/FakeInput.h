// Input devices for tests: they deliver queued events to their listener
// inside capture(), the way OIS delivers buffered input.
#pragma once

#include <OIS.h>

#include <functional>
#include <vector>

namespace bwtest {

// Events queued by press and release reach the listener only during capture, in the order they
// were queued.
class FakeKeyboard : public OIS::Keyboard {
public:
    FakeKeyboard() : OIS::Keyboard("fake", true, 0, nullptr) {}

    void press(OIS::KeyCode key, unsigned int text = 0) { pending.push_back({true, key, text}); }
    void release(OIS::KeyCode key) { pending.push_back({false, key, 0}); }

    // Swapping the queue out before dispatch means events queued by a listener during delivery
    // arrive on the next capture. Events captured while there is no listener are consumed and
    // lost. captures lets tests count how often the device was polled.
    void capture() override {
        ++captures;
        std::vector<Pending> now;
        now.swap(pending);
        for (const Pending& p : now) {
            if (!mListener) continue;
            OIS::KeyEvent event(this, p.key, p.text);
            if (p.down) {
                mListener->keyPressed(event);
            } else {
                mListener->keyReleased(event);
            }
        }
    }
    void setBuffered(bool) override {}
    OIS::Interface* queryInterface(OIS::Interface::IType) override { return nullptr; }
    void _initialize() override {}
    // Key state is not tracked, so code that polls keys sees none held.
    bool isKeyDown(OIS::KeyCode) const override { return false; }
    // Every key code gets the same name.
    const std::string& getAsString(OIS::KeyCode) override { return name; }
    void copyKeyStates(char keys[256]) const override {
        for (int i = 0; i < 256; ++i) keys[i] = 0;
    }

    int captures = 0;

private:
    struct Pending {
        bool down;
        OIS::KeyCode key;
        unsigned int text;
    };
    std::vector<Pending> pending;
    std::string name = "key";
};

class FakeMouse : public OIS::Mouse {
public:
    FakeMouse() : OIS::Mouse("fake", true, 0, nullptr) {}

    // The button id is ignored for a move event.
    void move(int dx, int dy) { pending.push_back({Move, dx, dy, OIS::MB_Left}); }
    void press(OIS::MouseButtonID id) { pending.push_back({Press, 0, 0, id}); }
    void release(OIS::MouseButtonID id) { pending.push_back({Release, 0, 0, id}); }

    void capture() override {
        ++captures;
        std::vector<Pending> now;
        now.swap(pending);
        for (const Pending& p : now) {
            if (!mListener) continue;
            // Each event carries its own relative motion; press and release events carry zero
            // motion, and absolute positions are never changed.
            mState.X.rel = p.dx;
            mState.Y.rel = p.dy;
            OIS::MouseEvent event(this, mState);
            if (p.kind == Move) mListener->mouseMoved(event);
            if (p.kind == Press) mListener->mousePressed(event, p.id);
            if (p.kind == Release) mListener->mouseReleased(event, p.id);
        }
    }
    void setBuffered(bool) override {}
    OIS::Interface* queryInterface(OIS::Interface::IType) override { return nullptr; }
    void _initialize() override {}

    int captures = 0;

private:
    enum Kind { Move, Press, Release };
    struct Pending {
        Kind kind;
        int dx;
        int dy;
        OIS::MouseButtonID id;
    };
    std::vector<Pending> pending;
};

class FakeJoyStick : public OIS::JoyStick {
public:
    FakeJoyStick() : OIS::JoyStick("fake", true, 0, nullptr) {}

    // The joystick has no event queue; capture only counts calls.
    void capture() override { ++captures; }
    void setBuffered(bool) override {}
    OIS::Interface* queryInterface(OIS::Interface::IType) override { return nullptr; }
    void _initialize() override {}

    int captures = 0;
};

}  // namespace bwtest
