// A property value that could not be parsed or applied.
#pragma once

#include <exception>
#include <string>

class ValidationException : public std::exception {
public:
    ValidationException(const std::string& propertyName, const std::string& value);

    const char* what() const noexcept override { return mMessage.c_str(); }
    const std::string& getPropertyName() const { return mPropertyName; }
    const std::string& getValue() const { return mValue; }

private:
    std::string mMessage;
    std::string mPropertyName;
    std::string mValue;
};
