/*
 * Gives each tool test a fresh temporary folder with its own data home, runs the level tool and
 * the level builder as shell commands whose output is captured through files in that folder, and
 * turns the tool's event log into key and value maps. SetUp must run before tool, buildLevel or
 * playScript, since they build every path from folder and dataHome, and TearDown deletes the whole
 * folder again. playScript writes its script and then goes through tool. parseLog hands each log
 * line to a small reader for flat JSON objects, and linesOf filters its result by event. snapshot
 * lists a folder's files with their contents so that two states can be compared.
 */
#include "ToolTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace tooltest {

namespace {

// Wraps text in single quotes for the shell, and for each quote inside it closes the quoting, adds
// an escaped quote and reopens, so the text reaches the program as one literal argument; for
// example it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

void ToolTest::SetUp() {
    // mkdtemp replaces the trailing XXXXXX inside the buffer, so pattern ends up holding the
    // created folder's name; if it fails, ASSERT_NE returns from SetUp before folder is set.
    std::string pattern = (fs::temp_directory_path() / "bw-tool-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    dataHome = folder + "/data-home";
    fs::create_directories(dataHome);
}

void ToolTest::TearDown() {
    // The error code keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

ToolRun ToolTest::tool(const std::vector<std::string>& arguments) const {
    // The tool's environment is XDG_DATA_HOME followed by the extra settings. Each setting is
    // split at its first '=' and only the value is quoted, so a value may itself contain '='.
    std::string command = "XDG_DATA_HOME=" + quoted(dataHome);
    for (const std::string& setting : environment) {
        const std::size_t equals = setting.find('=');
        command += " " + setting.substr(0, equals) + "=" + quoted(setting.substr(equals + 1));
    }
    command += " " + quoted(BW_LEVEL_TOOL);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    const std::string out = path(".tool-out"), err = path(".tool-err");
    // Standard input comes from /dev/null, so a tool that tries to read input sees end of file
    // instead of waiting.
    command += " >" + quoted(out) + " 2>" + quoted(err) + " </dev/null";
    ToolRun run;
    const int result = std::system(command.c_str());
    // When the shell did not exit normally, status stays -1; otherwise it is the exit code, 0 to
    // 255.
    run.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    // The capture files are deleted once read, so they do not linger in the test's folder between
    // runs.
    fs::remove(out);
    fs::remove(err);
    return run;
}

std::string ToolTest::buildLevel(const std::string& name, const std::string& text) const {
    const std::string source = path(name + ".level.txt");
    writeFile(source, text);
    // The builder gets the output folder and the source file. Its combined output is shown only
    // when it exits with a status other than 0. EXPECT only records the failure, so the level path
    // is returned anyway.
    const std::string command = quoted(BW_LEVEL_BUILDER) + " " + quoted(folder) + " " +
                                quoted(source) + " >" + quoted(path(".builder-out")) + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << readFile(path(".builder-out"));
    return path(name + ".level");
}

ToolRun ToolTest::playScript(const std::string& level, const std::string& script,
                             const std::vector<std::string>& more) const {
    // Every call writes run.txt, so each script replaces the previous one.
    writeFile(path("run.txt"), script);
    std::vector<std::string> arguments = {"play", level, "--script", path("run.txt")};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return tool(arguments);
}

namespace {

// A flat JSON object, one key and value after another.
class LineReader {
public:
    explicit LineReader(const std::string& text) : text(text) {}

    // Accepts exactly one object that spans the whole line: {} or "key":value pairs joined by
    // commas, with no whitespace between tokens. A repeated key keeps its last value.
    bool read(LogLine& line) {
        if (!take('{')) return false;
        // An empty object is valid only when nothing follows it.
        if (take('}')) return at == text.size();
        do {
            std::string key, value;
            if (!string(key) || !take(':') || !valueText(value)) return false;
            line[key] = value;
        } while (take(','));
        return take('}') && at == text.size();
    }

private:
    bool take(char c) {
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    bool string(std::string& out) {
        if (!take('"')) return false;
        while (at < text.size() && text[at] != '"') {
            char c = text[at++];
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c == '\\') {
                if (at >= text.size()) return false;
                c = text[at++];
                switch (c) {
                    case 'n':
                        out += '\n';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    case 'b':
                        out += '\b';
                        break;
                    case 'f':
                        out += '\f';
                        break;
                    case 'u':
                        if (at + 4 > text.size()) return false;
                        out += "\\u" + text.substr(at, 4);
                        at += 4;
                        break;
                    case '"':
                    case '\\':
                    case '/':
                        out += c;
                        break;
                    default:
                        return false;
                }
            } else {
                out += c;
            }
        }
        // Fails when the line ended before the closing quote.
        return take('"');
    }
    // A value that is not a string is taken as written, up to the next ',' or '}', so nested
    // objects and arrays fail. It passes only as true, false or null, or when strtod consumes all
    // of it: 1.5e3 passes, 12ab fails.
    bool valueText(std::string& out) {
        if (at < text.size() && text[at] == '"') return string(out);
        const std::size_t start = at;
        while (at < text.size() && text[at] != ',' && text[at] != '}') ++at;
        out = text.substr(start, at - start);
        if (out == "true" || out == "false" || out == "null") return true;
        char* end = nullptr;
        std::strtod(out.c_str(), &end);
        return !out.empty() && end == out.c_str() + out.size();
    }

    // Only a reference is held, so the text must outlive the reader; in parseLog the temporary
    // reader lives only for its statement.
    const std::string& text;
    std::size_t at = 0;
};

}  // namespace

// Splits the log at newlines. A line that does not parse, including an empty line, or that lacks
// frame, t or event, records a test failure but is still appended, so the count of lines stays the
// same.
std::vector<LogLine> parseLog(const std::string& log) {
    std::vector<LogLine> lines;
    std::istringstream in(log);
    std::string text;
    while (std::getline(in, text)) {
        LogLine line;
        EXPECT_TRUE(LineReader(text).read(line)) << "not a JSON object: " << text;
        EXPECT_TRUE(line.count("frame") && line.count("t") && line.count("event")) << text;
        lines.push_back(line);
    }
    return lines;
}

std::vector<LogLine> linesOf(const std::vector<LogLine>& log, const std::string& event) {
    std::vector<LogLine> found;
    for (const LogLine& line : log) {
        // at throws std::out_of_range for a line without an "event" key, which parseLog keeps.
        if (line.at("event") == event) found.push_back(line);
    }
    return found;
}

std::vector<std::pair<std::string, std::string>> snapshot(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    // A missing folder gives an empty list, not an error.
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Anything that is not a regular file is recorded as "<folder>" instead of its contents.
        files.emplace_back(entry.path().string(),
                           entry.is_regular_file() ? readFile(entry.path().string()) : "<folder>");
    }
    // Sorting by path, then by content, removes the directory iterator's ordering, so two
    // snapshots can be compared with ==.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace tooltest
