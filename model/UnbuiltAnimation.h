// An animation as plain data: stored in files, kept while unbuilt.
#pragma once

#include "model/IAnimation.h"

class UnbuiltAnimation : public IAnimation {
public:
    UnbuiltAnimation() = default;
    UnbuiltAnimation(const std::string& name, bool enabled, bool looping, float length,
                     float timePosition);
    // Copies the five fields of any animation, built or not.
    explicit UnbuiltAnimation(const IAnimation& other);

    std::string getName() const override { return mName; }
    bool isEnabled() const override { return mEnabled; }
    bool isLooping() const override { return mLooping; }
    // Not looping and at or past the end.
    bool hasEnded() const override { return !mLooping && mTimePosition >= mLength; }
    float getLength() const override { return mLength; }
    float getTimePosition() const override { return mTimePosition; }
    void setEnabled(bool enabled) override { mEnabled = enabled; }
    void setLooping(bool looping) override { mLooping = looping; }
    void setTimePosition(float seconds) override { mTimePosition = seconds; }
    // No wrapping and no clamping while unbuilt.
    void addTime(float seconds) override { mTimePosition += seconds; }

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    std::string mName;
    bool mEnabled = false;
    bool mLooping = false;
    float mLength = 0;
    float mTimePosition = 0;
};

BOOST_CLASS_EXPORT_KEY2(UnbuiltAnimation, "UnbuiltAnimation")
