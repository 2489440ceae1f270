// Switches its emitter on or off every time the emitter is triggered,
// whoever triggers it.
#pragma once

#include "model/LevelElementController.h"

// Declared only, since the header uses just pointers and references to the emitter.
class LaserEmitter;

class LaserEmitterController : public LevelElementController {
public:
    explicit LaserEmitterController(LaserEmitter& emitter);

    LevelElementController* clone(LevelElement& newElement) const override;
    LevelElement& getElement() override;
    const LevelElement& getElement() const override;

private:
    friend class boost::serialization::access;
    // For loading only: mElement stays null until serialize reads it.
    LaserEmitterController() = default;
    // Reached through clone, which picks the emitter the copy drives.
    LaserEmitterController(const LaserEmitterController& other, LaserEmitter& newElement);
    void connect();
    void onTriggered(LevelElement& element, LevelElement& by);
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    // The emitter toggled on each trigger, set by every constructor except the default one.
    LaserEmitter* mElement = nullptr;
};

BOOST_CLASS_EXPORT_KEY2(LaserEmitterController, "LaserEmitterController")
