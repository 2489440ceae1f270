#include "model/Serialization.h"

UnsupportedVersionError::UnsupportedVersionError(unsigned int version, const char* className,
                                                 unsigned int newest)
    : boost::archive::archive_exception(unsupported_class_version, className),
      mMessage(std::string("'") + className + "' is stored with class version " +
               std::to_string(version) + ", but this game reads only version" +
               (newest == 0 ? std::string(" 0") : "s 0 to " + std::to_string(newest))) {}

void checkClassVersion(unsigned int version, const char* className, unsigned int newest) {
    // A version equal to newest passes.
    if (version > newest) throw UnsupportedVersionError(version, className, newest);
}
