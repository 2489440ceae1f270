// The source of a beam. While switched on, an emitter owns one LaserBeam that
// leaves it at BeamOffset (in the emitter's own frame) along its local X axis
// and follows it as it moves and turns. Its LaserEmitterController switches
// it every time it is triggered (by a receiver or a lever).
#pragma once

#include <OgreVector.h>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <memory>
#include <string>

#include "elements/LaserBeam.h"
#include "model/LevelElement.h"

namespace Ogre {
class Entity;
}
class ColourMark;

class LaserEmitter : public LevelElement {
public:
    typedef Notification<void(LaserEmitter& emitter, bool on)> SwitchedSignal;

    // Off, no beam, offset (0, 0, 0), no sounds, a LaserEmitterController.
    explicit LaserEmitter(LaserBeam::Colour colour);
    // Drops the beam, which ends its hit.
    ~LaserEmitter() override;

    std::string getTypeName() const override { return "LaserEmitter"; }
    // Copies colour, state, offset and sounds; the copy makes its own beam
    // when it is built.
    LevelElement* clone() const override;
    void setEnvironment(Ogre::SceneManager* sceneManager, Physics::World* world,
                        SoundManager* soundManager) override;
    void collide(LevelElement& other) override;
    void update(float frameTime) override;
    // Built, the emitter also wears the badge of its colour (triangle red,
    // disc green, square blue) on its side, lit while it is on.
    void setBuilt(bool built) override;
    // The badge's entity while built (null without one).
    Ogre::Entity* getMark() const;

    LaserBeam::Colour getColour() const { return mColour; }
    // The beam there is keeps its colour: the next one takes the new one.
    void setColour(LaserBeam::Colour colour);
    const Ogre::Vector3& getBeamOffset() const { return mBeamOffset; }
    void setBeamOffset(const Ogre::Vector3& offset);
    bool isActivated() const { return mIsActivated; }
    const std::string& getTurnOnSound() const { return mTurnOnSound; }
    const std::string& getTurnOffSound() const { return mTurnOffSound; }

    // On becomes off and off on, with the beam made or dropped.
    void toggle();
    bool hasBeam() const { return static_cast<bool>(mBeam); }
    // Throws std::logic_error when the emitter has no beam.
    LaserBeam& getBeam() const;

    // Where the beam starts and where it goes, from the emitter's pose: the
    // offset turned with the emitter, along its local X axis (+X also when
    // the offset's X is 0).
    Ogre::Vector3 beamOrigin() const;
    Ogre::Vector3 beamDirection() const;

    // After every switch, with the new state.
    boost::signals2::connection connectSwitched(const SwitchedSignal::slot_type& slot);

    // "Colour" (a colour word), "BeamOffset_X/Y/Z" (floats), "IsActivated"
    // ("0"/"1"; switches only when it differs), "TurnOnSound",
    // "TurnOffSound", then the element's own. Bad text changes nothing:
    // boost::bad_lexical_cast for numbers and flags, ValidationException for
    // a word that is no colour.
    void setProperty(const std::string& name, const std::string& value) override;
    PropertyMap getProperties() const override;

private:
    friend class boost::serialization::access;
    LaserEmitter();
    LaserEmitter(const LaserEmitter& other);
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    void connectReaim();
    void createBeam();
    void reaim();
    void playSwitchSound(const std::string& sound) const;
    void createMark();
    void showMark();

    LaserBeam::Colour mColour = LaserBeam::Red;
    boost::shared_ptr<LaserBeam> mBeam;
    bool mIsActivated = false;
    Ogre::Vector3 mBeamOffset = Ogre::Vector3::ZERO;
    std::string mTurnOnSound;
    std::string mTurnOffSound;
    SwitchedSignal mSwitched;
    // Switches running inside one another.
    int mSwitchDepth = 0;
    bool mDying = false;
    std::unique_ptr<ColourMark> mMark;
};

BOOST_CLASS_EXPORT_KEY2(LaserEmitter, "LaserEmitter")
