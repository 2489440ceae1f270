// The fatal error box must show what went wrong for every kind of exception
// the engine, GUI, input and Boost libraries throw.
#include <CEGUI/Exceptions.h>
#include <OISException.h>
#include <OgreException.h>
#include <gtest/gtest.h>

#include <boost/exception/all.hpp>
#include <stdexcept>

#include "app/ExceptionText.h"
#include "app/OgreApp.h"

namespace {

// Wraps the exception in an exception_ptr, the form a catch-all handler passes to
// describeException.
template <class E>
std::string describe(const E& e) {
    return describeException(std::make_exception_ptr(e));
}

// Derives from nothing, so no known exception type matches it.
struct Plain {};
// Derives from boost::exception alone and not from std::exception, so this text cannot come from
// what().
struct BoostOnly : virtual boost::exception {};
// The tag adds a file name entry, which the diagnostic information prints.
typedef boost::error_info<struct tag_file, std::string> FileInfo;

}  // namespace

TEST(ExceptionText, EngineExceptionsShowTheFullDescription) {
    Ogre::Exception e(Ogre::Exception::ERR_INTERNAL_ERROR, "Cannot open the keyboard",
                      "OgreApp::setupInputSystem", "InternalErrorException", "OgreApp.cpp", 230);
    const std::string text = describe(e);
    // The whole full description is expected, not only the message.
    EXPECT_EQ(text, e.getFullDescription());
    EXPECT_NE(text.find("Cannot open the keyboard"), std::string::npos);
    EXPECT_NE(text.find("OgreApp::setupInputSystem"), std::string::npos);
}

TEST(ExceptionText, CancelledDialogCarriesItsMessage) {
    ConfigDialogCancelled e;
    EXPECT_EQ(e.getDescription(), "User canceled the config dialog!");
    EXPECT_EQ(e.getSource(), "OgreApp::setupRenderSystem()");
    // The full description is what the error box shows: it must be readable.
    EXPECT_NE(e.getFullDescription().find("User canceled the config dialog!"), std::string::npos);
}

TEST(ExceptionText, GuiExceptionsShowTheirMessage) {
    // Only the message is expected, without the file, line or function passed in.
    CEGUI::UnknownObjectException e("No font 'Corinthian-12'", "test.cpp", 1, "fn");
    EXPECT_EQ(describe(e), "No font 'Corinthian-12'");
}

TEST(ExceptionText, InputExceptionsShowTheirText) {
    OIS::Exception e(OIS::E_General, "No devices match requested type.", 1, "test.cpp");
    EXPECT_EQ(describe(e), "No devices match requested type.");
}

TEST(ExceptionText, BoostExceptionsShowTheDiagnosticInformation) {
    BoostOnly e;
    e << FileInfo("TutorialLevel.level");
    const std::string text = describe(e);
    EXPECT_NE(text.find("TutorialLevel.level"), std::string::npos) << text;
}

TEST(ExceptionText, StandardExceptionsShowWhat) {
    // The text is exactly what() returns.
    EXPECT_EQ(describe(std::runtime_error("Could not create the folder '/x'")),
              "Could not create the folder '/x'");
}

TEST(ExceptionText, AnythingElseIsUnknown) {
    EXPECT_EQ(describe(Plain()), "Unknown");
}

TEST(ExceptionText, CaptionIsTheGamesOwn) {
    // The caption is compared exactly, spelling included, so any change to the constant breaks
    // this test.
    EXPECT_STREQ(kFatalErrorCaption, "An exception has occured!");
}
