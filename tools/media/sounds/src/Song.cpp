/*
 * Parses the text of a .song file into a Song in two phases. The first phase reads line by line,
 * strips comments and collects settings, instruments and patterns of Step values. It stores each
 * track line with its line number appended. The second phase runs once the file is read: it
 * expands each track's pattern names into steps, folds holds into NoteEvents and checks that every
 * track is as long as the first. Any exception raised inside is rethrown as one std::runtime_error
 * that starts with the source name and line.
 */
#include "Song.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

namespace synth {

namespace {

enum class StepKind { Note, Hold, Rest };

// One pattern step before it becomes a NoteEvent; a default Step is a rest, which is what "rest"
// bars are filled with.
struct Step {
    StepKind kind = StepKind::Rest;
    std::vector<int> notes;
    float velocity = 0.85f;
};

// Carries only a message; parse adds the location when it rethrows.
class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Drum hits use note 60, at velocity 0.7 for "x" and 1.0 for "X". Every token other than "-" or
// "." is read as notes, so a bad token throws from parseNoteName.
Step parseStep(const std::string& token) {
    Step step;
    if (token == "-") {
        step.kind = StepKind::Hold;
    } else if (token == ".") {
        step.kind = StepKind::Rest;
    } else if (token == "x" || token == "X") {
        step.kind = StepKind::Note;
        step.notes.push_back(60);
        step.velocity = token == "X" ? 1.0f : 0.7f;
    } else {
        step.kind = StepKind::Note;
        // Chord parts are split on "+": "C4+E4+G4" gives 60, 64 and 67, and an empty part, as in
        // "C4++E4", throws.
        std::stringstream parts(token);
        std::string part;
        while (std::getline(parts, part, '+')) step.notes.push_back(parseNoteName(part));
    }
    return step;
}

// Accepts only text that std::stod reads completely: "0.35" passes, while "3x" stops after one
// character and "abc" makes stod throw, and both of these are reported as not a number.
double parseNumber(const std::string& text) {
    std::size_t used = 0;
    double value = 0.0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (text.empty() || used != text.size()) throw ParseError("'" + text + "' is not a number");
    return value;
}

}  // namespace

// Takes the letter's semitone within its octave, shifts it by one for "#" or "b", then requires
// exactly one octave digit from 0 to 8.
int parseNoteName(const std::string& text) {
    static const int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G')
        throw ParseError("'" + text + "' is not a note");
    int note = kOffsets[text[0] - 'A'];
    std::size_t i = 1;
    if (text[i] == '#') {
        ++note;
        ++i;
    } else if (text[i] == 'b') {
        --note;
        ++i;
    }
    if (i + 1 != text.size() || text[i] < '0' || text[i] > '8')
        throw ParseError("'" + text + "' is not a note");
    // Octave 4 adds 12 × 5 = 60, so "F#3" is (5 + 1) + 48 = 54 and "Cb0" is −1 + 12 = 11.
    return note + 12 * (text[i] - '0' + 1);
}

Song Song::parse(std::istream& in, const std::string& sourceName) {
    Song song;
    std::map<std::string, int> instrumentIndex;
    std::map<std::string, std::vector<Step>> patterns;
    std::string currentPattern;
    // Holds an instrument index and the track's pattern words. These are expanded only after the
    // whole file is read, so a track may name a pattern defined further down.
    std::vector<std::pair<int, std::vector<std::string>>> trackLines;
    std::string line;
    int lineNumber = 0;
    try {
        while (std::getline(in, line)) {
            ++lineNumber;
            // A comment starts with "#" as a word of its own ("F#4" is a note).
            for (std::size_t hash = line.find('#'); hash != std::string::npos;
                 hash = line.find('#', hash + 1)) {
                if (hash == 0 || std::isspace(static_cast<unsigned char>(line[hash - 1]))) {
                    line.erase(hash);
                    break;
                }
            }
            std::istringstream words(line);
            std::vector<std::string> w;
            for (std::string word; words >> word;) w.push_back(word);
            if (w.empty()) continue;

            // "pattern NAME steps..." on one line is a whole pattern.
            const bool oneLinePattern = currentPattern.empty() && w[0] == "pattern" && w.size() > 2;
            if (oneLinePattern) {
                // "rest" cannot be a pattern name because track lines use it for an empty bar.
                if (patterns.count(w[1]) || w[1] == "rest")
                    throw ParseError("pattern '" + w[1] + "' defined twice");
                currentPattern = w[1];
                w.erase(w.begin(), w.begin() + 2);
            }
            // Inside a multi-line pattern every line is steps until "end", so a keyword such as
            // "tempo" there is read as a note and throws.
            if (!currentPattern.empty()) {
                if (w[0] == "end") {
                    if (patterns[currentPattern].empty())
                        throw ParseError("pattern '" + currentPattern + "' has no steps");
                    currentPattern.clear();
                    continue;
                }
                // One line may hold several bars split by "|"; each is a full bar.
                std::vector<Step> bar;
                auto closeBar = [&]() {
                    // Empty groups, as from a leading "|" or from "| |", are skipped rather than
                    // counted as a short bar.
                    if (bar.empty()) return;
                    if (bar.size() != kStepsPerBar)
                        throw ParseError("a bar of pattern '" + currentPattern + "' has " +
                                         std::to_string(bar.size()) + " steps instead of " +
                                         std::to_string(kStepsPerBar));
                    auto& steps = patterns[currentPattern];
                    steps.insert(steps.end(), bar.begin(), bar.end());
                    bar.clear();
                };
                for (const auto& token : w) {
                    if (token == "|") {
                        closeBar();
                    } else {
                        bar.push_back(parseStep(token));
                    }
                }
                closeBar();
                if (oneLinePattern) currentPattern.clear();
                continue;
            }

            if (w[0] == "tempo" && w.size() == 2) {
                song.tempo = parseNumber(w[1]);
                if (song.tempo < 30.0 || song.tempo > 300.0)
                    throw ParseError("tempo must be 30 to 300");
            } else if (w[0] == "echo" && w.size() == 3) {
                song.echoSteps = parseNumber(w[1]);
                song.echoFeedback = parseNumber(w[2]);
                if (song.echoSteps < 1.0 || song.echoFeedback < 0.0 || song.echoFeedback >= 0.95)
                    throw ParseError("echo needs at least 1 step and a feedback below 0.95");
            } else if (w[0] == "reverb" && w.size() == 2) {
                song.reverbSize = parseNumber(w[1]);
            } else if (w[0] == "quality" && w.size() == 2) {
                song.quality = parseNumber(w[1]);
            } else if (w[0] == "instrument" && w.size() >= 2 && w.size() % 2 == 0) {
                if (instrumentIndex.count(w[1]))
                    throw ParseError("instrument '" + w[1] + "' twice");
                Instrument instrument;
                instrument.name = w[1];
                // The words after the name are taken as key and value pairs; the even word count
                // checked above leaves none over.
                for (std::size_t i = 2; i + 1 < w.size(); i += 2) instrument.set(w[i], w[i + 1]);
                instrumentIndex[w[1]] = static_cast<int>(song.instruments.size());
                song.instruments.push_back(instrument);
            } else if (w[0] == "pattern" && w.size() == 2) {
                if (patterns.count(w[1]) || w[1] == "rest")
                    throw ParseError("pattern '" + w[1] + "' defined twice");
                currentPattern = w[1];
                // Creating the empty entry here lets a second "pattern" line with the same name be
                // caught, and lets "end" find a pattern with no steps.
                patterns[currentPattern];
            } else if (w[0] == "track" && w.size() >= 3) {
                const auto found = instrumentIndex.find(w[1]);
                if (found == instrumentIndex.end())
                    throw ParseError("track for unknown instrument '" + w[1] + "'");
                trackLines.push_back({found->second, {w.begin() + 2, w.end()}});
                // The line number rides along as the last word, so errors in the second phase
                // still point at the track line.
                trackLines.back().second.push_back(std::to_string(lineNumber));
            } else {
                throw ParseError("cannot read '" + line + "'");
            }
        }
        if (!currentPattern.empty())
            throw ParseError("pattern '" + currentPattern + "' has no \"end\"");
        if (trackLines.empty()) throw ParseError("the song has no tracks");

        for (auto& [instrument, names] : trackLines) {
            // Restores the track's own line for error messages, then drops it so only pattern
            // names remain.
            lineNumber = std::stoi(names.back());
            names.pop_back();
            std::vector<Step> steps;
            for (const auto& entry : names) {
                std::string name = entry;
                int repeat = 1;
                const auto star = entry.find('*');
                if (star != std::string::npos) {
                    name = entry.substr(0, star);
                    // The count is truncated to int: "verse*2" and "verse*2.5" both play verse
                    // twice, and "verse*0" throws.
                    repeat = static_cast<int>(parseNumber(entry.substr(star + 1)));
                    if (repeat < 1 || repeat > 256)
                        throw ParseError("bad repeat in '" + entry + "'");
                }
                std::vector<Step> body;
                if (name == "rest") {
                    body.assign(kStepsPerBar, Step{});
                } else {
                    const auto found = patterns.find(name);
                    if (found == patterns.end()) throw ParseError("unknown pattern '" + name + "'");
                    body = found->second;
                }
                for (int r = 0; r < repeat; ++r)
                    steps.insert(steps.end(), body.begin(), body.end());
            }
            Track track;
            track.instrument = instrument;
            track.steps = static_cast<int>(steps.size());
            // A Note step opens an event of length 1, and each "-" directly after it adds a step:
            // "C5 - - ." gives one event at step 0 with length 3. A "-" after a rest, or at the
            // very start, touches no event and stays silent.
            for (int i = 0; i < track.steps; ++i) {
                const Step& s = steps[i];
                if (s.kind == StepKind::Note) {
                    track.events.push_back({i, 1, s.notes, s.velocity});
                } else if (s.kind == StepKind::Hold && !track.events.empty() &&
                           track.events.back().step + track.events.back().length == i) {
                    ++track.events.back().length;
                }
            }
            // The first resolved track sets the song length, and every later track must match it.
            if (song.totalSteps == 0) song.totalSteps = track.steps;
            if (track.steps != song.totalSteps)
                throw ParseError("track is " + std::to_string(track.steps) +
                                 " steps long but the first track is " +
                                 std::to_string(song.totalSteps));
            song.tracks.push_back(std::move(track));
        }
    } catch (const std::exception& e) {
        // Catches ParseError and library exceptions alike, so every fault reaches the caller as
        // "name:line: message".
        throw std::runtime_error(sourceName + ":" + std::to_string(lineNumber) + ": " + e.what());
    }
    return song;
}

}  // namespace synth
