/*
 * Dispatches the brindlewick-level commands. play gets all later words unchanged, while check,
 * show and rewrite find each file's kind by its name ending and call that kind's check, show or
 * rewrite function. Level files that pass their check also go through the playability checks,
 * whose findings decide the result. Status 2 means a malformed command line, 1 means at least one
 * file failed and 0 means success; results go to out and problems to err.
 */
#include "tools/level/LevelTool.h"

#include <algorithm>
#include <exception>

#include "model/ArchiveFileKinds.h"
#include "model/LevelChecks.h"
#include "tools/level/PlayCommand.h"

namespace {

// The list of file endings is built from the registered archive kinds, so it always matches what
// kindOf accepts.
void usage(std::ostream& err) {
    err << "usage: brindlewick-level check [--strict] FILE...\n"
           "       brindlewick-level show FILE\n"
           "       brindlewick-level rewrite FILE\n"
        << PlayUsage << "Files:";
    for (const ArchiveFileKind& kind : getArchiveFileKinds()) {
        err << " " << kind.suffix << " (" << kind.name << ")";
    }
    err << "\n";
}

// Prints the message itself and returns null, so callers only need to set their status.
const ArchiveFileKind* kindOf(const std::string& path, std::ostream& err) {
    const ArchiveFileKind* kind = findArchiveFileKind(path);
    if (!kind) err << path << ": not a file this tool knows (unknown file name ending)\n";
    return kind;
}

// Prints the findings of the playability checks; false when the level fails
// them (an error, or with strict a warning).
bool reportPlayability(const std::string& path, bool strict, std::ostream& out, std::ostream& err) {
    const LevelCheckReport report = checkLevelFile(path);
    for (const LevelFinding& finding : report.findings()) {
        err << path << ": " << (finding.severity == LevelFinding::Error ? "error" : "warning")
            << ": " << finding.message << "\n";
    }
    const int errors = report.count(LevelFinding::Error);
    const int warnings = report.count(LevelFinding::Warning);
    // Warnings fail a file only under --strict. With 0 errors and 2 warnings, the file prints "OK
    // (2 warnings)" without it, and "not playable as it is (0 errors, 2 warnings, --strict)" with
    // it.
    if (errors > 0 || (strict && warnings > 0)) {
        err << path << ": not playable as it is (" << errors << (errors == 1 ? " error" : " errors")
            << ", " << warnings << (warnings == 1 ? " warning" : " warnings")
            << (strict ? ", --strict" : "") << ")\n";
        return false;
    }
    out << path << ": OK";
    if (warnings > 0) out << " (" << warnings << (warnings == 1 ? " warning" : " warnings") << ")";
    out << "\n";
    return true;
}

int checkFiles(std::vector<std::string> files, std::ostream& out, std::ostream& err) {
    // --strict may stand anywhere among the files. Only its first occurrence is removed, so a
    // second one stays in the list and is treated as a file name.
    const auto strictOption = std::find(files.begin(), files.end(), "--strict");
    const bool strict = strictOption != files.end();
    if (strict) files.erase(strictOption);
    // A command line of only "--strict" leaves no files and counts as a usage error.
    if (files.empty()) {
        usage(err);
        return 2;
    }
    int status = 0;
    // One bad file does not stop the loop: status becomes 1 and stays there, and later files are
    // still reported.
    for (const std::string& path : files) {
        const ArchiveFileKind* kind = kindOf(path, err);
        if (!kind) {
            status = 1;
            continue;
        }
        try {
            // check throws for a file it rejects, so playability is only examined once the
            // structural check has passed.
            kind->check(path);
            if (kind->suffix == ".level") {
                if (!reportPlayability(path, strict, out, err)) status = 1;
            } else {
                out << path << ": OK\n";
            }
        } catch (const std::exception& e) {
            err << e.what() << "\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace

int runLevelTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) {
        usage(err);
        return 2;
    }
    const std::string& command = arguments[0];
    // play parses its own options, so every word after the command word is passed on without the
    // one-file rule below.
    if (command == "play")
        return runPlayCommand(std::vector<std::string>(arguments.begin() + 1, arguments.end()), out,
                              err);
    const std::vector<std::string> files(arguments.begin() + 1, arguments.end());
    if (command == "check") return checkFiles(files, out, err);
    // show and rewrite take exactly one file. Any other count, or an unknown command, falls
    // through to the usage text with status 2.
    if ((command == "show" || command == "rewrite") && files.size() == 1) {
        const std::string& path = files[0];
        const ArchiveFileKind* kind = kindOf(path, err);
        if (!kind) return 1;
        try {
            if (command == "show") {
                // A kind without a show function counts as a failed file with status 1, not as a
                // usage error.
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
            // Failures inside show or rewrite arrive as exceptions and become one message line
            // with status 1.
            err << e.what() << "\n";
            return 1;
        }
        return 0;
    }
    usage(err);
    return 2;
}
