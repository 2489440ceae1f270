// The receiver's controller: asks its mode handler whether a beam starting
// or ending its hit counts, and when it does, triggers every element named in
// its target list. Beams of colours the receiver does not respond to are not
// seen at all. The receiver can itself be turned and moved like any element.
#pragma once

#include <boost/serialization/access.hpp>
#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>
#include <set>
#include <string>
#include <vector>

#include "model/LevelElement.h"
#include "model/LevelElementController.h"

class LaserReceiver;

class LaserReceiverController : public LevelElementController {
public:
    // Decides when a hit counts (elements/IModeHandler.h).
    class IModeHandler;
    // The one mode handler: the six modes of the table in ModeHandler.h.
    class ModeHandler;
    typedef boost::shared_ptr<IModeHandler> ModeHandlerPtr;
    typedef Notification<void()> TriggerSignal;
    // The receiver fired: on the start (true) or the end (false) of the
    // beam's hit.
    typedef Notification<void(LaserReceiver& receiver, const LaserBeam& beam, bool start)>
        FiredSignal;

    // Mode "trigger_every_either", no targets.
    explicit LaserReceiverController(LaserReceiver& receiver);
    ~LaserReceiverController() override;

    // Same mode (not yet triggered) and target names; targets are resolved
    // again for the clone.
    LevelElementController* clone(LevelElement& newElement) const override;
    LevelElement& getElement() override;
    const LevelElement& getElement() const override;
    // Connects the trigger to every element named in ToTrigger that the
    // level has, in list order (a name listed twice triggers twice). The
    // targets are not kept alive by the receiver: one that leaves the level
    // is no longer triggered.
    void resolveTargets(std::map<std::string, ElementPtr> elements) override;

    // "ToTrigger" (names split at blanks and punctuation, underscores
    // included) and "Mode" (one of the six mode words; another text raises
    // ValidationException and keeps the mode), then the base properties.
    void setProperty(const std::string& name, const std::string& value) override;
    PropertyMap getProperties() const override;

    // The beam handlers connected to the receiver's hit notifications.
    void onHitStarted(LevelElement& target, const LaserBeam& beam, const Ogre::Vector3& point);
    void onHitEnded(LevelElement& target, const LaserBeam& beam);

    const ModeHandlerPtr& getModeHandler() const { return mModeHandler; }
    // A new handler with that mode, not yet triggered. Values outside the
    // six modes change nothing.
    void setMode(int mode);
    int getMode() const;
    const std::vector<std::string>& getTargets() const { return mToTrigger; }
    void setTargets(const std::vector<std::string>& names) { mToTrigger = names; }
    // Whether a beam of a colour the receiver responds to strikes it now.
    bool isLit() const { return !mLitBy.empty(); }

    boost::signals2::connection connectFired(const FiredSignal::slot_type& slot);

    // The pieces of a text split at every blank and punctuation character,
    // empty pieces dropped.
    static std::vector<std::string> splitWords(const std::string& text);

private:
    friend class boost::serialization::access;
    LaserReceiverController();
    LaserReceiverController(const LaserReceiverController& other, LaserReceiver& newReceiver);
    void connect();
    // Raises the trigger, plays the receiver's sound and tells listeners.
    void fire(const LaserBeam& beam, bool start);
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    LaserReceiver* mElement = nullptr;
    ModeHandlerPtr mModeHandler;
    std::vector<std::string> mToTrigger;
    TriggerSignal mTrigger;
    FiredSignal mFired;
    // The responding beams striking the receiver now.
    std::set<const LaserBeam*> mLitBy;
    // Set while the targets run: a target that makes a beam strike or leave
    // this receiver again (an emitter it switches) must not start another
    // round inside this one, or the two would switch each other for ever.
    bool mFiring = false;
};

BOOST_CLASS_EXPORT_KEY2(LaserReceiverController, "LaserReceiverController")
