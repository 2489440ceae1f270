// Runs the brindlewick-level tool as a designer would, in its own process,
// and gives back its exit status and what it printed. Each test gets a fresh
// folder for its files and for the data folder the tool sees.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace tooltest {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // brindlewick-level with these arguments; XDG_DATA_HOME is dataHome.
    ToolRun tool(const std::vector<std::string>& arguments) const;
    // Builds a level from its text (the level builder's format) in this
    // test's folder and returns the path of "<name>.level".
    std::string buildLevel(const std::string& name, const std::string& text) const;
    // `play` of the level with the script text (written to this test's
    // folder) and any more arguments.
    ToolRun playScript(const std::string& level, const std::string& script,
                       const std::vector<std::string>& more = {}) const;
    // A path in this test's folder.
    std::string path(const std::string& name) const { return folder + "/" + name; }

    std::string folder;
    std::string dataHome;
    // More NAME=value settings for the tool's environment.
    std::vector<std::string> environment;
};

// One line of the event log: each key with its value (strings unquoted and
// unescaped, other values as written).
typedef std::map<std::string, std::string> LogLine;
// Every line of the log; a line that is not a flat JSON object fails the
// test that reads it.
std::vector<LogLine> parseLog(const std::string& log);
// The lines of one event, in order.
std::vector<LogLine> linesOf(const std::vector<LogLine>& log, const std::string& event);

using bwtest::readFile;
using bwtest::writeFile;
// Every file under the folder with its contents, for comparing before and after.
std::vector<std::pair<std::string, std::string>> snapshot(const std::string& folder);

}  // namespace tooltest
