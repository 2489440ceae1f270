// The end of a level: touching it takes the player to the next level.
#pragma once

#include "model/LevelElement.h"

class Exit : public LevelElement {
public:
    explicit Exit(const std::string& nextLevelFilename);

    std::string getTypeName() const override { return "Exit"; }
    LevelElement* clone() const override;
    void collide(LevelElement& other) override;

    // "NextLevelFilename", "PlayerReachedSound", then the element's own.
    void setProperty(const std::string& name, const std::string& value) override;
    PropertyMap getProperties() const override;

    std::string getNextLevelFilename() const { return mNextLevelFilename; }
    std::string getPlayerReachedSound() const { return mPlayerReachedSound; }

private:
    friend class boost::serialization::access;
    Exit() = default;
    Exit(const Exit& other) = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    std::string mNextLevelFilename;
    std::string mPlayerReachedSound;
};

BOOST_CLASS_EXPORT_KEY2(Exit, "Exit")
