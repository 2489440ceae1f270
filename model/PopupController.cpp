/*
 * Shows a sign's message in a GUI window when its element collides with the player, and tells
 * listeners when the window opens and closes. Every way of making the controller (the constructor,
 * clone and loading) calls connect, so a collision leads to show. The window's close button leads
 * through onCloseClicked to close, which destroys the windows, restarts the closed timer and then
 * signals. update counts that timer up only while no window is open, and show refuses to open
 * again until it passes ReopenDelay. The destructor destroys any open window without sending the
 * closed signal.
 */
#include "model/PopupController.h"

#include <CEGUI/CEGUI.h>
#include <OgreLogManager.h>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/bind/bind.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/void_cast.hpp>

#include "model/Serialization.h"

namespace {

// Null when no CEGUI system exists, so every GUI step below can be skipped without one.
CEGUI::GUIContext* guiContext() {
    CEGUI::System* gui = CEGUI::System::getSingletonPtr();
    return gui ? &gui->getDefaultGUIContext() : nullptr;
}

// Messages are dropped when no Ogre log manager exists.
void logLine(const std::string& text) {
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr()) log->logMessage(text);
}

// Purely relative: a value of 0.25 is a quarter of the parent's size, with no pixel offset.
CEGUI::UVector2 relative(float x, float y) {
    return CEGUI::UVector2(CEGUI::UDim(x, 0), CEGUI::UDim(y, 0));
}

CEGUI::USize relativeSize(float width, float height) {
    return CEGUI::USize(CEGUI::UDim(width, 0), CEGUI::UDim(height, 0));
}

}  // namespace

PopupController::PopupController(LevelElement& element) : mElement(&element) {
    connect();
}

// Message and timer are taken over, but the window pointers and the opened and closed signals
// start fresh, so the copy is closed and has no listeners.
PopupController::PopupController(const PopupController& other, LevelElement& newElement)
    : LevelElementController(other),
      mElement(&newElement),
      mMessage(other.mMessage),
      mTimeSinceClosed(other.mTimeSinceClosed) {
    connect();
}

PopupController::~PopupController() {
    destroyWindows();
}

// Each collision of the element with the player calls show on this controller.
void PopupController::connect() {
    using namespace boost::placeholders;
    mElement->connectCollidedWithPlayer(boost::bind(&PopupController::show, this));
}

LevelElementController* PopupController::clone(LevelElement& newElement) const {
    return new PopupController(*this, newElement);
}

// The timer starts at ReopenDelay + 1 (11 seconds), so the first touch opens the window. While the
// window is open it stays frozen.
void PopupController::update(float frameTime) {
    LevelElementController::update(frameTime);
    if (mFrameWindow) {
        if (CEGUI::GUIContext* gui = guiContext()) gui->getMouseCursor().show();
    } else {
        mTimeSinceClosed += frameTime;
    }
}

// The message is kept byte for byte, with no parsing.
void PopupController::setProperty(const std::string& name, const std::string& value) {
    if (name == "Message") {
        mMessage = value;
    } else {
        LevelElementController::setProperty(name, value);
    }
}

PropertyMap PopupController::getProperties() const {
    PropertyMap properties = LevelElementController::getProperties();
    properties["Message"] = mMessage;
    return properties;
}

void PopupController::show() {
    // The comparison is strict: a sign closed exactly 10 seconds ago stays shut, and one closed
    // 10.02 seconds ago opens.
    if (mFrameWindow || !(mTimeSinceClosed > ReopenDelay)) return;
    const std::string name = "InGame/" + mElement->getName();
    CEGUI::GUIContext* gui = guiContext();
    CEGUI::Window* sheet = gui ? gui->getRootWindow() : nullptr;
    if (!sheet) {
        logLine("PopupController::show has no GUI sheet to open '" + name + "' on");
        return;
    }
    CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
    CEGUI::Window* frame = nullptr;
    CEGUI::Window* box = nullptr;
    try {
        frame = windows.createWindow("TaharezLook/FrameWindow", name);
        frame->setSize(relativeSize(0.4f, 0.4f));
        frame->setPosition(relative(0.25f, 0.25f));
        box = windows.createWindow("TaharezLook/MultiLineEditbox", name + "/Message");
        box->setSize(relativeSize(0.8f, 0.7f));
        box->setPosition(relative(0.1f, 0.2f));
        // The message's bytes are handed to CEGUI as UTF-8.
        box->setProperty("Text", reinterpret_cast<const CEGUI::utf8*>(mMessage.c_str()));
        // This relies on the "TaharezLook/MultiLineEditbox" type creating a MultiLineEditbox.
        auto* editbox = static_cast<CEGUI::MultiLineEditbox*>(box);
        editbox->setWordWrapping(true);
        editbox->setReadOnly(true);
        frame->addChild(box);
        frame->subscribeEvent(CEGUI::FrameWindow::EventCloseClicked,
                              CEGUI::Event::Subscriber(&PopupController::onCloseClicked, this));
        // Last, so that a failure above leaves the sheet as it was.
        sheet->addChild(frame);
    } catch (const CEGUI::Exception& e) {
        // A missing skin or a window of that name already on the sheet:
        // the sign stays closed, and the game is not paused for nothing.
        if (box) windows.destroyWindow(box);
        if (frame) windows.destroyWindow(frame);
        // The members stay null and the timer is unchanged, so the next collision tries again.
        logLine("PopupController::show could not open '" + name + "': " + e.getMessage().c_str());
        return;
    }
    // The members are set only once every step has succeeded.
    mFrameWindow = frame;
    mMessageBox = box;
    gui->getMouseCursor().show();
    // Listeners run after the window is on the sheet, so isOpen is already true for them.
    mOpened(*this);
}

bool PopupController::onCloseClicked(const CEGUI::EventArgs&) {
    return close();
}

bool PopupController::close() {
    // This returns true even with nothing open, so the GUI event still counts as handled.
    if (!mFrameWindow) return true;
    if (CEGUI::GUIContext* gui = guiContext()) gui->getMouseCursor().hide();
    destroyWindows();
    // The timer is reset before the signal, so closed listeners see isOpen false and
    // getTimeSinceClosed 0.
    mTimeSinceClosed = 0;
    mClosed(*this);
    return true;
}

void PopupController::destroyWindows() {
    // The windows may already be gone with the sheet that held them.
    if (CEGUI::WindowManager* windows = CEGUI::WindowManager::getSingletonPtr()) {
        if (mMessageBox && windows->isAlive(mMessageBox)) windows->destroyWindow(mMessageBox);
        if (mFrameWindow && windows->isAlive(mFrameWindow)) windows->destroyWindow(mFrameWindow);
    }
    // The pointers are cleared even when no window manager exists, so isOpen becomes false either
    // way.
    mMessageBox = nullptr;
    mFrameWindow = nullptr;
}

boost::signals2::connection PopupController::connectOpened(const PopupSignal::slot_type& slot) {
    return mOpened.connect(slot);
}

boost::signals2::connection PopupController::connectClosed(const PopupSignal::slot_type& slot) {
    return mClosed.connect(slot);
}

// Neither the window nor mTimeSinceClosed is stored, so a loaded sign starts closed with the timer
// above the delay and opens on the first touch.
template <class Archive>
void PopupController::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    checkClassVersion(version, "PopupController");
    // A sign keeps only its element and message: its timed rotation and
    // movement settings are not stored and come back as the defaults. The
    // base relation is still made known, so the sign reads back through a
    // pointer to any controller.
    boost::serialization::void_cast_register<PopupController, LevelElementController>();
    ar& make_nvp("Element", mElement);
    ar& make_nvp("Message", mMessage);
    if (Archive::is_loading::value) {
        // Without its element the sign could not connect to collisions or answer getElement.
        if (!mElement) {
            throw boost::archive::archive_exception(
                boost::archive::archive_exception::other_exception,
                "a PopupController without its element");
        }
        connect();
    }
}

// Only the XML archives are instantiated.
template void PopupController::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void PopupController::serialize(boost::archive::xml_iarchive&, const unsigned int);

// This pairs with the "PopupController" export key, so the class is found when read through a
// controller pointer.
BOOST_CLASS_EXPORT_IMPLEMENT(PopupController)
