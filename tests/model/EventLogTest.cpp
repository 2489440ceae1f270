// The event log's lines and the event sources element kinds register.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

#include "model/EventLog.h"
#include "model/EventSources.h"
#include "model/IRepresentation.h"
#include "model/Exit.h"
#include "model/Level.h"
#include "model/LevelElement.h"

namespace {

// Until setClock is called, the frame and time read 0. Each line opens with frame, t and event,
// then lists the fields in the order given. Numbers print without trailing zeros, so -3.0 is -3
// and 12.25f is 12.25, and booleans print as false.
TEST(EventLogTest, EachEventIsOneLineWithFrameTimeNameAndFieldsInOrder) {
    std::ostringstream out;
    EventLog log(out);
    log.write("start", {{"level", "A.level"}, {"elements", 3}});
    log.setClock(90, 1.5);
    log.write("damaged", {{"element", "Player"}, {"amount", 12}, {"health", 88}, {"by", "Beam"}});
    log.write("emitter", {{"element", "E"}, {"on", false}});
    log.write("position", {{"element", "Player"}, {"x", 12.25f}, {"y", -3.0}});
    EXPECT_EQ(out.str(),
              "{\"frame\":0,\"t\":0,\"event\":\"start\",\"level\":\"A.level\",\"elements\":3}\n"
              "{\"frame\":90,\"t\":1.5,\"event\":\"damaged\",\"element\":\"Player\",\"amount\":12,"
              "\"health\":88,\"by\":\"Beam\"}\n"
              "{\"frame\":90,\"t\":1.5,\"event\":\"emitter\",\"element\":\"E\",\"on\":false}\n"
              "{\"frame\":90,\"t\":1.5,\"event\":\"position\",\"element\":\"Player\",\"x\":12.25,"
              "\"y\":-3}\n");
}

TEST(EventLogTest, StringsAreEscapedAsJsonNeeds) {
    EXPECT_EQ(jsonString("plain"), "\"plain\"");
    // Quotes and backslashes each get a backslash in front.
    EXPECT_EQ(jsonString("say \"hi\"\\now"), "\"say \\\"hi\\\"\\\\now\"");
    // Newline, tab and carriage return use their short escapes. Other control bytes, DEL 0x7f
    // included, use the four-hex-digit u form.
    EXPECT_EQ(jsonString("a\nb\tc\r\x01\x1f\x7f"), "\"a\\nb\\tc\\r\\u0001\\u001f\\u007f\"");
    // UTF-8 passes; stray bytes and overlong forms become U+FFFD.
    EXPECT_EQ(jsonString("caf\xc3\xa9 \xe2\x82\xac"), "\"caf\xc3\xa9 \xe2\x82\xac\"");
    // The byte 0xff cannot start a UTF-8 sequence, and the final 0xc3 lead byte has no
    // continuation. Each becomes one U+FFFD, with the a kept between them.
    EXPECT_EQ(jsonString("\xff"
                         "a\xc3"),
              "\"\\ufffda\\ufffd\"");
    // The overlong pair gives two replacement characters, one per byte, and not one for the pair.
    EXPECT_EQ(jsonString("\xc0\xaf"), "\"\\ufffd\\ufffd\"");
    // The explicit length of 8 keeps the embedded NUL; built from the literal alone, the string
    // would end after nul.
    EXPECT_EQ(jsonString(std::string("nul\0byte", 8)), "\"nul\\u0000byte\"");
}

// NaN and infinity have no JSON form and become null, and negative zero prints as 0. 1040/60 is
// 17.333..., printed to six significant digits as 17.3333, while 570.5 is exact and prints in
// full.
TEST(EventLogTest, NumbersJsonCannotHoldAreNull) {
    EXPECT_EQ(jsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(jsonNumber(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(jsonNumber(-0.0), "0");
    EXPECT_EQ(jsonNumber(1.0 / 60 * 1040), "17.3333");
    EXPECT_EQ(jsonNumber(570.5), "570.5");
}

// A source that is registered for one test-only kind of element.
class Beacon : public LevelElement {
public:
    // The type name must match the string the registration below is keyed on, or the source never
    // attaches to this class.
    std::string getTypeName() const override { return "TestBeacon"; }
};

// Counts how often the registered source runs, so a test can check that attaching a level twice
// does not attach an element twice.
int gBeaconsAttached = 0;
// This namespace-scope registration hands each element whose type name is TestBeacon to the
// callback, which writes a beacon line on every position change. The connection is given to
// recorder.keep, and the tests expect it to end when the recorder does.
EventSourceRegistration gBeaconEvents("TestBeacon", [](LevelElement& element,
                                                       EventRecorder& recorder) {
    ++gBeaconsAttached;
    recorder.keep(element.connectPositionChanged([&recorder](const LevelElement& beacon) {
        recorder.log().write("beacon", {{"element", beacon.getName()}});
    }));
});

// Sets the name on the representation and returns the same pointer, so the result can go straight
// to addElement.
ElementPtr named(ElementPtr element, const std::string& name) {
    element->getRepresentation()->setName(name);
    return element;
}

TEST(EventRecorderTest, AKindsSourceHearsItsElementsUntilTheRecordingEnds) {
    std::ostringstream out;
    EventLog log(out);
    Level level;
    level.addElement(named(boost::make_shared<Beacon>(), "B1"));
    level.addElement(named(ElementPtr(new LevelElement()), "Plain"));
    // Reset here, after both elements exist, so only the attachments below are counted.
    gBeaconsAttached = 0;
    {
        EventRecorder recorder(log);
        recorder.attachLevel(level);
        recorder.attachLevel(level);  // once is enough
        EXPECT_EQ(gBeaconsAttached, 1);
        level.getElement("B1").firePositionChanged();
        // No source listens to a plain element's position changes, so this writes nothing.
        level.getElement("Plain").firePositionChanged();
        // An element made during play is handed over by whoever made it.
        auto late = named(boost::make_shared<Beacon>(), "Late");
        // attachLevel covers only elements already in the level, so an element made later must be
        // attached by itself.
        recorder.attach(*late);
        late->firePositionChanged();
    }
    // The recorder is gone, and its kept connections with it, so this change writes nothing and
    // the output holds just the two beacon lines.
    level.getElement("B1").firePositionChanged();
    EXPECT_EQ(out.str(),
              "{\"frame\":0,\"t\":0,\"event\":\"beacon\",\"element\":\"B1\"}\n"
              "{\"frame\":0,\"t\":0,\"event\":\"beacon\",\"element\":\"Late\"}\n");
}

// Every element, whatever its type, logs triggers and rotate and move requests with the name of
// the element that caused them. Each line is stamped with the clock set before the calls.
TEST(EventRecorderTest, EveryElementLogsTriggersAndRequests) {
    std::ostringstream out;
    EventLog log(out);
    Level level;
    level.addElement(named(ElementPtr(new LevelElement()), "Door"));
    level.addElement(named(ElementPtr(new LevelElement()), "Lever"));
    EventRecorder recorder(log);
    recorder.attachLevel(level);
    LevelElement& door = level.getElement("Door");
    LevelElement& lever = level.getElement("Lever");
    log.setClock(3, 0.05);
    door.trigger(lever);
    door.rotate(lever);
    door.move(lever);
    EXPECT_EQ(
        out.str(),
        "{\"frame\":3,\"t\":0.05,\"event\":\"triggered\",\"element\":\"Door\",\"by\":\"Lever\"}\n"
        "{\"frame\":3,\"t\":0.05,\"event\":\"rotate\",\"element\":\"Door\",\"by\":\"Lever\"}\n"
        "{\"frame\":3,\"t\":0.05,\"event\":\"move\",\"element\":\"Door\",\"by\":\"Lever\"}\n");
}

}  // namespace
