// The level and element prototype files, made known to the file tools.
#include <cxxabi.h>

#include <boost/serialization/type_info_implementation.hpp>
#include <memory>
#include <typeinfo>

#include "model/ArchiveFile.h"
#include "model/ArchiveFileKinds.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElement.h"
#include "model/LevelElementController.h"
#include "model/SharedPointerLoading.h"

namespace {

// The export key under which the object's class is stored.
template <class Base>
std::string storedClassName(const Base& object) {
    // Looks up the most derived type of object that is registered with Boost serialization; its
    // key is the name given at export.
    const boost::serialization::extended_type_info* info =
        boost::serialization::type_info_implementation<Base>::type::get_const_instance()
            .get_derived_extended_type_info(object);
    if (info && info->get_key()) return info->get_key();
    // A class without an export key falls back to its demangled C++ name, or to the raw typeid
    // name when demangling fails. The unique_ptr frees the buffer that __cxa_demangle allocates.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : typeid(object).name();
}

void showProperties(const HasProperties& object, std::ostream& out) {
    out << "    " << object.getPropertiesTitle() << ":\n";
    for (const auto& property : object.getProperties())
        out << "      " << property.first << ": " << property.second << "\n";
}

// The element with its class, then every property of the element and of its
// controller, as the level editor lists them.
void showElement(const LevelElement& element, std::ostream& out) {
    const Ogre::Vector3 position = element.getRepresentation()->getPosition();
    out << "  " << element.getName() << "  " << element.getTypeName() << "  (" << position.x << ", "
        << position.y << ", " << position.z << ")  "
        << (element.getController() ? storedClassName(*element.getController()) : "no controller")
        << "\n";
    showProperties(element, out);
    if (element.getController()) showProperties(*element.getController(), out);
}

void checkLevel(const std::string& path) {
    // Loading is the whole check: any failure surfaces as whatever Level::load throws.
    Level::load(path);
}

void showLevel(const std::string& path, std::ostream& out) {
    std::unique_ptr<Level> level = Level::load(path);
    out << "Elements: " << level->getElements().size() << "\n";
    for (const auto& entry : level->getElements()) showElement(*entry.second, out);
    out << level->getPropertiesTitle() << ":\n";
    for (const auto& property : level->getProperties())
        out << "  " << property.first << ": " << property.second << "\n";
    out << "Best times: " << level->getHighScores().size() << "\n";
    for (const HighScore& score : level->getHighScores()) {
        out << "  " << score.first << "  " << score.second << "\n";
    }
}

void rewriteLevel(const std::string& path) {
    // The level is loaded and then written again over the same path.
    Level::load(path)->save(path);
}

ElementPtr loadElement(const std::string& path) {
    ElementPtr element;
    // Reads the archive entry named "Element"; a file whose pointer comes out empty is reported as
    // an ArchiveFileError instead of being returned.
    loadFromFile(path, "Element", element);
    if (!element) {
        throw ArchiveFileError(path, archivefile::readFailure(path, "it holds no element"));
    }
    return element;
}

void checkElement(const std::string& path) {
    loadElement(path);
}

void showElementFile(const std::string& path, std::ostream& out) {
    showElement(*loadElement(path), out);
}

void rewriteElement(const std::string& path) {
    saveToFile(path, "Element", loadElement(path));
}

// Each registration pairs a kind name and file extension with its check, show and rewrite
// functions.
ArchiveFileKindRegistration gLevels({"level", ".level", checkLevel, showLevel, rewriteLevel});
ArchiveFileKindRegistration gElements({"element prototype", ".element", checkElement,
                                       showElementFile, rewriteElement});

}  // namespace
