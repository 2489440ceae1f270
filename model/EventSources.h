// Where the event log's events come from. Each element kind registers, in a
// file next to its own code, an event source: a function that is given each
// element of that kind in a recorded run and connects to the notifications
// the element already raises, writing a line to the log when they fire.
// Nothing central knows the kinds. A kind that makes elements during play
// (beams, projectiles) hands each new one to recorder.attach() from its own
// source, and the new element's kind writes its events in turn.
//
// A new kind plugs in with one static registration in its own .cpp:
//
//   static EventSourceRegistration gEmitterEvents("LaserEmitter",
//       [](LevelElement& element, EventRecorder& recorder) {
//           auto& emitter = static_cast<LaserEmitter&>(element);
//           recorder.keep(emitter.connectSwitched([&recorder](LaserEmitter& e, bool on) {
//               recorder.log().write("emitter", {{"element", e.getName()}, {"on", on}});
//           }));
//       });
//
// Keep every connection with recorder.keep(): it is cut when the recording
// ends, so a source's lambdas never outlive the log they write to.
#pragma once

#include <boost/signals2/connection.hpp>
#include <boost/weak_ptr.hpp>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/EventLog.h"

class Level;
class LevelElement;

class EventRecorder {
public:
    explicit EventRecorder(EventLog& log) : mLog(log) {}
    // Cuts every kept connection.
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    EventLog& log() { return mLog; }

    // Gives the element to every registered source that wants it; an
    // element already attached is left alone.
    void attach(LevelElement& element);
    // Attaches every element of the level, in its order (by name).
    void attachLevel(const Level& level);

    // Holds the connection until the recording ends.
    void keep(const boost::signals2::connection& connection);

private:
    EventLog& mLog;
    struct Attached {
        // Tells a new element at the address of a destroyed one; empty for
        // an element no shared pointer holds.
        boost::weak_ptr<const LevelElement> element;
        bool shared;
    };
    std::vector<boost::signals2::connection> mConnections;
    std::map<const LevelElement*, Attached> mAttached;
};

typedef std::function<void(LevelElement& element, EventRecorder& recorder)> EventSource;
typedef std::function<bool(const LevelElement& element)> ElementFilter;

struct EventSourceRegistration {
    // For every element whose getTypeName() is typeName.
    EventSourceRegistration(const std::string& typeName, EventSource source);
    // For every element the filter accepts (a controller's class, say).
    EventSourceRegistration(ElementFilter filter, EventSource source);
};
