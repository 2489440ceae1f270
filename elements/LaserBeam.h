// One straight, coloured laser beam segment. Its mesh runs from its origin to
// the first solid element in its direction, and it tells that element when
// the hit starts, while it goes on and when it ends. Emitters own one beam,
// mirrors one reflected beam per beam that strikes their face; a beam is
// never stored with a level (its owner makes it again when built).
//
//   auto beam = boost::make_shared<LaserBeam>(LaserBeam::Green, origin, LaserBeam::Direction);
//   beam->setEnvironment(sceneManager, world, sounds);
//   beam->setBuilt(true);
//   beam->castBeam(true);  // its owner does this every frame
#pragma once

#include <OgreVector.h>

#include <boost/weak_ptr.hpp>
#include <memory>
#include <string>

#include "model/LevelElement.h"

class BeamSpark;

class LaserBeam : public LevelElement {
public:
    // Stored as numbers; any int is a value of the type, and reading refuses
    // those that are no colour.
    enum Colour : int { Red = 0, Green = 1, Blue = 2 };

    // How far a beam reaches when it strikes nothing.
    static constexpr float MaxLength = 1500;
    // Struck objects this near the origin are passed over, so that a
    // reflected beam does not strike the mirror it starts on.
    static constexpr float MinHitDistance = 0.1f;
    // A reflection of a beam this deep or deeper makes no new beam: loops of
    // mirrors end there instead of reflecting for ever.
    static constexpr int MaxDepth = 32;

    // The colour's material, and the colour's word ("red", "green", "blue").
    static const char* materialFor(Colour colour);
    static std::string colourWord(Colour colour);
    // One of the three words; anything else raises ValidationException
    // naming the property.
    static Colour colourFromWord(const std::string& property, const std::string& word);

    LaserBeam(Colour colour, const Ogre::Vector3& origin, const Ogre::Vector3& direction);
    // Ends the current hit first: what it struck is told.
    ~LaserBeam() override;

    std::string getTypeName() const override { return "LaserBeam"; }
    LevelElement* clone() const override;
    void collide(LevelElement& other) override;
    // Its marks are spaced by its length: every beam has its own material.
    bool changesItsMaterial() const override { return true; }
    // Built beams never cast shadows.
    void setBuilt(bool built) override;

    Colour getColour() const { return mColour; }
    // A colour outside the three is kept but changes no material.
    void setColour(Colour colour);
    const Ogre::Vector3& getOrigin() const { return mOrigin; }
    const Ogre::Vector3& getDirection() const { return mDirection; }
    // Each stores the values, then casts at once when the beam is built.
    void setOrigin(const Ogre::Vector3& origin);
    void setDirection(const Ogre::Vector3& direction);
    void setOriginAndDirection(const Ogre::Vector3& origin, const Ogre::Vector3& direction);

    // 1 for an emitter's beam, one more for each reflection after it.
    int getDepth() const { return mDepth; }
    void setDepth(int depth) { mDepth = depth; }

    // Finds what the beam strikes, stretches the mesh to it and tells the
    // struck element. With notifyTargets false (the level editor) only
    // mirrors are told of a new hit; a continuing hit is always told. Only
    // on a built beam.
    void castBeam(bool notifyTargets);
    // The length found by the last cast (MaxLength before the first).
    float getLength() const { return mLength; }
    // Casts made in this process, and the seconds spent in them (casts run
    // inside other casts count once, in their outermost cast): for the
    // benches.
    static unsigned long castsMade();
    static double castSeconds();

    // The glow where the beam strikes: null while unbuilt.
    const BeamSpark* getSpark() const { return mSpark.get(); }

    // The element last told that this beam started to hit it, if it lives.
    ElementPtr getCurrentlyHitting() const { return mCurrentlyHitting.lock(); }

    // "Origin_X/Y/Z", "Direction_X/Y/Z" (floats; bad text raises
    // boost::bad_lexical_cast), "Colour" (a colour word; other text raises
    // ValidationException), then the element's own. Nothing changes on a
    // refusal.
    void setProperty(const std::string& name, const std::string& value) override;
    PropertyMap getProperties() const override;

private:
    friend class boost::serialization::access;
    // What a stored beam is made as before it is read.
    LaserBeam();
    LaserBeam(const LaserBeam& other);
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    void fitMesh(float length);
    void endHit();

    Ogre::Vector3 mOrigin = Ogre::Vector3::ZERO;
    Ogre::Vector3 mDirection = Ogre::Vector3::UNIT_Z;
    Colour mColour = Red;
    WeakElementPtr mCurrentlyHitting;
    int mDepth = 1;
    float mLength = MaxLength;
    // Set while this beam casts: a listener that moves the beam from inside
    // its own notification gets no second, nested cast.
    bool mCasting = false;
    std::unique_ptr<BeamSpark> mSpark;
};

BOOST_CLASS_EXPORT_KEY2(LaserBeam, "LaserBeam")
