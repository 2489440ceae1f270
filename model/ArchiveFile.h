// Reading and writing one archived object per file (levels, element
// prototypes, saved games, options). Files are checked before the archive
// library parses them, so that a damaged file gives an error naming it instead
// of aborting the game or eating all memory, and they are written atomically,
// so that a failed save leaves the old file as it was.
//
//   Level* level = nullptr;  loadFromFile(path, "Level", level);
//   ElementPtr element;      loadFromFile(path, "Element", element);
//   saveToFile(path, "Element", element);
#pragma once

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "model/SharedPointerLoading.h"
#include "platform/AtomicFile.h"

// A file that could not be read or written; the message names the file.
class ArchiveFileError : public std::runtime_error {
public:
    ArchiveFileError(const std::string& path, const std::string& message)
        : std::runtime_error(message), mPath(path) {}
    const std::string& getPath() const { return mPath; }

private:
    std::string mPath;
};

namespace archivefile {

// Files larger than this are refused unread.
const std::size_t maxFileSize = 64u * 1024u * 1024u;

// Reads the whole file and refuses, with a reason naming it, a file that is
// too large, cut short before its closing root tag, carries an item count
// that the file could not possibly hold, or bookkeeping the reader would
// trip over, or a tag name longer than any the game writes.
std::string readCheckedText(const std::string& path);
// The checks of readCheckedText on text already in memory; returns "" when
// the text passes, otherwise the reason.
std::string findTextFault(const std::string& text);
// The archive library's own bookkeeping (class ids, class names, tracking
// levels, object ids) must be what this game's reader expects of its classes:
// "" when it is, otherwise the reason. Part of findTextFault.
std::string findBookkeepingFault(const std::string& text);
// The single top-level item must be the one asked for ("" when it is,
// otherwise the reason): a saved game is not read as a level.
std::string findTopItemFault(const std::string& text, const std::string& rootName);
// After the top item has been read: only the closing root tag may follow.
void checkTail(std::istream& in);
std::string readFailure(const std::string& path, const std::string& reason);

// Thrown past the archive to skip its own end-of-file check, which would
// otherwise abort the process on a damaged ending (we check it ourselves).
struct SkipWindup {};

}  // namespace archivefile

// Reads the single top-level item rootName of the archive at path into into.
// Throws ArchiveFileError naming the file on any failure.
template <class T>
void loadFromFile(const std::string& path, const char* rootName, T& into) {
    const std::string text = archivefile::readCheckedText(path);
    const std::string fault = archivefile::findTopItemFault(text, rootName);
    if (!fault.empty()) throw ArchiveFileError(path, archivefile::readFailure(path, fault));
    std::istringstream in(text);
    storedpointer::ReadingSession session;
    try {
        try {
            boost::archive::xml_iarchive archive(in);
            archive >> boost::serialization::make_nvp(rootName, into);
            archivefile::checkTail(in);
            throw archivefile::SkipWindup();
        } catch (const archivefile::SkipWindup&) {
        }
    } catch (const std::exception& e) {
        throw ArchiveFileError(path, archivefile::readFailure(path, e.what()));
    }
}

// Writes object as the single top-level item rootName of a new archive at
// path, replacing the file only once the whole archive has been made and
// written. Throws ArchiveFileError naming the file on any failure.
template <class T>
void saveToFile(const std::string& path, const char* rootName, const T& object) {
    try {
        writeFileAtomically(path, [&](std::ostream& out) {
            boost::archive::xml_oarchive archive(out);
            archive << boost::serialization::make_nvp(rootName, object);
        });
    } catch (const std::exception& e) {
        throw ArchiveFileError(path, e.what());
    }
}
