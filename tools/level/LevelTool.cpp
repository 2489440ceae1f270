#include "tools/level/LevelTool.h"

#include <exception>

#include "model/ArchiveFileKinds.h"

namespace {

void usage(std::ostream& err) {
    err << "usage: brindlewick-level check FILE...\n"
           "       brindlewick-level show FILE\n"
           "       brindlewick-level rewrite FILE\n"
           "Files:";
    for (const ArchiveFileKind& kind : getArchiveFileKinds()) {
        err << " " << kind.suffix << " (" << kind.name << ")";
    }
    err << "\n";
}

const ArchiveFileKind* kindOf(const std::string& path, std::ostream& err) {
    const ArchiveFileKind* kind = findArchiveFileKind(path);
    if (!kind) err << path << ": not a file this tool knows (unknown file name ending)\n";
    return kind;
}

}  // namespace

int runLevelTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) {
        usage(err);
        return 2;
    }
    const std::string& command = arguments[0];
    const std::vector<std::string> files(arguments.begin() + 1, arguments.end());
    if (command == "check" && !files.empty()) {
        int status = 0;
        for (const std::string& path : files) {
            const ArchiveFileKind* kind = kindOf(path, err);
            if (!kind) {
                status = 1;
                continue;
            }
            try {
                kind->check(path);
                out << path << ": OK\n";
            } catch (const std::exception& e) {
                err << e.what() << "\n";
                status = 1;
            }
        }
        return status;
    }
    if ((command == "show" || command == "rewrite") && files.size() == 1) {
        const std::string& path = files[0];
        const ArchiveFileKind* kind = kindOf(path, err);
        if (!kind) return 1;
        try {
            if (command == "show") {
                if (!kind->show) {
                    err << path << ": a " << kind->name << " file cannot be shown\n";
                    return 1;
                }
                kind->show(path, out);
            } else {
                kind->rewrite(path);
                out << path << ": rewritten\n";
            }
        } catch (const std::exception& e) {
            err << e.what() << "\n";
            return 1;
        }
        return 0;
    }
    usage(err);
    return 2;
}
