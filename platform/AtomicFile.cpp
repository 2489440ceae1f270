#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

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
    } catch (...) {
        if (fd >= 0) ::close(fd);
        std::remove(tempPath.c_str());
        throw;
    }
}
