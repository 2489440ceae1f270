/*
 * Keeps one process-wide list of filter and source pairs, which the registration constructors add
 * to. An EventRecorder hands each element to every source whose filter accepts it. attach records
 * each element's address with a weak pointer, so attaching the same live element again does
 * nothing, while a new element at a destroyed one's address is attached afresh. attachLevel simply
 * runs attach over the level's elements. Every connection a source keeps is disconnected when the
 * recorder is destroyed.
 */
#include "model/EventSources.h"

#include "model/Level.h"
#include "model/LevelElement.h"

namespace {

struct RegisteredSource {
    ElementFilter filter;
    EventSource source;
};

// Made on first use: registrations run during static initialisation.
std::vector<RegisteredSource>& sources() {
    static std::vector<RegisteredSource> registered;
    return registered;
}

}  // namespace

EventSourceRegistration::EventSourceRegistration(const std::string& typeName, EventSource source) {
    // The type-name form is turned into a filter that compares getTypeName() with a captured copy
    // of the name, so both constructors store the same kind of entry.
    sources().push_back(
        {[typeName](const LevelElement& element) { return element.getTypeName() == typeName; },
         std::move(source)});
}

EventSourceRegistration::EventSourceRegistration(ElementFilter filter, EventSource source) {
    sources().push_back({std::move(filter), std::move(source)});
}

EventRecorder::~EventRecorder() {
    for (boost::signals2::connection& connection : mConnections) connection.disconnect();
}

void EventRecorder::attach(LevelElement& element) {
    auto found = mAttached.find(&element);
    // Returns early when already attached, except for a shared element whose weak pointer has
    // expired: another element now at that address is attached again. An entry with shared false
    // always returns here.
    if (found != mAttached.end() && (!found->second.shared || !found->second.element.expired()))
        return;
    const boost::weak_ptr<const LevelElement> weak = element.weak_from_this();
    // The entry is recorded before any source runs, so a source that attaches this same element
    // again returns at once.
    mAttached[&element] = Attached{weak, !weak.expired()};
    for (const RegisteredSource& registered : sources()) {
        if (registered.filter(element)) registered.source(element, *this);
    }
}

void EventRecorder::attachLevel(const Level& level) {
    for (const auto& entry : level.getElements()) attach(*entry.second);
}

void EventRecorder::keep(const boost::signals2::connection& connection) {
    mConnections.push_back(connection);
}
