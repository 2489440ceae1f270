// Message signs: their window on the GUI sheet, the wait after closing, their
// properties and their stored form.
#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "ModelTestSupport.h"
#include "model/ArchiveFile.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElement.h"
#include "model/PopupController.h"
#include "model/ValidationException.h"
#include "support/NullGui.h"

using modeltest::readText;
using modeltest::TempFolder;
using modeltest::writeText;

namespace {

// A sign element (never built: the window needs no scene) and its controller.
ElementPtr makeSign(const std::string& name, const std::string& message) {
    // Only the representation's name is set on the bare element, and the window paths below are
    // built from it: the name "Sign1" gives the frame "InGame/Sign1".
    ElementPtr element(new LevelElement());
    element->getRepresentation()->setName(name);
    // The controller takes the element by reference and is then handed to that element as a
    // ControllerPtr. The element owns its controller, and popupOf reads it back through
    // getController.
    auto* popup = new PopupController(*element);
    popup->setMessage(message);
    element->setController(ControllerPtr(popup));
    return element;
}

// The scale must match within 1e-6 and the pixel offset must be zero. The window is therefore
// sized and placed only as a fraction of its parent.
void expectRelative(const CEGUI::UDim& dim, float scale) {
    EXPECT_NEAR(scale, dim.d_scale, 1e-6);
    EXPECT_EQ(0, dim.d_offset);
}

// A cast to a reference throws std::bad_cast instead of yielding null, so a controller of another
// type fails the test at once.
PopupController& popupOf(const ElementPtr& element) {
    return dynamic_cast<PopupController&>(*element->getController());
}

// Remembers every opened and closed notification.
struct Listener {
    // Both lambdas capture this, so the vectors fill only while this Listener is alive.
    void attach(PopupController& popup) {
        popup.connectOpened([this](PopupController& p) { opened.push_back(&p); });
        popup.connectClosed([this](PopupController& p) { closed.push_back(&p); });
    }
    // Entries are kept in the order the signals fired. Tests count them to see how many
    // notifications came, and compare them to see which controller sent each one.
    std::vector<PopupController*> opened, closed;
};

class PopupTest : public ::testing::Test {
protected:
    // Each test puts a fresh sheet at the root of the shared NullGui context and hides the cursor.
    // Afterwards cursorShown() reflects only what the controller did.
    void SetUp() override {
        gui = &bwtest::NullGui::instance();
        gui->loadGameSkin();
        sheet = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "Test/Sheet");
        gui->context().setRootWindow(sheet);
        gui->context().getMouseCursor().hide();
    }
    void TearDown() override {
        // The root is cleared before the sheet goes, so the context keeps no pointer to a
        // destroyed window. The isAlive check covers tests that destroy the sheet themselves, such
        // as ASignThatOutlivesItsSheetDoesNotTouchTheDeadWindow.
        gui->context().setRootWindow(nullptr);
        CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
        if (windows.isAlive(sheet)) windows.destroyWindow(sheet);
    }

    // The windows of that name right on the sheet.
    int windowsNamed(const std::string& name) const {
        // Only direct children of the sheet are counted. The popup frame sits straight on the
        // sheet, so 1 means one frame of that name and 0 means it was removed.
        int count = 0;
        for (size_t i = 0; i < sheet->getChildCount(); ++i) {
            if (sheet->getChildAtIdx(i)->getName() == name) ++count;
        }
        return count;
    }
    bool cursorShown() { return gui->context().getMouseCursor().isVisible(); }
    // Frames of dt seconds, as the game runs the controller.
    static void runUpdates(PopupController& popup, int frames, float dt) {
        // Each call passes dt seconds; for example, 8 frames of 1.25 add up to 10 seconds.
        for (int i = 0; i < frames; ++i) popup.update(dt);
    }
    // The player clicks the window's close button.
    void clickClose(PopupController& popup) {
        // Only a FrameWindow has a close button, so the cast is checked. An ASSERT inside a void
        // helper ends the helper, not the calling test.
        auto* frame = dynamic_cast<CEGUI::FrameWindow*>(popup.getFrameWindow());
        ASSERT_NE(nullptr, frame);
        gui->click(frame->getCloseButton());
    }

    bwtest::NullGui* gui = nullptr;
    CEGUI::Window* sheet = nullptr;
};

// --- Opening and closing -----------------------------------------------------

TEST_F(PopupTest, TheFirstTouchOpensTheWindowWithTheMessageAtOnce) {
    // The newline checks that multi-line text reaches the box unchanged.
    ElementPtr sign = makeSign("Sign1", "Mind the gap.\nJump with Space.");
    PopupController& popup = popupOf(sign);
    Listener listener;
    listener.attach(popup);
    EXPECT_FALSE(popup.isOpen());
    // A new sign reports 11 seconds since closing, which is past the ten-second wait, so its first
    // show opens at once.
    EXPECT_FLOAT_EQ(11, popup.getTimeSinceClosed());

    popup.show();
    ASSERT_TRUE(popup.isOpen());
    ASSERT_EQ(1u, listener.opened.size());
    EXPECT_EQ(&popup, listener.opened[0]);
    EXPECT_TRUE(listener.closed.empty());
    EXPECT_TRUE(cursorShown());

    // find looks a window up by its full path, "InGame/" followed by the element's name.
    CEGUI::Window* frame = gui->find("InGame/Sign1");
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(popup.getFrameWindow(), frame);
    EXPECT_EQ(sheet, frame->getParent());
    EXPECT_EQ("TaharezLook/FrameWindow", frame->getType());
    // The frame takes 0.4 of the sheet each way and is offset 0.25 from the top left.
    expectRelative(frame->getSize().d_width, 0.4f);
    expectRelative(frame->getSize().d_height, 0.4f);
    expectRelative(frame->getPosition().d_x, 0.25f);
    expectRelative(frame->getPosition().d_y, 0.25f);

    // The message box is a child of the frame and has its own path segment, "Message", under the
    // frame's path.
    auto* box = dynamic_cast<CEGUI::MultiLineEditbox*>(gui->find("InGame/Sign1/Message"));
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(popup.getMessageBox(), box);
    EXPECT_EQ(frame, box->getParent());
    EXPECT_EQ("TaharezLook/MultiLineEditbox", box->getType());
    expectRelative(box->getSize().d_width, 0.8f);
    expectRelative(box->getSize().d_height, 0.7f);
    expectRelative(box->getPosition().d_x, 0.1f);
    expectRelative(box->getPosition().d_y, 0.2f);
    // The box keeps a line break of its own at the end.
    EXPECT_EQ(0u, box->getText().find("Mind the gap.\nJump with Space."));
    // A find result of 0 accepts the message as a prefix, so the box's extra trailing break does
    // not matter.
    EXPECT_TRUE(box->isWordWrapped());
    EXPECT_TRUE(box->isReadOnly());

    popup.close();
}

TEST_F(PopupTest, AMessageBeyondPlainAsciiIsShownAsWritten) {
    ElementPtr sign = makeSign("Umlaut",
                               "Gr\xC3\xBC\xC3\x9F"
                               "e");  // "Grüße" in UTF-8
    popupOf(sign).show();
    CEGUI::Window* box = popupOf(sign).getMessageBox();
    ASSERT_NE(nullptr, box);
    ASSERT_GE(box->getText().length(), 5u);
    // The box holds characters, not bytes: each two-byte sequence becomes one character, so
    // indices 2 and 3 are the third and fourth letters.
    EXPECT_EQ(0xFCu, box->getText()[2]);
    EXPECT_EQ(0xDFu, box->getText()[3]);
    popupOf(sign).close();
}

TEST_F(PopupTest, TouchingTheSignWhileItIsOpenOpensNoSecondWindow) {
    ElementPtr sign = makeSign("Sign", "Hello");
    PopupController& popup = popupOf(sign);
    Listener listener;
    listener.attach(popup);
    popup.show();
    CEGUI::Window* first = popup.getFrameWindow();
    // Further shows while the window is open change nothing. No opened signal fires, no second
    // window of the name appears and the frame pointer stays the same.
    popup.show();
    popup.show();
    EXPECT_EQ(1u, listener.opened.size());
    EXPECT_EQ(1, windowsNamed("InGame/Sign"));
    EXPECT_EQ(first, popup.getFrameWindow());
    popup.close();
}

TEST_F(PopupTest, TheCloseButtonClosesTheWindowAndHidesTheCursor) {
    ElementPtr sign = makeSign("Sign", "Hello");
    PopupController& popup = popupOf(sign);
    Listener listener;
    listener.attach(popup);
    popup.show();
    CEGUI::Window* frame = popup.getFrameWindow();
    CEGUI::Window* box = popup.getMessageBox();

    // The click goes through the GUI to the close button, so this tests the controller's own
    // handler for the button rather than a direct call to close().
    clickClose(popup);
    EXPECT_FALSE(popup.isOpen());
    EXPECT_EQ(nullptr, popup.getFrameWindow());
    EXPECT_EQ(nullptr, popup.getMessageBox());
    EXPECT_EQ(0, windowsNamed("InGame/Sign"));
    // The saved pointers are no longer alive, so the windows were destroyed, not hidden. The
    // getters return null afterwards.
    EXPECT_FALSE(CEGUI::WindowManager::getSingleton().isAlive(frame));
    EXPECT_FALSE(CEGUI::WindowManager::getSingleton().isAlive(box));
    EXPECT_FALSE(cursorShown());
    // A real close starts the wait again from zero.
    EXPECT_FLOAT_EQ(0, popup.getTimeSinceClosed());
    ASSERT_EQ(1u, listener.closed.size());
    EXPECT_EQ(&popup, listener.closed[0]);
}

TEST_F(PopupTest, ClosingAClosedSignTellsNobody) {
    ElementPtr sign = makeSign("Sign", "Hello");
    PopupController& popup = popupOf(sign);
    Listener listener;
    listener.attach(popup);
    // close returns true whether or not the sign was open. Only the close that follows a show
    // fires the closed signal.
    EXPECT_TRUE(popup.close());
    popup.show();
    EXPECT_TRUE(popup.close());
    EXPECT_TRUE(popup.close());
    EXPECT_EQ(1u, listener.closed.size());
    // A second close does not restart the wait either.
    popup.update(3);
    popup.close();
    EXPECT_FLOAT_EQ(3, popup.getTimeSinceClosed());
}

TEST_F(PopupTest, AfterClosingTheSignWaitsMoreThanTenSecondsCountedByUpdate) {
    ElementPtr sign = makeSign("Sign", "Hello");
    PopupController& popup = popupOf(sign);
    Listener listener;
    listener.attach(popup);
    popup.show();
    // While open, the time does not count.
    runUpdates(popup, 20, 1.0f);
    clickClose(popup);
    EXPECT_FLOAT_EQ(0, popup.getTimeSinceClosed());

    // A show straight after closing is refused, because 0 seconds is not beyond the wait.
    popup.show();
    EXPECT_FALSE(popup.isOpen());
    // Eight frames of 1.25 add up to exactly 10. The wait must be exceeded, not just met, so this
    // show is refused too.
    runUpdates(popup, 8, 1.25f);  // exactly 10 seconds: not yet
    EXPECT_FLOAT_EQ(10, popup.getTimeSinceClosed());
    popup.show();
    EXPECT_FALSE(popup.isOpen());
    EXPECT_EQ(1u, listener.opened.size());

    // 10 + 0.25 = 10.25 is more than 10, so the sign opens again and a second opened signal fires.
    // Only one window of the name exists, because the first one was destroyed.
    popup.update(0.25f);
    popup.show();
    EXPECT_TRUE(popup.isOpen());
    EXPECT_EQ(2u, listener.opened.size());
    EXPECT_EQ(1, windowsNamed("InGame/Sign"));
    popup.close();
}

TEST_F(PopupTest, WhileOpenEveryUpdateShowsTheCursorAgain) {
    ElementPtr sign = makeSign("Sign", "Hello");
    PopupController& popup = popupOf(sign);
    popup.show();
    // Hiding the cursor outside the controller shows that the next update while open brings it
    // back.
    gui->context().getMouseCursor().hide();
    popup.update(0.02f);
    EXPECT_TRUE(cursorShown());
    popup.close();
    // After close, update leaves the cursor hidden, as close left it.
    popup.update(0.02f);
    EXPECT_FALSE(cursorShown());
}

TEST_F(PopupTest, TwoSignsWithDifferentNamesOpenAsTwoWindows) {
    ElementPtr a = makeSign("SignA", "First");
    ElementPtr b = makeSign("SignB", "Second");
    popupOf(a).show();
    popupOf(b).show();
    ASSERT_TRUE(popupOf(a).isOpen());
    ASSERT_TRUE(popupOf(b).isOpen());
    // Windows are named after their elements, so two different names give two separate frames on
    // the sheet.
    EXPECT_NE(popupOf(a).getFrameWindow(), popupOf(b).getFrameWindow());
    EXPECT_EQ(1, windowsNamed("InGame/SignA"));
    EXPECT_EQ(1, windowsNamed("InGame/SignB"));
    // The path of b's box leads to b's message, not a's.
    EXPECT_EQ(0u, gui->find("InGame/SignB/Message")->getText().find("Second"));

    // The later window lies on top of the first: a click on the close
    // button there closes it, and leaves the other open.
    clickClose(popupOf(b));
    // Only b's flags and window change; a's frame stays on the sheet.
    EXPECT_FALSE(popupOf(b).isOpen());
    EXPECT_TRUE(popupOf(a).isOpen());
    EXPECT_EQ(1, windowsNamed("InGame/SignA"));
    clickClose(popupOf(a));
    EXPECT_FALSE(popupOf(a).isOpen());
}

TEST_F(PopupTest, WithoutASheetNothingOpensAndNobodyIsTold) {
    // With no root window there is nothing to put the frame on. show leaves the sign closed, sends
    // no signal and does not show the cursor.
    gui->context().setRootWindow(nullptr);
    ElementPtr sign = makeSign("Sign", "Hello");
    Listener listener;
    listener.attach(popupOf(sign));
    popupOf(sign).show();
    EXPECT_FALSE(popupOf(sign).isOpen());
    EXPECT_TRUE(listener.opened.empty());
    EXPECT_FALSE(cursorShown());
}

TEST(PopupWithoutGui, ShowingASignWithNoGuiAtAllDoesNothing) {
    // A process of its own, in which no GUI was ever made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit code 0 means show and update left the sign closed and destroying it did not crash. Code
    // 1 means it opened, and code 2 means a GUI already existed, which would defeat the test.
    EXPECT_EXIT(
        {
            if (CEGUI::System::getSingletonPtr()) std::exit(2);
            ElementPtr sign = makeSign("Sign", "Hello");
            popupOf(sign).show();
            popupOf(sign).update(0.1f);
            const bool open = popupOf(sign).isOpen();
            sign.reset();
            std::exit(open ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PopupTest, ASignThatGoesAwayWhileOpenTakesItsWindowWithIt) {
    ElementPtr sign = makeSign("Sign", "Hello");
    Listener listener;
    listener.attach(popupOf(sign));
    popupOf(sign).show();
    CEGUI::Window* frame = popupOf(sign).getFrameWindow();
    // Destroying the element while the window is open destroys the window as well, but no closed
    // signal is sent.
    sign.reset();
    EXPECT_FALSE(CEGUI::WindowManager::getSingleton().isAlive(frame));
    EXPECT_EQ(0, windowsNamed("InGame/Sign"));
    EXPECT_TRUE(listener.closed.empty());
}

TEST_F(PopupTest, ASignThatOutlivesItsSheetDoesNotTouchTheDeadWindow) {
    ElementPtr sign = makeSign("Sign", "Hello");
    popupOf(sign).show();
    // Clearing the root and destroying the sheet also destroys the frame, its child, while the
    // controller still holds the old pointer.
    gui->context().setRootWindow(nullptr);
    CEGUI::Window* frame = popupOf(sign).getFrameWindow();
    CEGUI::WindowManager::getSingleton().destroyWindow(sheet);
    ASSERT_FALSE(CEGUI::WindowManager::getSingleton().isAlive(frame));
    sign.reset();  // must not destroy the window a second time
    // The GUI still works: a window of the same name can be made and destroyed.
    CEGUI::Window* again =
        CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "InGame/Sign");
    CEGUI::WindowManager::getSingleton().destroyWindow(again);
    EXPECT_FALSE(CEGUI::WindowManager::getSingleton().isAlive(again));
}

// --- Copies and properties -----------------------------------------------------

TEST_F(PopupTest, ACloneKeepsMessageWaitAndBaseFieldsButNoWindowOrListeners) {
    ElementPtr sign = makeSign("Sign", "Hello");
    PopupController& popup = popupOf(sign);
    // Base-controller properties are set by name from strings, just like the sign's own.
    popup.setProperty("RotationInterval", "45");
    popup.setProperty("MaxMovements", "3");
    Listener listener;
    listener.attach(popup);
    popup.show();
    popup.close();
    // After closing, update leaves 4 seconds of waiting for the clone to copy.
    popup.update(4);

    // clone makes a new element and a new controller bound to it. The renaming gives the copy's
    // window its own name.
    ElementPtr copy(sign->clone());
    copy->getRepresentation()->setName("Copy");
    auto* cloned = dynamic_cast<PopupController*>(copy->getController().get());
    ASSERT_NE(nullptr, cloned);
    EXPECT_NE(&popup, cloned);
    EXPECT_EQ(copy.get(), &cloned->getElement());
    EXPECT_EQ("Hello", cloned->getMessage());
    // The wait is copied along with the message and the base fields, but the clone is closed.
    EXPECT_FLOAT_EQ(4, cloned->getTimeSinceClosed());
    EXPECT_FLOAT_EQ(45, cloned->getRotationInterval());
    EXPECT_EQ(3, cloned->getMaxMovements());
    EXPECT_FALSE(cloned->isOpen());

    // The copy waits out the rest of the original's time, on its own.
    cloned->update(7);
    cloned->show();
    EXPECT_TRUE(cloned->isOpen());
    EXPECT_FALSE(popup.isOpen());
    // The counts stay at one from the original's own show and close, so the clone has no
    // connection to the original's listener.
    EXPECT_EQ(1u, listener.opened.size());
    EXPECT_EQ(1, windowsNamed("InGame/Copy"));
    cloned->close();
    EXPECT_EQ(1u, listener.closed.size());
}

TEST_F(PopupTest, TheMessageIsAPropertyTakenAsItIs) {
    ElementPtr sign = makeSign("Sign", "");
    PopupController& popup = popupOf(sign);
    // getProperties lists the base keys next to Message, even when the message is empty.
    PropertyMap properties = popup.getProperties();
    ASSERT_EQ(1u, properties.count("Message"));
    EXPECT_EQ("", properties["Message"]);
    EXPECT_EQ(1u, properties.count("RotationInterval"));
    EXPECT_EQ(1u, properties.count("MaxMovements"));

    // Spaces and markup characters are stored without trimming or escaping.
    popup.setProperty("Message", "  Press <E> & read  ");
    EXPECT_EQ("  Press <E> & read  ", popup.getMessage());
    EXPECT_EQ("  Press <E> & read  ", popup.getProperties()["Message"]);
    popup.setProperty("MaxRotations", "2");
    EXPECT_EQ(2, popup.getMaxRotations());
    // The name shown to users is "SignController", while the stored form uses the class name
    // "PopupController".
    EXPECT_EQ("SignController", popup.getName());
    EXPECT_EQ("Controller Properties", popup.getPropertiesTitle());

    // An unknown key throws ValidationException and leaves the message as it was.
    EXPECT_THROW(popup.setProperty("Mesage", "typo"), ValidationException);
    EXPECT_EQ("  Press <E> & read  ", popup.getMessage());
}

// --- Stored form --------------------------------------------------------------

TEST(PopupFile, ALevelKeepsTheMessageButNotTheTimedRotationAndMovement) {
    TempFolder folder;
    Level level;
    level.setFilename("Signs.level");
    // Angle brackets, ampersand, quotes and a newline test escaping on the way to XML and back.
    ElementPtr sign = makeSign("Sign", "Mind <the> gap & \"jump\"\nTwice.");
    PopupController& popup = popupOf(sign);
    popup.setProperty("RotationInterval", "45");
    popup.setProperty("RotationTime", "2");
    popup.setProperty("MaxRotations", "3");
    popup.setProperty("MovementInterval_X", "7");
    popup.setProperty("MovementTime", "1");
    popup.setProperty("MaxMovements", "4");
    // The 3 seconds counted here are not stored: the loaded sign reports 11.
    popup.update(3);
    level.addElement(sign);
    level.save(folder.path("Signs.level"));

    const std::string xml = readText(folder.path("Signs.level"));
    // The sign's record is found by class name, and later searches start there so they land inside
    // it.
    const std::size_t at = xml.find("class_name=\"PopupController\"");
    ASSERT_NE(std::string::npos, at);
    // Its element first (a reference back), then the message; no base.
    const std::size_t element = xml.find("<Element", at);
    const std::size_t message = xml.find("<Message>", at);
    ASSERT_NE(std::string::npos, element);
    ASSERT_NE(std::string::npos, message);
    EXPECT_LT(element, message);
    // After the Element tag comes a reference, not a second full copy of the element.
    EXPECT_NE(std::string::npos, xml.find("object_id_reference", element));
    // No base-class fields appear anywhere in the file, so the record holds the element and the
    // message only.
    EXPECT_EQ(std::string::npos, xml.find("RotationInterval"));
    EXPECT_EQ(std::string::npos, xml.find("<LevelElementController"));

    std::unique_ptr<Level> loaded = Level::load(folder.path("Signs.level"));
    LevelElement& element2 = loaded->getElement("Sign");
    auto* back = dynamic_cast<PopupController*>(element2.getController().get());
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(&element2, &back->getElement());
    EXPECT_EQ("Mind <the> gap & \"jump\"\nTwice.", back->getMessage());
    // Every rotation and movement value comes back at its default (30, 5, 0, the zero vector, 5,
    // 0), not at what was set.
    EXPECT_FLOAT_EQ(30, back->getRotationInterval());
    EXPECT_FLOAT_EQ(5, back->getRotationTime());
    EXPECT_EQ(0, back->getMaxRotations());
    EXPECT_EQ(Ogre::Vector3::ZERO, back->getMovementInterval());
    EXPECT_FLOAT_EQ(5, back->getMovementTime());
    EXPECT_EQ(0, back->getMaxMovements());
    // A loaded sign starts ready.
    EXPECT_FLOAT_EQ(11, back->getTimeSinceClosed());
    EXPECT_FALSE(back->isOpen());

    // And it writes the same file again.
    loaded->save(folder.path("Again.level"));
    // The second save matches the first byte for byte, so loading loses or adds nothing that is
    // stored.
    EXPECT_EQ(xml, readText(folder.path("Again.level")));
}

TEST(PopupFile, APrototypeFileReadsBackAsASign) {
    TempFolder folder;
    ElementPtr sign = makeSign("Popup", "Read me");
    // saveToFile and loadFromFile share the root tag name "Element", which must match for the load
    // to work.
    saveToFile(folder.path("Popup.element"), "Element", sign);
    ElementPtr loaded;
    loadFromFile(folder.path("Popup.element"), "Element", loaded);
    ASSERT_TRUE(loaded);
    auto* popup = dynamic_cast<PopupController*>(loaded->getController().get());
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ("Read me", popup->getMessage());
    EXPECT_EQ(loaded.get(), &popup->getElement());
}

TEST(PopupFile, ANewerStoredVersionIsRefused) {
    TempFolder folder;
    Level level;
    level.setFilename("Signs.level");
    level.addElement(makeSign("Sign", "Hello"));
    level.save(folder.path("Signs.level"));
    std::string xml = readText(folder.path("Signs.level"));
    const std::size_t at = xml.find("class_name=\"PopupController\"");
    ASSERT_NE(std::string::npos, at);
    const std::size_t tagEnd = xml.find('>', at);
    // The version attribute must lie inside the record's opening tag. Replacing the 11 characters
    // of version="0" raises it to 1.
    const std::size_t version = xml.find("version=\"0\"", at);
    ASSERT_LT(version, tagEnd);
    xml.replace(version, 11, "version=\"1\"");
    writeText(folder.path("Signs.level"), xml);
    try {
        Level::load(folder.path("Signs.level"));
        FAIL() << "a newer sign was read";
    } catch (const ArchiveFileError& e) {
        // The error names both the class and the version it refused.
        EXPECT_NE(std::string::npos, std::string(e.what()).find("PopupController"));
        EXPECT_NE(std::string::npos, std::string(e.what()).find("version 1"));
    }
}

TEST(PopupFile, ASignWithoutItsElementIsRefused) {
    TempFolder folder;
    Level level;
    level.setFilename("Signs.level");
    level.addElement(makeSign("Sign", "Hello"));
    level.save(folder.path("Signs.level"));
    std::string xml = readText(folder.path("Signs.level"));
    const std::size_t at = xml.find("class_name=\"PopupController\"");
    // The element record, up to but not including its closing tag, is replaced by an opening tag
    // with class_id -1. Loading must then throw ArchiveFileError.
    const std::size_t element = xml.find("<Element ", at);
    const std::size_t end = xml.find("</Element>", element);
    ASSERT_NE(std::string::npos, end);
    xml.replace(element, end - element, "<Element class_id=\"-1\">");
    writeText(folder.path("Signs.level"), xml);
    EXPECT_THROW(Level::load(folder.path("Signs.level")), ArchiveFileError);
}

}  // namespace
