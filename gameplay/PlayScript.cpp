/*
 * Reads play scripts line by line into timed steps, checking each line as it goes and throwing
 * PlayScriptError with the file and line at the first problem. One action table, ScriptActions,
 * serves the name lookup in both directions and the list of actions in error messages.
 * parseSeconds checks every time in the file. The end line may stand anywhere in the file; the
 * check that no step lies after it runs once the whole file has been read.
 */
#include "gameplay/PlayScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// The action words a script may use, in the order error messages list them. actionName and
// parseAction both search this table, so a word added here becomes usable in scripts and nameable
// at once.
const std::pair<const char*, GameOptions::KeyAssignment> ScriptActions[] = {
    {"Left", GameOptions::MoveLeft}, {"Right", GameOptions::MoveRight}, {"Jump", GameOptions::Jump},
    {"Attack", GameOptions::Attack}, {"Use", GameOptions::Use},         {"Look", GameOptions::Look},
    {"Pause", GameOptions::Pause}};

// A time in seconds: a plain non-negative number, nothing after it.
bool parseSeconds(const std::string& word, double& seconds) {
    std::istringstream in(word);
    in >> seconds;
    // The whole word must be read. "3x" reads 3 but leaves "x", so peek is not at the end and the
    // word fails; "-1" fails the sign test.
    return in && in.peek() == std::char_traits<char>::eof() && std::isfinite(seconds) &&
           seconds >= 0;
}

std::string secondsText(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

std::string actionList() {
    std::string list;
    for (const auto& known : ScriptActions)
        list += (list.empty() ? "" : ", ") + std::string(known.first);
    return list;
}

}  // namespace

std::string PlayScript::actionName(GameOptions::KeyAssignment action) {
    for (const auto& known : ScriptActions) {
        if (known.second == action) return known.first;
    }
    return "";
}

bool PlayScript::parseAction(const std::string& word, GameOptions::KeyAssignment& action) {
    for (const auto& known : ScriptActions) {
        if (word == known.first) {
            action = known.second;
            return true;
        }
    }
    return false;
}

PlayScript PlayScript::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw PlayScriptError(path + ": cannot be read");
    return parse(in, path);
}

PlayScript PlayScript::parse(std::istream& in, const std::string& fileName) {
    PlayScript script;
    script.mFileName = fileName;
    std::string text;
    int line = 0;
    double lastSeconds = 0;
    while (std::getline(in, text)) {
        ++line;
        const auto fail = [&](const std::string& message) {
            throw PlayScriptError(fileName + ":" + std::to_string(line) + ": " + message);
        };
        // Everything from the first "#" on is dropped before splitting. So "4.3 tap Jump # hop"
        // gives three words, and a line holding only a comment is skipped as empty.
        std::istringstream words(text.substr(0, text.find('#')));
        std::vector<std::string> word;
        for (std::string w; words >> w;) word.push_back(w);
        if (word.empty()) continue;

        // The end line is tested before the time is parsed and never touches lastSeconds, so it
        // takes no part in the order of times: "end 30" may come first.
        if (word[0] == "end") {
            if (script.hasEnd()) fail("a second \"end\" line");
            if (word.size() != 2 || !parseSeconds(word[1], script.mEndSeconds))
                fail("expected \"end <seconds>\"");
            continue;
        }
        double seconds = 0;
        if (!parseSeconds(word[0], seconds))
            fail("\"" + word[0] + "\" is not a time in seconds (or \"end\")");
        // Equal times pass, so several steps may share one moment; 2.0 after 2.5 fails.
        if (seconds < lastSeconds)
            fail("the times go back (the line before is at " + secondsText(lastSeconds) + " s)");
        lastSeconds = seconds;
        if (word.size() < 2) fail("expected press, release, tap or close after the time");
        const std::string& verb = word[1];
        if (verb == "close") {
            if (word.size() != 2) fail("\"close\" takes nothing after it");
            script.mSteps.push_back({seconds, Step::CloseSigns, GameOptions::Quit, line});
            continue;
        }
        Step::Kind kind = Step::Press;
        if (verb == "press") {
            kind = Step::Press;
        } else if (verb == "release") {
            kind = Step::Release;
        } else if (verb == "tap") {
            kind = Step::Tap;
        } else {
            fail("unknown verb \"" + verb + "\" (press, release, tap or close)");
        }
        if (word.size() != 3) fail("expected <seconds> " + verb + " <action>");
        GameOptions::KeyAssignment action = GameOptions::Quit;
        if (!parseAction(word[2], action))
            fail("unknown action \"" + word[2] + "\" (" + actionList() + ")");
        script.mSteps.push_back({seconds, kind, action, line});
    }
    // A step exactly at the end time is accepted. With "end 30", a step at 30 passes, while one at
    // 30.5 fails and is reported at its own line.
    for (const Step& step : script.mSteps) {
        if (script.hasEnd() && step.seconds > script.mEndSeconds)
            throw PlayScriptError(fileName + ":" + std::to_string(step.line) +
                                  ": after the end of the script (" +
                                  secondsText(script.mEndSeconds) + " s)");
    }
    return script;
}
