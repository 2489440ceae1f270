/*
 * Gives gameplay tests a world wired as the game wires it, on the shared headless engine. The
 * first world of a process supplies the meshes and quiet sounds the game code asks for. Each world
 * then owns a scene manager, an optional silent sound manager, the physics world with its step
 * handler and collision listener, a Level and a FrameStepper, and step passes each frame to the
 * stepper.
 */
#include "support/TestWorld.h"

#include <OgreAnimation.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>

#include <boost/bind/bind.hpp>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "BuildPaths.h"
#include "app/SoundManager.h"
#include "elements/Pickup.h"
#include "elements/PickupController.h"
#include "gameplay/BWCollisionListener.h"
#include "gameplay/FrameStepper.h"
#include "gameplay/GamePhysics.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerController.h"
#include "model/IAnimation.h"
#include "model/IRepresentation.h"
#include "model/LevelElement.h"
#include "physics/StepHandler.h"
#include "physics/World.h"
#include "support/HeadlessOgre.h"

namespace bwtest {

namespace {

const char* const cubeMesh = "bwtest_cube.mesh";
const char* const playerMesh = "bwtest_player.mesh";

// Every sound the player, its states and the pickups play.
const char* const gameSounds[] = {"jump.wav",         "damage.wav",         "death.wav",
                                  "vorrakin.wav",     "laser_damage.wav",   "pickup_jump.wav",
                                  "pickup_speed.wav", "pickup_timestop.wav"};

// Half a second of quiet mono sound, long enough to still play when a test
// looks.
void writeQuietWav(const std::string& path) {
    // 4000 samples at 8000 Hz are half a second; 16-bit mono takes 2 bytes a sample, so 8000 data
    // bytes.
    const std::uint32_t rate = 8000, samples = 4000;
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: "WAVE", the 24-byte fmt chunk and the 8-byte data
    // header make 36, plus the 8000 data bytes.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // Samples ramp 0, 8, ..., 120 and repeat every 16, tiny beside the 16-bit peak of 32767, so
    // the file is quiet without being all zero.
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 16) * 8));
}

bool knownResource(const std::string& name) {
    return Ogre::ResourceGroupManager::getSingleton().resourceExistsInAnyGroup(name);
}

}  // namespace

// Only the first call in the process does the work; every later world returns at once.
void TestWorld::ensureTestMedia() {
    static bool done = false;
    if (done) return;
    done = true;
    // Without a render system nobody has made the default materials.
    try {
        Ogre::MaterialManager::getSingleton().getDefaultMaterial();
    } catch (const Ogre::Exception&) {
        Ogre::MaterialManager::getSingleton().initialise();
    }
    // Ray tests measure exact distances: no padding around mesh bounds.
    Ogre::MeshManager::getSingleton().setBoundsPaddingFactor(0);
    // The folder becomes a resource location only if a sound was written into it; when the media
    // know all eight names, nothing is added.
    const std::string folder = std::string(BW_BINARY_DIR) + "/test-media";
    std::filesystem::create_directories(folder);
    bool added = false;
    for (const char* sound : gameSounds) {
        if (knownResource(sound)) continue;
        writeQuietWav(folder + "/" + sound);
        added = true;
    }
    if (added) {
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder, "FileSystem",
                                                                       "General");
    }
    ensureBoxMesh(cubeMesh, Ogre::Vector3(1, 1, 1));
    // The player box is 4 x 10 x 4 standing on its origin, with a Walk of 1 s and an Attack1 of
    // 0.5 s.
    ensureBoxMesh(playerMesh, Ogre::Vector3(playerWidth, playerHeight, playerWidth), true,
                  {{"Walk", walkLength}, {"Attack1", attackLength}});
    // The idols the pickup effects ask for, unless the media have them.
    for (const char* idol : {"Idol1b.mesh", "Idol2b.mesh", "Idol3b.mesh"}) {
        ensureBoxMesh(idol, Ogre::Vector3(2, 2, 2));
    }
}

void TestWorld::ensureBoxMesh(const std::string& name, const Ogre::Vector3& size,
                              bool originAtBottom,
                              const std::vector<std::pair<std::string, float>>& animations) {
    // Starts the engine first, since this static can run before any TestWorld exists.
    HeadlessOgre::instance();
    // Either a mesh file the media declare or a mesh made earlier in memory keeps this name from
    // being built twice.
    if (knownResource(name) || Ogre::MeshManager::getSingleton().resourceExists(name)) return;
    Ogre::SceneManager* scratch = HeadlessOgre::instance().createSceneManager();
    Ogre::ManualObject* box = scratch->createManualObject();
    // lo is the least corner: for the player box lo = (-2, 0, -2) and hi = (2, 10, 2); a centred
    // unit cube spans -0.5 to 0.5.
    const Ogre::Vector3 lo(-size.x / 2, originAtBottom ? 0 : -size.y / 2, -size.z / 2);
    const Ogre::Vector3 hi = lo + size;
    box->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick hi for x, y and z: corner 0 is lo, 7 is hi, 3 is (hi.x, hi.y,
        // lo.z).
        box->position((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    }
    // Two triangles per face, in pairs: z low (corners 0 to 3), z high (4 to 7), then y low, y
    // high, x low, x high.
    const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                              {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const auto& f : faces) box->triangle(f[0], f[1], f[2]);
    box->end();
    Ogre::MeshPtr mesh = box->convertToMesh(name, "General");
    for (const auto& animation : animations) {
        mesh->createAnimation(animation.first, animation.second);
    }
    scratch->destroyManualObject(box);
    HeadlessOgre::instance().destroySceneManager(scratch);
}

TestWorld::TestWorld(bool withSound) {
    HeadlessOgre::instance();
    ensureTestMedia();
    mSceneManager = HeadlessOgre::instance().createSceneManager();
    // When a sound manager singleton already exists, this world makes none, and its elements are
    // given null.
    if (withSound && !SoundManager::getSingletonPtr()) {
        mSoundManager.reset(new SoundManager());
        mSoundManager->Initialize(SoundOutput::Silent);
    }
    // As the in-game state sets up its world.
    mWorld.reset(new Physics::World(mSceneManager));
    GamePhysics::configure(*mWorld);
    mStepHandler.reset(GamePhysics::createStepHandler(*mWorld));
    mListener.reset(new BWCollisionListener());
    mWorld->setCollisionListener(mListener.get());
    mLevel.reset(new Level());
    mLevel->setEnvironment(mSceneManager, mWorld.get(), mSoundManager.get());
    mStepper.reset(new FrameStepper(*mWorld, *mStepHandler));
    mStepper->setLevel(mLevel.get());
}

TestWorld::~TestWorld() {
    // The listener is destroyed before the world, so the world is made to forget it first.
    mWorld->setCollisionListener(nullptr);
    // The elements leave the scene and the world before those go.
    mStepper.reset();
    mLevel.reset();
    mListener.reset();
    mStepHandler.reset();
    mWorld.reset();
    HeadlessOgre::instance().destroySceneManager(mSceneManager);
    mSoundManager.reset();
}

LevelElement& TestWorld::addElement(const ElementPtr& element) {
    element->setEnvironment(mSceneManager, mWorld.get(), mSoundManager.get());
    element->setBuilt(true);
    mLevel->addElement(element);
    return *element;
}

LevelElement& TestWorld::addBox(const std::string& name, const Ogre::Vector3& centre,
                                const Ogre::Vector3& size, float mass) {
    // The cube mesh is 1 unit a side, so the scale is the size: (200, 2, 20) makes a 200 x 2 x 20
    // box.
    ElementPtr box(new LevelElement());
    IRepresentation& r = *box->getRepresentation();
    r.setName(name);
    r.setModelName(cubeMesh);
    r.setPosition(centre);
    r.setScale(size);
    r.setMass(mass);
    return addElement(box);
}

Player& TestWorld::addPlayer(const Ogre::Vector3& feet, const std::string& name) {
    boost::shared_ptr<Player> player(new Player());
    player->setEnvironment(mSceneManager, mWorld.get(), mSoundManager.get());
    IRepresentation& r = *player->getRepresentation();
    r.setName(name);
    r.setModelName(playerMesh);
    r.setPosition(feet);
    r.setOrientation(Ogre::Vector3::NEGATIVE_UNIT_Z.getRotationTo(Ogre::Vector3::UNIT_X));
    r.setAffectedByGravity(true);
    player->setBuilt(true);
    // Read after setBuilt, whose size it needs: the offset lifts the hitbox by half the built
    // height, 5 units when that height is the mesh's 10.
    IRepresentation& built = *player->getRepresentation();
    built.setHitboxOffset(Ogre::Vector3(0, built.getSize().y * 0.5f, 0));
    built.getAnimation("Walk").setLooping(true);
    mLevel->addElement(player);
    using namespace boost::placeholders;
    // The world is bound by raw pointer and _2 is the pickup the player touched, so each one
    // collected is queued for removal.
    player->connectCollidedWithPickup(boost::bind(&TestWorld::scheduleRemoval, this, _2));
    mStepper->setPlayer(player.get());
    return *player;
}

PlayerController& TestWorld::playerController(Player& player) {
    return *player.getPlayerController();
}

Pickup& TestWorld::addPickup(const std::string& name, const Ogre::Vector3& centre, int effect) {
    boost::shared_ptr<Pickup> pickup(new Pickup());
    IRepresentation& r = *pickup->getRepresentation();
    r.setName(name);
    r.setModelName(cubeMesh);
    r.setScale(Ogre::Vector3(2, 2, 2));
    r.setPosition(centre);
    pickup->getPickupController()->setEffect(effect);
    // The test idols are cubes already; the pickup stays 2 units wide.
    if (effect != PickupController::None) r.setScale(Ogre::Vector3(1, 1, 1));
    addElement(pickup);
    return *pickup;
}

void TestWorld::scheduleRemoval(LevelElement& element) {
    mStepper->scheduleRemoval(element);
}

void TestWorld::step(float dt) {
    mStepper->step(dt);
}

void TestWorld::run(float seconds, float dt) {
    // Rounds to the nearest whole frame count: 1 s at 0.02 is 50 frames, and 0.011 s at 0.02 is
    // 0.55 + 0.5, so 1 frame.
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) step(dt);
}

void TestWorld::stepUntilUpdated(LevelElement& element, float dt) {
    // An element's slot is its position in the level's element map modulo UpdateSlots, and the
    // loop steps until the stepper's slot matches it. The position is found again every step since
    // removals can move it, and an element no longer in the level ends the loop.
    for (int i = 0; i < FrameStepper::UpdateSlots; ++i) {
        const ElementMap& elements = mLevel->getElements();
        const auto found = elements.find(element.getName());
        if (found == elements.end()) return;
        const int index = static_cast<int>(std::distance(elements.begin(), found));
        step(dt);
        if (index % FrameStepper::UpdateSlots == mStepper->getUpdateSlot()) return;
    }
}

bool TestWorld::soundCreated(const std::string& fileName, int soundType) const {
    // False when this world made no sound manager of its own, even if another one exists.
    return mSoundManager && mSoundManager->FindSound(fileName, soundType) != 0;
}

}  // namespace bwtest
