// The archive library trusts the bookkeeping it finds in a file: class ids
// index its tables unchecked, object ids decide which object a pointer gets,
// and a class's tracking level decides whether object ids are read at all. A
// file whose bookkeeping disagrees with this game's classes (hand-edited, or
// written by a program whose classes differ) makes the library read out of
// bounds or hand out an object of the wrong class. So before the library
// sees a file, its bookkeeping is checked to be the kind this game writes.
#include <boost/archive/detail/archive_serializer_map.hpp>
#include <boost/archive/detail/basic_iserializer.hpp>
#include <boost/archive/detail/basic_pointer_iserializer.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/serialization/extended_type_info.hpp>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/ArchiveFile.h"

namespace archivefile {

namespace {

// What the game's reader knows of a name: whether it is a class's export key,
// how the reader makes objects of that class (null for an interface), and
// whether it tracks them (gives them object ids).
struct KeyInfo {
    bool isKey = false;
    const boost::archive::detail::basic_pointer_iserializer* reader = nullptr;
    bool tracked = false;
};

KeyInfo lookUpKey(const std::string& name) {
    KeyInfo info;
    const boost::serialization::extended_type_info* type =
        boost::serialization::extended_type_info::find(name.c_str());
    if (!type) return info;
    info.isKey = true;
    info.reader = static_cast<const boost::archive::detail::basic_pointer_iserializer*>(
        boost::archive::detail::archive_serializer_map<boost::archive::xml_iarchive>::find(*type));
    info.tracked = info.reader && info.reader->get_basic_serializer().tracking(0);
    return info;
}

// No writer registers more classes ahead of their first appearance than this.
const long maxClassesAhead = 64;

struct StartTag {
    std::string name;
    std::map<std::string, std::string> attributes;
    int depth = 0;                      // 1: the single top-level item
    bool firstChild = false;            // the first element inside its parent
    const std::string* path = nullptr;  // the enclosing elements' names and its own
};

// Reads the number of a class id ("12", or "-1" for a null pointer) or of an
// object id ("_12"); false when it is not one.
bool readNumber(const std::string& text, bool underscore, long& value) {
    std::size_t at = 0;
    if (underscore) {
        if (text.empty() || text[0] != '_') return false;
        at = 1;
    }
    bool negative = false;
    if (!underscore && at < text.size() && text[at] == '-') {
        negative = true;
        ++at;
    }
    if (at == text.size() || text.size() - at > 9) return false;
    value = 0;
    for (; at < text.size(); ++at) {
        if (!std::isdigit(static_cast<unsigned char>(text[at]))) return false;
        value = value * 10 + (text[at] - '0');
    }
    if (negative) value = -value;
    return true;
}

class BookkeepingCheck {
public:
    // "" when the tag fits, otherwise the reason.
    std::string visit(const StartTag& tag);
    std::string finish() const;

private:
    struct ClassEntry {
        bool introduced = false;
        bool tracked = false;
    };
    std::string introduceClass(const StartTag& tag, long id, int& classId);
    // Looked up once per name and file.
    const KeyInfo& key(const std::string& name);
    // A class's base part is written first in it, named after the base. A
    // field may carry a class's name too (a pointer "ModeHandler" to a
    // ModeHandler) but is never first.
    bool isBasePart(const StartTag& tag) { return tag.firstChild && key(tag.name).isKey; }
    std::string checkObject(const StartTag& tag, int classId);
    bool expectedTracking(const StartTag& tag, bool& expected);

    std::vector<ClassEntry> mClasses;  // by the file's class id
    std::set<long> mPending;           // ids passed over, not yet introduced
    std::size_t mNullPointers = 0;
    std::set<std::string> mClassNames;
    std::vector<int> mObjects;  // object id -> its class id, or -1
    // The tracked class last given to a value at each place in the tree: a
    // value met again there is of the same class.
    std::map<std::string, int> mPlaceClasses;
    std::unordered_map<std::string, KeyInfo> mKeys;
};

const KeyInfo& BookkeepingCheck::key(const std::string& name) {
    auto found = mKeys.find(name);
    if (found == mKeys.end()) found = mKeys.emplace(name, lookUpKey(name)).first;
    return found->second;
}

std::string BookkeepingCheck::visit(const StartTag& tag) {
    const auto& a = tag.attributes;
    const bool hasClassId = a.count("class_id") != 0;
    const bool hasClassReference = a.count("class_id_reference") != 0;
    // The reader takes a class id from the top item and from every pointer,
    // and reads whatever lies in memory when the file has none.
    if ((tag.depth == 1 || tag.name == "px") && !hasClassId && !hasClassReference)
        return "an item has no class id";
    if (a.empty()) return checkObject(tag, -1);  // most tags: plain values
    if (hasClassId && hasClassReference) return "an item has two class ids";
    if (!hasClassId && (a.count("class_name") || a.count("tracking_level") || a.count("version")))
        return "class information without a class id";

    int classId = -1;
    if (hasClassId) {
        long id = 0;
        if (!readNumber(a.at("class_id"), false, id)) return "a class id is not a number";
        if (id == -1) {
            // A null pointer carries nothing else.
            if (a.size() != 1) return "a null pointer carries other bookkeeping";
            ++mNullPointers;
            return "";
        }
        const std::string fault = introduceClass(tag, id, classId);
        if (!fault.empty()) return fault;
    } else if (hasClassReference) {
        long id = 0;
        if (!readNumber(a.at("class_id_reference"), false, id) || id < 0 ||
            id >= static_cast<long>(mClasses.size()) || !mClasses[id].introduced) {
            return "an item refers to a class the file has not introduced";
        }
        classId = static_cast<int>(id);
    }
    if (classId >= 0) {
        if (mClasses[classId].tracked)
            mPlaceClasses[*tag.path] = classId;
        else if (!mPlaceClasses.empty())
            mPlaceClasses.erase(*tag.path);
    }
    return checkObject(tag, classId);
}

bool BookkeepingCheck::expectedTracking(const StartTag& tag, bool& expected) {
    const auto name = tag.attributes.find("class_name");
    if (name != tag.attributes.end()) {
        expected = key(name->second).tracked;
    } else if (isBasePart(tag)) {
        expected = key(tag.name).tracked;
    } else if (tag.name == "px") {
        // What a shared or weak pointer points to.
        expected = true;
    } else {
        // Any other value (the top item, containers, their items) is tracked
        // as its class says; the object ids must then agree with that.
        return false;
    }
    return true;
}

std::string BookkeepingCheck::introduceClass(const StartTag& tag, long id, int& classId) {
    const auto& a = tag.attributes;
    if (id < 0 || id > static_cast<long>(mClasses.size()) + maxClassesAhead)
        return "a class id is out of order";
    if (id < static_cast<long>(mClasses.size()) && mClasses[id].introduced)
        return "a class id is introduced twice";
    const auto name = a.find("class_name");
    if (name != a.end()) {
        // The library reads a name only up to a NUL byte, and would take
        // "Mirror\0Controller" for a second "Mirror".
        if (name->second.find('\0') != std::string::npos) return "a class name holds a NUL byte";
        if (!key(name->second).reader)
            return "it names a class '" + name->second + "' that cannot be read";
        if (!mClassNames.insert(name->second).second) return "a class name is introduced twice";
    }
    for (long skipped = static_cast<long>(mClasses.size()); skipped < id; ++skipped)
        mPending.insert(skipped);
    if (mPending.erase(id)) {
        // A class the reader registers before its first appearance: what a
        // pointer of its very type points to, or the base part of a class
        // the reader makes objects of.
        const bool registeredAhead =
            name == a.end() && (tag.name == "px" || (isBasePart(tag) && key(tag.name).reader));
        if (!registeredAhead) return "the class ids are out of order";
    }
    if (static_cast<long>(mClasses.size()) <= id) mClasses.resize(id + 1);

    const auto tracking = a.find("tracking_level");
    long version = 0;
    if (tracking == a.end() || (tracking->second != "0" && tracking->second != "1") ||
        !a.count("version") || !readNumber(a.at("version"), false, version) || version < 0) {
        return "a class has no valid tracking level or version";
    }
    ClassEntry& entry = mClasses[id];
    entry.introduced = true;
    entry.tracked = tracking->second == "1";
    bool expected = false;
    if (expectedTracking(tag, expected) && expected != entry.tracked)
        return "a class's tracking level is not this game's";
    classId = static_cast<int>(id);
    return "";
}

std::string BookkeepingCheck::checkObject(const StartTag& tag, int classId) {
    const auto& a = tag.attributes;
    const bool hasObjectId = !a.empty() && a.count("object_id") != 0;
    const bool hasObjectReference = !a.empty() && a.count("object_id_reference") != 0;
    if (hasObjectId && hasObjectReference) return "an item has two object ids";
    const bool hasObject = hasObjectId || hasObjectReference;

    bool tracked = false;
    if (classId >= 0) {
        tracked = mClasses[classId].tracked;
    } else if (isBasePart(tag)) {
        tracked = key(tag.name).tracked;
    } else if (!mPlaceClasses.empty()) {
        // A value of a tracked class met before at the same place.
        tracked = mPlaceClasses.count(*tag.path) != 0;
    }
    if (tracked != hasObject) return "an object id does not match its class's tracking level";
    if (!hasObject) return "";

    long id = 0;
    if (!readNumber(a.at(hasObjectId ? "object_id" : "object_id_reference"), true, id))
        return "an object id is not a number";
    if (hasObjectId) {
        if (id != static_cast<long>(mObjects.size())) return "the object ids are out of order";
        mObjects.push_back(classId);
        return "";
    }
    if (id >= static_cast<long>(mObjects.size()))
        return "an item refers to an object the file has not stored";
    // Only pointers refer to objects, and always with the object's own class.
    if (!a.count("class_id_reference") || mObjects[id] != classId)
        return "an item refers to an object of another class";
    return "";
}

std::string BookkeepingCheck::finish() const {
    // A class registered ahead that never appears: the type of an empty
    // pointer (a pickup that has affected no player yet, say).
    if (mPending.size() > mNullPointers) return "the class ids are out of order";
    return "";
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':';
}

}  // namespace

std::string findBookkeepingFault(const std::string& text) {
    BookkeepingCheck check;
    std::string path;                 // "/" + the names of the open elements
    std::vector<std::size_t> openAt;  // where each open element's name begins
    std::vector<int> children{0};     // elements met so far inside each open one
    int depth = -1;                   // the root element is at depth 0
    StartTag tag;                     // reused, so that its strings keep their room
    std::size_t at = text.find('<');
    while (at != std::string::npos) {
        if (at + 1 < text.size() && (text[at + 1] == '?' || text[at + 1] == '!')) {
            // The declaration, a comment or the document type, read to its
            // own end: a "<" inside one starts no tag.
            const char* end = text[at + 1] == '?'                ? "?>"
                              : text.compare(at, 4, "<!--") == 0 ? "-->"
                                                                 : ">";
            const std::size_t past = text.find(end, at + 2);
            if (past == std::string::npos) return "a tag is not closed";
            at = text.find('<', past);
            continue;
        }
        const std::size_t close = text.find('>', at);
        if (close == std::string::npos) return "a tag is not closed";
        if (text[at + 1] == '/') {
            // A stray end before the first item would put this count of
            // depths off from the reader's, and the checks below on the
            // wrong items.
            if (openAt.empty()) return "a tag is closed that was never opened";
            --depth;
            path.resize(openAt.back());
            openAt.pop_back();
            children.pop_back();
            at = text.find('<', close);
            continue;
        }
        tag.name.clear();
        tag.attributes.clear();
        std::size_t p = at + 1;
        const std::size_t nameStart = p;
        while (p < close && isNameChar(text[p])) ++p;
        tag.name.assign(text, nameStart, p - nameStart);
        const bool selfClosing = text[close - 1] == '/';
        while (p < close) {
            while (p < close && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
            if (p >= close || text[p] == '/') break;
            std::string attribute;
            while (p < close && isNameChar(text[p])) attribute += text[p++];
            if (attribute.empty() || p + 1 >= close || text[p] != '=' || text[p + 1] != '"')
                return "a tag's attributes cannot be read";
            const std::size_t valueEnd = text.find('"', p + 2);
            if (valueEnd == std::string::npos || valueEnd > close)
                return "a tag's attributes cannot be read";
            if (!tag.attributes.emplace(attribute, text.substr(p + 2, valueEnd - p - 2)).second)
                return "a tag repeats an attribute";
            p = valueEnd + 1;
        }
        ++depth;
        tag.depth = depth;
        tag.firstChild = children.back()++ == 0;
        children.push_back(0);
        openAt.push_back(path.size());
        path += '/';
        path += tag.name;
        tag.path = &path;
        if (depth > 0) {
            const std::string fault = check.visit(tag);
            if (!fault.empty()) return fault;
        }
        if (selfClosing) {
            --depth;
            path.resize(openAt.back());
            openAt.pop_back();
            children.pop_back();
        }
        at = text.find('<', close);
    }
    return check.finish();
}

}  // namespace archivefile
