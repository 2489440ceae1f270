/*
 * Converts property values between text and float, int or bool through boost::lexical_cast, so
 * leftover or missing characters throw. fromBool writes "1" or "0", which toBool reads back.
 */
#include "model/PropertyText.h"

#include <boost/lexical_cast.hpp>
#include <cmath>
#include <typeinfo>

namespace propertytext {

float toFloat(const std::string& text) {
    const float value = boost::lexical_cast<float>(text);
    // "nan" and "inf" convert, but would put the physics world out of order.
    if (!std::isfinite(value)) throw boost::bad_lexical_cast(typeid(std::string), typeid(float));
    return value;
}
int toInt(const std::string& text) {
    return boost::lexical_cast<int>(text);
}
bool toBool(const std::string& text) {
    return boost::lexical_cast<bool>(text);
}

std::string fromFloat(float value) {
    return boost::lexical_cast<std::string>(value);
}
std::string fromInt(int value) {
    return boost::lexical_cast<std::string>(value);
}
std::string fromBool(bool value) {
    return value ? "1" : "0";
}

}  // namespace propertytext
