// Everything the level editor edits (levels, elements, controllers) lists its
// properties as name-to-text pairs and takes new values as text.
#pragma once

#include <map>
#include <string>

typedef std::map<std::string, std::string> PropertyMap;

class HasProperties {
public:
    virtual std::string getName() const = 0;
    virtual std::string getPropertiesTitle() const = 0;
    // Parses value and applies it to the property name. Throws
    // ValidationException (or boost::bad_lexical_cast, see each class) when
    // the text does not parse; nothing is changed then.
    virtual void setProperty(const std::string& name, const std::string& value) = 0;
    virtual PropertyMap getProperties() const = 0;

protected:
    // Objects are destroyed through their own class, never through this one.
    ~HasProperties() = default;
};
