#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& why) {
    throw std::runtime_error("Could not write '" + path + "': " + why);
}

void writeAll(int fd, const std::string& data, const std::string& path) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(path, std::strerror(errno));
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// The rename lives in the folder: without this a power cut right after a save
// can bring back the old file. A folder that cannot be synced (some file
// systems refuse) does not undo a save that is already in place.
void syncFolder(const std::filesystem::path& folder) {
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// ".<name>.XXXXXX": the name mkstemp gives a temporary file of ours.
bool isOurTemporaryName(const std::string& name) {
    if (name.size() < 9 || name[0] != '.') return false;
    const size_t dot = name.size() - 7;
    if (name[dot] != '.') return false;
    for (size_t i = dot + 1; i < name.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    }
    return true;
}

}  // namespace

int removeAbandonedTemporaryFiles(const std::string& folder, double minimumAgeSeconds) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return 0;
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    for (const fs::directory_entry& entry : entries) {
        if (!entry.is_regular_file(error) ||
            !isOurTemporaryName(entry.path().filename().string())) {
            continue;
        }
        const auto written = entry.last_write_time(error);
        if (error) continue;
        const double age = std::chrono::duration<double>(now - written).count();
        if (age < minimumAgeSeconds) continue;
        if (fs::remove(entry.path(), error)) ++removed;
    }
    return removed;
}

void writeFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write) {
    // Build the whole content first: a failing serializer then never touches
    // the disk at all.
    std::ostringstream content;
    try {
        write(content);
    } catch (const std::exception& e) {
        fail(path, e.what());
    }
    if (!content) fail(path, "the content could not be produced");

    std::filesystem::path target(path);
    std::string tempTemplate =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(tempTemplate.data());
    if (fd < 0) fail(path, std::strerror(errno));
    const std::string tempPath = tempTemplate;
    try {
        writeAll(fd, content.str(), path);
        if (::fsync(fd) != 0) fail(path, std::strerror(errno));
        // mkstemp makes the file private; saved files are ordinary user files.
        ::fchmod(fd, 0644);
        if (::close(fd) != 0) {
            fd = -1;
            fail(path, std::strerror(errno));
        }
        fd = -1;
        if (std::rename(tempPath.c_str(), path.c_str()) != 0) fail(path, std::strerror(errno));
        syncFolder(target.parent_path());
    } catch (...) {
        if (fd >= 0) ::close(fd);
        std::remove(tempPath.c_str());
        throw;
    }
}
