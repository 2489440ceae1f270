#include "model/Serialization.h"

UnsupportedVersionError::UnsupportedVersionError(unsigned int version, const char* className)
    : boost::archive::archive_exception(unsupported_class_version, className),
      mMessage(std::string("'") + className + "' is stored with class version " +
               std::to_string(version) + ", but this game reads only version 0") {}

void checkClassVersion(unsigned int version, const char* className) {
    if (version > 0) throw UnsupportedVersionError(version, className);
}
