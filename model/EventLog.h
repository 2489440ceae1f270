// The event log of a headless play: one JSON object per line, each with the
// frame it happened in ("frame": frames played before it), the game time
// ("t": frame x frame time), the event's name ("event") and its own fields.
// Element kinds write their events from their event sources
// (model/EventSources.h); whoever runs the frames keeps the clock.
//
//   log.write("pickup", {{"element", pickup.getName()}, {"effect", "increased_jump"}});
//   // {"frame":1040,"t":17.3333,"event":"pickup","element":"P_JumpIdol","effect":"increased_jump"}
#pragma once

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

// "..." with the characters JSON needs escaped (quotes, backslashes,
// control characters); bytes that are not UTF-8 become U+FFFD.
std::string jsonString(const std::string& text);
// Six significant digits; NaN and infinities, which JSON cannot hold, are
// written as null.
std::string jsonNumber(double number);

// One "key": value pair of a log line.
class JsonField {
public:
    JsonField(std::string key, const std::string& text)
        : mKey(std::move(key)), mValue(jsonString(text)) {}
    JsonField(std::string key, const char* text) : mKey(std::move(key)), mValue(jsonString(text)) {}
    JsonField(std::string key, bool flag) : mKey(std::move(key)), mValue(flag ? "true" : "false") {}
    template <class Integer,
              std::enable_if_t<
                  std::is_integral<Integer>::value && !std::is_same<Integer, bool>::value, int> = 0>
    JsonField(std::string key, Integer number)
        : mKey(std::move(key)), mValue(std::to_string(number)) {}
    JsonField(std::string key, double number) : mKey(std::move(key)), mValue(jsonNumber(number)) {}
    JsonField(std::string key, float number) : JsonField(std::move(key), double(number)) {}

    const std::string& key() const { return mKey; }
    // The value as JSON text.
    const std::string& value() const { return mValue; }

private:
    std::string mKey;
    std::string mValue;
};

class EventLog {
public:
    explicit EventLog(std::ostream& out) : mOut(out) {}

    // Where the run is: frames played so far and the game time they make.
    void setClock(long frame, double seconds) {
        mFrame = frame;
        mSeconds = seconds;
    }
    long frame() const { return mFrame; }
    double seconds() const { return mSeconds; }

    // The running level's timer (seconds neither paused nor time-paused),
    // for events that report it; 0 until one is set.
    void setLevelTimer(std::function<float()> timer) { mLevelTimer = std::move(timer); }
    float levelTime() const { return mLevelTimer ? mLevelTimer() : 0.0f; }

    // Writes one line: frame, t, event, then the fields in the order given.
    void write(const std::string& event, std::initializer_list<JsonField> fields = {});
    void write(const std::string& event, const std::vector<JsonField>& fields);

private:
    template <class Fields>
    void writeLine(const std::string& event, const Fields& fields);

    std::ostream& mOut;
    long mFrame = 0;
    double mSeconds = 0;
    std::function<float()> mLevelTimer;
};
