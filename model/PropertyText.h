// Text forms of property values. Parsing takes the whole text or throws
// boost::bad_lexical_cast: "1.5x", " 1" and "true" are all refused.
#pragma once

#include <string>

namespace propertytext {

// Also refuses "nan" and "inf", which no property can sensibly hold.
float toFloat(const std::string& text);
int toInt(const std::string& text);
// Exactly "0" or "1".
bool toBool(const std::string& text);

std::string fromFloat(float value);
std::string fromInt(int value);
std::string fromBool(bool value);

}  // namespace propertytext
