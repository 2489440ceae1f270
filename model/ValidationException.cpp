/*
 * Builds the message once, so what() returns text that stays valid while the exception lives.
 */
#include "model/ValidationException.h"

ValidationException::ValidationException(const std::string& propertyName, const std::string& value)
    : mMessage("An unknown validation error occured when parsing controller property '" +
               propertyName + "' with value '" + value + "'."),
      mPropertyName(propertyName),
      mValue(value) {}
