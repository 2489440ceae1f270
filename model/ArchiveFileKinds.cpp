/*
 * Keeps the registered archive file kinds in one list. Registering a suffix again replaces the
 * earlier kind. For a path, the lookup picks the kind with the longest matching suffix.
 */
#include "model/ArchiveFileKinds.h"

namespace {

// Made on first use: registrations run during static initialisation.
std::vector<ArchiveFileKind>& kinds() {
    static std::vector<ArchiveFileKind> registered;
    return registered;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

void registerArchiveFileKind(const ArchiveFileKind& kind) {
    for (ArchiveFileKind& existing : kinds()) {
        if (existing.suffix == kind.suffix) {
            existing = kind;
            return;
        }
    }
    kinds().push_back(kind);
}

const ArchiveFileKind* findArchiveFileKind(const std::string& path) {
    const ArchiveFileKind* found = nullptr;
    for (const ArchiveFileKind& kind : kinds()) {
        // Example: for the path "options.cfg", the "options.cfg" kind beats a ".cfg" kind,
        // whichever was registered first.
        if (endsWith(path, kind.suffix) && (!found || kind.suffix.size() > found->suffix.size())) {
            found = &kind;
        }
    }
    return found;
}

std::vector<ArchiveFileKind> getArchiveFileKinds() {
    return kinds();
}
