// The controller of ordinary elements: the base step, and the element's
// rotate and move requests start its timed rotation and movement.
#pragma once

#include "model/LevelElementController.h"

class DefaultController : public LevelElementController {
public:
    explicit DefaultController(LevelElement& element);

    LevelElementController* clone(LevelElement& newElement) const override;
    LevelElement& getElement() override { return *mElement; }
    const LevelElement& getElement() const override { return *mElement; }

private:
    friend class boost::serialization::access;
    DefaultController() = default;
    DefaultController(const DefaultController& other, LevelElement& newElement);
    void connect();
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    LevelElement* mElement = nullptr;
};

BOOST_CLASS_EXPORT_KEY2(DefaultController, "DefaultController")
