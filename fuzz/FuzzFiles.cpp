/*
 * Gives each fuzz input a real file on disk. scratchFolder makes one folder for the process on its
 * first call and has it removed at exit, freshFolder empties a named subfolder inside it, and
 * writeFile stores the bytes there. Failures the game itself must not cause are reported through
 * fault, which throws Fault.
 */
#include "fuzz/FuzzFiles.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzzfiles {

namespace {

// Empty until the first scratchFolder call; after that, the folder's path with a trailing slash.
std::string gScratch;

void removeScratch() {
    std::error_code ignored;
    if (!gScratch.empty()) std::filesystem::remove_all(gScratch, ignored);
}

}  // namespace

const std::string& scratchFolder() {
    if (gScratch.empty()) {
        std::error_code error;
        const std::string base =
            std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/bw-fuzz-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so pattern becomes the path of the folder it
        // created.
        if (!::mkdtemp(&pattern[0])) {
            std::fprintf(stderr, "Cannot make a scratch folder in %s\n", base.c_str());
            std::exit(1);
        }
        gScratch = pattern + "/";
        std::atexit(removeScratch);
    }
    return gScratch;
}

std::string freshFolder(const std::string& name) {
    const std::string folder = scratchFolder() + name + "/";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

std::string writeFile(const std::string& folder, const std::string& name, const std::uint8_t* data,
                      std::size_t size) {
    const std::string path = folder + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    // The check comes after close, so a failure to flush the bytes is caught too.
    if (!out) fault("cannot write the input to " + path);
    return path;
}

void fault(const std::string& what) {
    throw Fault{what};
}

}  // namespace fuzzfiles
