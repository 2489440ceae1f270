// The prototypes the editor always offers, and writes to the elements folder
// when it closes (replacing files of the same names). Fields the table does
// not mention keep the defaults of their classes.
#include <OgreVector.h>

#include <boost/make_shared.hpp>
#include <limits>

#include "editor/Prototypes.h"
#include "elements/Enemy.h"
#include "elements/EnemyPrototypes.h"
#include "elements/LaserEmitter.h"
#include "elements/LaserPrototypes.h"
#include "elements/LaserReceiver.h"
#include "elements/Mirror.h"
#include "elements/Pickup.h"
#include "elements/PickupController.h"
#include "elements/ReceiverPrototypes.h"
#include "model/BackgroundLayer.h"
#include "model/Exit.h"
#include "model/IRepresentation.h"
#include "model/LevelElement.h"
#include "model/PopupController.h"

namespace prototypes {

namespace {

// Static: nothing the player does moves them.
const float StaticMass = std::numeric_limits<float>::max();

// Names the element, gives it its look and makes it static. Walkers (the
// enemies) keep the mass of their class: they must be pushed by the physics
// of their own walk.
ElementPtr shape(const ElementPtr& element, const std::string& name, const std::string& model,
                 const std::string& material, float scale) {
    IRepresentation& look = *element->getRepresentation();
    look.setName(name);
    if (!model.empty()) look.setModelName(model);
    if (!material.empty()) look.setMaterialName(material);
    if (scale > 0) look.setScale(Ogre::Vector3(scale, scale, scale));
    if (!element->walksOnItsOwn()) look.setMass(StaticMass);
    return element;
}

ElementPtr pickup(const std::string& name, const std::string& effect, const std::string& model,
                  const std::string& sound) {
    auto idol = boost::make_shared<Pickup>();
    idol->getPickupController()->setProperty("Effect", effect);
    // The sound the bundled levels' idols make when their power starts.
    idol->setProperty("EffectStartSound", sound);
    return shape(idol, name, model, "", 4.0f);
}

ElementPtr popup() {
    auto sign = boost::make_shared<LevelElement>();
    sign->setController(ControllerPtr(new PopupController(*sign)));
    return shape(sign, "Popup", "cube.mesh", "", 3.0f);
}

ElementPtr enemy(const std::string& name, bool ranged) {
    ElementPtr robot =
        ranged ? enemyprototypes::makeRangedEnemy() : enemyprototypes::makeMeleeEnemy();
    static_cast<Enemy&>(*robot).setDeathSound("death.wav");
    return shape(robot, name, "robot.mesh", "", 0.19f);
}

}  // namespace

PrototypeMap builtIn() {
    const std::vector<ElementPtr> all = {
        shape(boost::make_shared<LevelElement>(), "Start", "", "", 0),
        shape(boost::make_shared<LevelElement>(), "Cube", "cube.mesh", "", 0.3f),
        shape(boost::make_shared<LevelElement>(), "GroundHorizontal", "ground_horizontal.mesh",
              "Stones_Limestone", 0),
        shape(boost::make_shared<LevelElement>(), "GroundVertical", "ground_vertical.mesh",
              "Stones_Limestone", 0),
        shape(boost::make_shared<Exit>(""), "Exit", "exit.mesh", "SOLID/TEX/exit_col.png", 4.5f),
        shape(boost::make_shared<LevelElement>(), "EmitterBase", "laser_emitter_base.mesh",
              "laser_emitter_base", 3.0f),
        shape(laserprototypes::makeEmitter(LaserBeam::Red), "RedEmitter", "", "", 0),
        shape(laserprototypes::makeEmitter(LaserBeam::Green), "GreenEmitter", "", "", 0),
        shape(laserprototypes::makeEmitter(LaserBeam::Blue), "BlueEmitter", "", "", 0),
        shape(laserprototypes::makeMirror(), "Mirror", "", "", 0),
        enemy("RangedEnemy", true),
        enemy("MeleeEnemy", false),
        popup(),
        shape(receiverprototypes::makeReceiver(LaserBeam::Red), "RedReceiver", "receiver.mesh",
              "receiver_red", 4.0f),
        shape(receiverprototypes::makeReceiver(LaserBeam::Green), "GreenReceiver", "receiver.mesh",
              "receiver_green", 4.0f),
        // Behind the player's plane, where the player's Use reaches it.
        shape(receiverprototypes::makeLever(), "Button", "lever.mesh", "", 6.0f),
        pickup("PauseTimePickup", "pause_time", "Idol3b.mesh", "pickup_timestop.wav"),
        pickup("IncreasedJumpPickup", "increased_jump", "Idol1b.mesh", "pickup_jump.wav"),
        pickup("IncreasedSpeedPickup", "increased_speed", "Idol2b.mesh", "pickup_speed.wav"),
        shape(boost::make_shared<BackgroundLayer>(true), "StaticBackgroundLayer", "", "", 10.0f),
        shape(boost::make_shared<BackgroundLayer>(false), "ScrollingBackgroundLayer", "", "",
              10.0f),
    };
    PrototypeMap map;
    for (const ElementPtr& element : all) map[element->getName()] = element;
    return map;
}

}  // namespace prototypes
