// A lever: when the player works it (the Use action) or something triggers
// it, it flips, plays its switch sound and acts on the elements it names:
// triggers them, or starts their timed rotation or movement. It may be
// limited to a number of uses, counted also across saving and loading.
#pragma once

#include <boost/serialization/access.hpp>
#include <boost/serialization/export.hpp>
#include <string>
#include <vector>

#include "model/LevelElement.h"
#include "model/LevelElementController.h"

class ButtonController : public LevelElementController {
public:
    enum Action { Trigger = 0, Rotate = 1, Move = 2 };
    typedef Notification<void()> ActSignal;
    // The lever was worked: acted is false when it was used up and did
    // nothing.
    typedef Notification<void(ButtonController& button, bool acted)> PressedSignal;

    // Unlimited, action "rotate", no targets.
    explicit ButtonController(LevelElement& element);

    // Every field but the connections to targets (resolved again).
    LevelElementController* clone(LevelElement& newElement) const override;
    LevelElement& getElement() override { return *mElement; }
    const LevelElement& getElement() const override { return *mElement; }
    // Connects the action in force now to every named element the level
    // has, in list order; names not in the level are skipped. Resolving
    // again adds to the connections made before. Targets are not kept alive
    // by the lever: one that leaves the level is no longer acted on.
    void resolveTargets(std::map<std::string, ElementPtr> elements) override;

    // "ToActOn" (names split at ";", empty pieces dropped, blanks kept),
    // "MaxTimesTriggered" (below -1 is -1, unlimited) and "Action"
    // ("trigger", "rotate", "move"; another word raises ValidationException
    // and keeps the action), then the base properties.
    void setProperty(const std::string& name, const std::string& value) override;
    PropertyMap getProperties() const override;

    // Works the lever once (see the .cpp for the animation).
    void press();

    int getTimesTriggered() const { return mTimesTriggered; }
    int getMaxTimesTriggered() const { return mMaxTimesTriggered; }
    void setMaxTimesTriggered(int maximum) { mMaxTimesTriggered = maximum < -1 ? -1 : maximum; }
    Action getAction() const { return mAction; }
    void setAction(Action action) { mAction = action; }
    const std::vector<std::string>& getTargets() const { return mToActOn; }
    void setTargets(const std::vector<std::string>& names) { mToActOn = names; }

    boost::signals2::connection connectAct(const ActSignal::slot_type& slot);
    boost::signals2::connection connectPressed(const PressedSignal::slot_type& slot);

    // The words of the actions, and back (-1 for another word).
    static std::string actionName(int action);
    static int parseAction(const std::string& word);

private:
    friend class boost::serialization::access;
    ButtonController() = default;
    ButtonController(const ButtonController& other, LevelElement& newElement);
    void connect();
    void flipLever();
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    LevelElement* mElement = nullptr;
    int mTimesTriggered = 0;
    int mMaxTimesTriggered = -1;
    Action mAction = Rotate;
    std::vector<std::string> mToActOn;
    ActSignal mAct;
    PressedSignal mPressed;
    // Set while the targets run: two levers that name each other (or one
    // that names itself) would otherwise press each other without end.
    bool mPressing = false;
};

BOOST_CLASS_EXPORT_KEY2(ButtonController, "ButtonController")
