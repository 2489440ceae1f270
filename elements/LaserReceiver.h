// The target of the laser puzzles: a crystal on a plinth that reacts when
// beams of its colours begin or stop striking it. What it does then is its
// controller's (LaserReceiverController): trigger the elements it names.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "elements/LaserBeam.h"
#include "model/LevelElement.h"

class ColourMark;
class LaserReceiverController;
namespace Ogre {
class Entity;
}

class LaserReceiver : public LevelElement {
public:
    // Responds to that colour only, no sounds, a new LaserReceiverController.
    explicit LaserReceiver(LaserBeam::Colour colour = LaserBeam::Red);
    ~LaserReceiver() override;

    std::string getTypeName() const override { return "LaserReceiver"; }
    LevelElement* clone() const override;
    void collide(LevelElement& other) override;
    // Built, the receiver also shows the badge of its colour (triangle red,
    // disc green, square blue) on its plinth, lit while a beam it responds
    // to strikes it.
    void setBuilt(bool built) override;
    // Lights or darkens the badge (its controller calls this).
    void showLit(bool lit);
    bool isShownLit() const { return mShownLit; }
    // The badge's entity while built (null without one).
    Ogre::Entity* getMark() const;

    // "RespondsTo" (colour words split at blanks and punctuation: "red;green;";
    // a word that is no colour raises ValidationException and changes
    // nothing), "ActivatedSound", "DeactivatedSound", then the element's own.
    void setProperty(const std::string& name, const std::string& value) override;
    PropertyMap getProperties() const override;

    const std::vector<LaserBeam::Colour>& getRespondsTo() const { return mRespondsTo; }
    void setRespondsTo(const std::vector<LaserBeam::Colour>& colours) { mRespondsTo = colours; }
    bool respondsTo(LaserBeam::Colour colour) const;
    const std::string& getActivatedSound() const { return mActivatedSound; }
    const std::string& getDeactivatedSound() const { return mDeactivatedSound; }

    // The controller, when it is a LaserReceiverController (null otherwise).
    LaserReceiverController* getReceiverController() const;

    // The words of the beam colours, and back (-1 for another word).
    static std::string colourName(int colour);
    static int parseColour(const std::string& word);

private:
    friend class boost::serialization::access;
    LaserReceiver(const LaserReceiver& other);
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    void createMark();
    void destroyMark();

    std::vector<LaserBeam::Colour> mRespondsTo;
    std::string mActivatedSound;
    std::string mDeactivatedSound;
    std::unique_ptr<ColourMark> mMark;
    bool mShownLit = false;
};

BOOST_CLASS_EXPORT_KEY2(LaserReceiver, "LaserReceiver")
