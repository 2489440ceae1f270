/*
 * Turns a stored exception into fatal-box text by rethrowing it. The handlers are tried in order,
 * so the library types must stay above std::exception, which would otherwise take those derived
 * from it.
 */
#include "app/ExceptionText.h"

#include <CEGUI/Exceptions.h>
#include <OISException.h>
#include <OgreException.h>

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/exception.hpp>

const char* const kFatalErrorCaption = "An exception has occured!";

std::string describeException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Ogre::Exception& e) {
        return e.getFullDescription();
    } catch (const CEGUI::Exception& e) {
        return e.getMessage().c_str();
    } catch (const OIS::Exception& e) {
        // eText may be null, and an empty text is returned then.
        return e.eText ? e.eText : "";
    } catch (const boost::exception& e) {
        return boost::diagnostic_information(e);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown";
    }
}
