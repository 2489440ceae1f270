// The controller of a message sign: when the player touches its element, a
// window with the sign's message opens over the game (cursor shown) until the
// player closes it. After closing, the sign stays quiet for 10 seconds.
#pragma once

#include <boost/serialization/access.hpp>
#include <boost/serialization/export.hpp>
#include <string>

#include "model/LevelElement.h"
#include "model/LevelElementController.h"

namespace CEGUI {
class EventArgs;
class Window;
}  // namespace CEGUI

class PopupController : public LevelElementController {
public:
    typedef Notification<void(PopupController& popup)> PopupSignal;

    // A sign must stay closed for more than this many seconds before it
    // opens again.
    static constexpr float ReopenDelay = 10.0f;

    // Empty message, ready to open; opens when the element touches the player.
    explicit PopupController(LevelElement& element);
    // An open window goes with the controller (without the closed
    // notification): its close button would otherwise call a dead object.
    ~PopupController() override;

    LevelElementController* clone(LevelElement& newElement) const override;
    // The base step; then, while the window is open, the cursor is kept
    // shown, otherwise the time since closing counts up (seconds).
    void update(float frameTime) override;
    LevelElement& getElement() override { return *mElement; }
    const LevelElement& getElement() const override { return *mElement; }

    // "Message" (taken as it is) after the base properties; other names go
    // to the base.
    void setProperty(const std::string& name, const std::string& value) override;
    PropertyMap getProperties() const override;

    // Opens the window "InGame/<element name>" on the current GUI sheet,
    // unless one is open or the sign closed 10 seconds ago or less. Without
    // a GUI (or a sheet, or the skin) nothing opens and nothing is told.
    void show();
    // Closes the open window (its close button calls this) and tells the
    // closed listeners; true, the GUI event is handled. Nothing happens
    // when no window is open.
    bool close();

    const std::string& getMessage() const { return mMessage; }
    void setMessage(const std::string& message) { mMessage = message; }
    float getTimeSinceClosed() const { return mTimeSinceClosed; }
    bool isOpen() const { return mFrameWindow != nullptr; }
    CEGUI::Window* getFrameWindow() const { return mFrameWindow; }
    CEGUI::Window* getMessageBox() const { return mMessageBox; }

    boost::signals2::connection connectOpened(const PopupSignal::slot_type& slot);
    boost::signals2::connection connectClosed(const PopupSignal::slot_type& slot);

private:
    friend class boost::serialization::access;
    PopupController() = default;
    PopupController(const PopupController& other, LevelElement& newElement);
    void connect();
    bool onCloseClicked(const CEGUI::EventArgs& args);
    void destroyWindows();
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    LevelElement* mElement = nullptr;
    std::string mMessage;
    float mTimeSinceClosed = ReopenDelay + 1;
    CEGUI::Window* mFrameWindow = nullptr;
    CEGUI::Window* mMessageBox = nullptr;
    PopupSignal mOpened;
    PopupSignal mClosed;
};

BOOST_CLASS_EXPORT_KEY2(PopupController, "PopupController")
