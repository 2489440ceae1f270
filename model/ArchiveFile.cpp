/*
 * Checks archive text before the archive library reads it. readCheckedText checks a file's size
 * before reading it whole, then runs findTextFault. findTextFault runs its checks cheapest first:
 * overall size, the closing root tag at the end, each count against what the text could hold,
 * tag-name lengths, and last findBookkeepingFault. Each fault is a reason string, which
 * readFailure turns into a message naming the file. findTopItemFault runs before the library's own
 * read and looks at the top item's name; checkTail runs after it and looks at what remains of the
 * stream.
 */
#include "model/ArchiveFile.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace archivefile {

namespace {

// sizeof counts the terminating NUL, so the tag's length is sizeof(closingTag) - 1.
const char closingTag[] = "</boost_serialization>";
// The smallest text one counted item can take: "<item></item>".
const std::size_t smallestItem = 13;
// Longer than any tag name the game or the archive library writes.
const std::size_t longestTagName = 64;

// The cast keeps bytes above 127 from reaching std::isspace as negative values, for which its
// behaviour is undefined.
bool isBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::string readFailure(const std::string& path, const std::string& reason) {
    return "Could not read '" + path + "': " + reason;
}

std::string findTextFault(const std::string& text) {
    if (text.size() > maxFileSize) return "the file is too large";

    std::size_t end = text.size();
    while (end > 0 && isBlank(text[end - 1])) --end;
    const std::size_t tagLength = sizeof(closingTag) - 1;
    // Trailing blanks are skipped first, so a newline after the closing tag still passes, while an
    // empty or all-blank file fails here.
    if (end < tagLength || text.compare(end - tagLength, tagLength, closingTag) != 0) {
        return "the file is cut short (its closing " + std::string(closingTag) + " tag is missing)";
    }

    // A count is followed by that many items, each of which takes some text;
    // a count the file cannot hold would make the reader allocate for it.
    const std::string countTag = "<count>";
    // Example: a 1300-byte text allows at most 100 items, so "<count>101" is refused. Once a count
    // passes this limit, its remaining digits are only skipped, so the sum cannot overflow.
    const std::size_t largestCount = text.size() / smallestItem;
    for (std::size_t at = text.find(countTag); at != std::string::npos;
         at = text.find(countTag, at + 1)) {
        std::size_t p = at + countTag.size();
        while (p < text.size() && isBlank(text[p])) ++p;
        const std::size_t digits = p;
        std::size_t count = 0;
        bool tooLarge = false;
        while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) {
            if (!tooLarge) {
                count = count * 10 + static_cast<std::size_t>(text[p] - '0');
                if (count > largestCount) tooLarge = true;
            }
            ++p;
        }
        // A count with no digits, such as "<count>x", is refused rather than read as zero.
        if (p == digits) return "an item count is not a number";
        if (tooLarge) return "an item count is larger than the file could hold";
    }

    // The archive library compares a closing tag with the name it expects
    // by reading as many characters of that name as the tag has: a tag much
    // longer than any name the game uses would make it read far past it.
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        std::size_t p = at + 1;
        if (p < text.size() && text[p] == '/') ++p;
        const std::size_t name = p;
        // The scan stops one character past the limit, so a 65-character name is caught without
        // walking the rest of it.
        while (p < text.size() && !isBlank(text[p]) && text[p] != '>' && text[p] != '/' &&
               p - name <= longestTagName) {
            ++p;
        }
        if (p - name > longestTagName) return "a tag name is longer than any this game writes";
    }
    return findBookkeepingFault(text);
}

std::string readCheckedText(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        throw ArchiveFileError(path, readFailure(path, "it is a folder, not a file"));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ArchiveFileError(path, readFailure(path, std::strerror(errno)));
    in.seekg(0, std::ios::end);
    // The size is taken before any byte is read, so an oversized file is refused without
    // allocating for it. tellg gives -1 when the stream cannot report a position.
    const std::streamoff size = in.tellg();
    if (size < 0) throw ArchiveFileError(path, readFailure(path, "the file cannot be read"));
    if (static_cast<std::size_t>(size) > maxFileSize) {
        throw ArchiveFileError(path, readFailure(path, "the file is too large"));
    }
    in.seekg(0, std::ios::beg);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (size > 0 && !in.read(&text[0], size)) {
        throw ArchiveFileError(path, readFailure(path, "the file cannot be read"));
    }
    const std::string fault = findTextFault(text);
    if (!fault.empty()) throw ArchiveFileError(path, readFailure(path, fault));
    return text;
}

std::string findTopItemFault(const std::string& text, const std::string& rootName) {
    const std::size_t root = text.find("<boost_serialization");
    if (root == std::string::npos) return "it is not an archive of this game";
    const std::size_t rootEnd = text.find('>', root);
    // Example: after the "<boost_serialization ...>" tag comes "<Level class_id=\"0\">", so found
    // is "Level". The name ends at a blank, '>' or '/'.
    const std::size_t item = rootEnd == std::string::npos ? rootEnd : text.find('<', rootEnd);
    if (item == std::string::npos) return "it holds nothing";
    std::size_t end = item + 1;
    while (end < text.size() && !isBlank(text[end]) && text[end] != '>' && text[end] != '/') {
        ++end;
    }
    const std::string found = text.substr(item + 1, end - item - 1);
    if (found != rootName) {
        return "it holds a '" + found + "' where a '" + rootName + "' was expected";
    }
    return "";
}

void checkTail(std::istream& in) {
    const std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t begin = 0, end = rest.size();
    while (begin < end && isBlank(rest[begin])) ++begin;
    while (end > begin && isBlank(rest[end - 1])) --end;
    // If nothing is left, or anything other than blanks and the closing tag, this throws;
    // loadFromFile's catch then adds the file's name to the message.
    if (rest.compare(begin, end - begin, closingTag) != 0) {
        throw std::runtime_error("unexpected text after the stored item");
    }
}

}  // namespace archivefile
