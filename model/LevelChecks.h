// What `brindlewick-level check` asks of a level beyond being readable: can
// it be played? Each element kind registers its own checks, in a file next to
// its own code; nothing central knows the kinds. A check reports errors (the
// level cannot be played as it is) and warnings (it can, but something is
// likely wrong); `check --strict` treats warnings as errors.
//
// A whole-level check, or one run for each element of a kind:
//
//   static LevelCheckRegistration gNeedsAnExit(
//       [](const Level& level, const std::string& folder, LevelCheckReport& report) {
//           if (!hasExit(level)) report.error("it has no exit, so it can never be finished");
//       });
//   static ElementCheckRegistration gReceiverTargets("LaserReceiver",
//       [](const LevelElement& receiver, const LevelCheckContext& where, LevelCheckReport& report)
//       {
//           if (!where.level.hasElement(targetOf(receiver))) report.error("...");
//       });
//
// folder is the folder the level file is in ("" for the working folder,
// otherwise ending in "/"): files the level names, such as an exit's next
// level, are looked for beside it.
#pragma once

#include <functional>
#include <string>
#include <vector>

class Level;
class LevelElement;

struct LevelFinding {
    enum Severity { Warning, Error };
    Severity severity;
    std::string message;
};

class LevelCheckReport {
public:
    void warning(const std::string& message) {
        mFindings.push_back({LevelFinding::Warning, message});
    }
    void error(const std::string& message) { mFindings.push_back({LevelFinding::Error, message}); }

    const std::vector<LevelFinding>& findings() const { return mFindings; }
    int count(LevelFinding::Severity severity) const;

private:
    std::vector<LevelFinding> mFindings;
};

struct LevelCheckContext {
    const Level& level;
    const std::string& folder;
};

typedef std::function<void(const Level& level, const std::string& folder, LevelCheckReport& report)>
    LevelCheck;
typedef std::function<void(const LevelElement& element, const LevelCheckContext& where,
                           LevelCheckReport& report)>
    ElementCheck;

struct LevelCheckRegistration {
    explicit LevelCheckRegistration(LevelCheck check);
};

struct ElementCheckRegistration {
    // For every element whose getTypeName() is typeName, in the level's order.
    ElementCheckRegistration(const std::string& typeName, ElementCheck check);
};

// Runs every registered check: the whole-level ones first, then the element
// ones element by element.
LevelCheckReport checkLevel(const Level& level, const std::string& folder);
// Reads the level file (throwing ArchiveFileError as Level::load does) and
// checks it, looking for the files it names beside it.
LevelCheckReport checkLevelFile(const std::string& path);
