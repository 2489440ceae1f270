// Elements built into a headless scene and physics world, and back.
#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "model/BuiltRepresentation.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElement.h"
#include "physics/Body.h"
#include "physics/BoxGeometry.h"

using modeltest::SceneTest;

namespace {

// Counts every material the engine's MaterialManager holds by walking its resource iterator. Tests
// compare counts before and after building to see whether material copies are left behind.
std::size_t materialsInTheEngine() {
    std::size_t count = 0;
    auto it = Ogre::MaterialManager::getSingleton().getResourceIterator();
    while (it.hasMoreElements()) {
        it.getNext();
        ++count;
    }
    return count;
}

// Fixture over SceneTest, which supplies the sceneManager and world used below.
class RepresentationTest : public SceneTest {
protected:
    // Makes an unbuilt element with the given name and mesh, by default the shared box mesh. It
    // hands the element the scene manager and physics world, with null as the third environment
    // argument. Every test builds only after this call.
    ElementPtr element(const std::string& name, const std::string& mesh = modeltest::boxMesh) {
        ElementPtr e(new LevelElement());
        e->getRepresentation()->setName(name);
        e->getRepresentation()->setModelName(mesh);
        e->setEnvironment(sceneManager, world.get(), nullptr);
        return e;
    }
};

}  // namespace

// A second setBuilt(true) does nothing new. The representation stays the same object, and the
// scene still holds a single node and entity named from the element name plus "Node" and "Entity".
TEST_F(RepresentationTest, BuildingTwiceBuildsOnce) {
    ElementPtr e = element("Box");
    e->setBuilt(true);
    RepresentationPtr built = e->getRepresentation();
    EXPECT_TRUE(built->isBuilt());
    e->setBuilt(true);
    EXPECT_EQ(built, e->getRepresentation());
    EXPECT_TRUE(sceneManager->hasSceneNode("BoxNode"));
    EXPECT_TRUE(sceneManager->hasEntity("BoxEntity"));
}

// The box is the mesh bounds times the scale: scale (2,1,1) gives (4,4,1), so the unscaled box
// mesh measures 2 by 4 by 1. The reported size and the physics box agree. The geometry's user data
// and the entity's user any both point back to the owning element, and the body starts at the
// element's position.
TEST_F(RepresentationTest, BuiltElementHasNodeEntityBodyAndSizedBox) {
    ElementPtr e = element("Box");
    e->getRepresentation()->setScale(Ogre::Vector3(2, 1, 1));
    e->getRepresentation()->setPosition(Ogre::Vector3(3, 4, 0));
    e->setBuilt(true);
    const IRepresentation& r = *e->getRepresentation();
    ASSERT_NE(nullptr, r.getNode());
    ASSERT_NE(nullptr, r.getEntity());
    ASSERT_NE(nullptr, r.getBody());
    ASSERT_NE(nullptr, r.getGeom());
    EXPECT_EQ("BoxNode", r.getNode()->getName());
    EXPECT_EQ("BoxEntity", r.getEntity()->getName());
    EXPECT_EQ("BoxBody", r.getBody()->getName());
    EXPECT_EQ(Ogre::Vector3(3, 4, 0), r.getPosition());
    EXPECT_TRUE(r.getSize().positionEquals(Ogre::Vector3(4, 4, 1), 1e-4f));
    auto* box = dynamic_cast<Physics::BoxGeometry*>(r.getGeom());
    ASSERT_NE(nullptr, box);
    EXPECT_TRUE(box->getSize().positionEquals(Ogre::Vector3(4, 4, 1), 1e-4f));
    EXPECT_EQ(e.get(), r.getGeom()->getUserData<LevelElement>());
    EXPECT_EQ(e.get(),
              Ogre::any_cast<LevelElement*>(r.getEntity()->getUserObjectBindings().getUserAny()));
    EXPECT_EQ(Ogre::Vector3(3, 4, 0), r.getBody()->getPosition());
}

// With an empty model name, building makes a node but no entity, and the size is zero. A
// zero-sized box geometry still exists. Tiling defaults to (1,1) and the element is visible by
// default.
TEST_F(RepresentationTest, ElementWithoutModelBuildsANodeOnly) {
    ElementPtr e = element("Marker", "");
    e->setBuilt(true);
    const IRepresentation& r = *e->getRepresentation();
    EXPECT_NE(nullptr, r.getNode());
    EXPECT_EQ(nullptr, r.getEntity());
    EXPECT_EQ("", r.getModelName());
    EXPECT_EQ(Ogre::Vector3::ZERO, r.getSize());
    ASSERT_NE(nullptr, r.getGeom());
    EXPECT_EQ(Ogre::Vector3::ZERO, dynamic_cast<Physics::BoxGeometry&>(*r.getGeom()).getSize());
    EXPECT_EQ(Ogre::Vector2(1, 1), r.getTextureTiling());
    EXPECT_TRUE(r.isVisible());
}

// A built element does not tile the named material itself. Each distinct pair of material and
// tiling gets one copy, shared by all its users: A and B at (2,2) share one copy, while C at (3,1)
// gets another. The sub-entity uses the copy's name, and getMaterialName still reports the
// original.
TEST_F(RepresentationTest, ElementsOfOneMaterialAndTilingShareOneCopy) {
    ElementPtr a = element("A"), b = element("B"), c = element("C");
    for (const ElementPtr& e : {a, b, c}) {
        e->getRepresentation()->setMaterialName(modeltest::tiledMaterial);
        e->getRepresentation()->setTextureTiling(Ogre::Vector2(2, 2));
    }
    c->getRepresentation()->setTextureTiling(Ogre::Vector2(3, 1));
    a->setBuilt(true);
    b->setBuilt(true);
    c->setBuilt(true);
    auto& builtA = dynamic_cast<BuiltRepresentation&>(*a->getRepresentation());
    auto& builtB = dynamic_cast<BuiltRepresentation&>(*b->getRepresentation());
    auto& builtC = dynamic_cast<BuiltRepresentation&>(*c->getRepresentation());
    EXPECT_EQ(builtA.getMaterialCopyName(), builtB.getMaterialCopyName());
    EXPECT_NE(builtA.getMaterialCopyName(), builtC.getMaterialCopyName());
    EXPECT_NE(modeltest::tiledMaterial, builtA.getMaterialCopyName());
    EXPECT_EQ(builtA.getMaterialCopyName(), builtA.getEntity()->getSubEntity(0)->getMaterialName());
    EXPECT_EQ(Ogre::Vector2(2, 2), builtB.getTextureTiling());
    EXPECT_EQ(Ogre::Vector2(3, 1), builtC.getTextureTiling());

    // Retiling one moves it to another copy; the others keep their look.
    const std::string shared = builtB.getMaterialCopyName();
    // Retiling A to (5,0.5) moves A onto a fresh copy. B's shared copy and C's copy are left as
    // they were.
    builtA.setTextureTiling(Ogre::Vector2(5, 0.5f));
    EXPECT_EQ(Ogre::Vector2(5, 0.5f), builtA.getTextureTiling());
    EXPECT_EQ(Ogre::Vector2(2, 2), builtB.getTextureTiling());
    EXPECT_EQ(Ogre::Vector2(3, 1), builtC.getTextureTiling());
    EXPECT_EQ(modeltest::tiledMaterial, builtA.getMaterialName());
    EXPECT_EQ(shared, builtB.getMaterialCopyName());
    // Retiling to a tiling in use joins its copy.
    builtC.setTextureTiling(Ogre::Vector2(2, 2));
    // C now matches the (2,2) tiling, so it joins the existing shared copy instead of making a new
    // one.
    EXPECT_EQ(shared, builtC.getMaterialCopyName());

    // The copy goes back to the engine with its last user, not before.
    const std::string ownCopy = builtA.getMaterialCopyName();
    // A was the only user of its (5,0.5) copy, so unbuilding A removes that copy from the engine.
    // The unbuilt representation keeps the original material name and its last tiling.
    a->setBuilt(false);
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists(ownCopy));
    EXPECT_EQ(modeltest::tiledMaterial, a->getRepresentation()->getMaterialName());
    EXPECT_EQ(Ogre::Vector2(5, 0.5f), a->getRepresentation()->getTextureTiling());
    // C still uses the shared copy after B unbuilds, so the copy survives until C unbuilds too.
    // The original material stays in the engine throughout.
    b->setBuilt(false);
    EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists(shared));
    c->setBuilt(false);
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists(shared));
    EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists(modeltest::tiledMaterial));
}

// Switching A to another material moves A off the shared copy, so B keeps its material, its (4,2)
// tiling and its own copy.
TEST_F(RepresentationTest, ChangingTheMaterialOfOneOfManyKeepsTheOthersLook) {
    ElementPtr a = element("A"), b = element("B");
    for (const ElementPtr& e : {a, b}) {
        e->getRepresentation()->setMaterialName(modeltest::tiledMaterial);
        e->getRepresentation()->setTextureTiling(Ogre::Vector2(4, 2));
        e->setBuilt(true);
    }
    a->getRepresentation()->setMaterialName("BaseWhite");
    EXPECT_EQ("BaseWhite", a->getRepresentation()->getMaterialName());
    EXPECT_EQ(modeltest::tiledMaterial, b->getRepresentation()->getMaterialName());
    EXPECT_EQ(Ogre::Vector2(4, 2), b->getRepresentation()->getTextureTiling());
    auto& builtA = dynamic_cast<BuiltRepresentation&>(*a->getRepresentation());
    auto& builtB = dynamic_cast<BuiltRepresentation&>(*b->getRepresentation());
    EXPECT_NE(builtA.getMaterialCopyName(), builtB.getMaterialCopyName());
}

// A retry loads the level again: every load must give back what the last one
// took, and a level of many blocks of one material holds one copy per tiling.
TEST_F(RepresentationTest, LoadingTheSameLevelAgainAndAgainMakesNoMoreMaterials) {
    // The level is saved into a temporary folder and loaded back from the saved file each round.
    modeltest::TempFolder folder;
    const std::string path = folder.path("Blocks.level");
    {
        Level level;
        level.setFilename("Blocks.level");
        // Sixty blocks share one material with tilings 1, 2 and 3 taken from i % 3, so only three
        // copies should exist. Block4 gets 1 + 4 % 3 = 2, which is checked below as (2,1).
        for (int i = 0; i < 60; ++i) {
            ElementPtr block = element("Block" + std::to_string(i));
            block->getRepresentation()->setMaterialName(modeltest::tiledMaterial);
            block->getRepresentation()->setTextureTiling(Ogre::Vector2(1.0f + i % 3, 1));
            level.addElement(block);
        }
        level.save(path);
    }
    // The baseline is taken after saving and before any load.
    const std::size_t before = materialsInTheEngine();
    for (int round = 0; round < 10; ++round) {
        std::unique_ptr<Level> level = Level::load(path);
        level->setEnvironment(sceneManager, world.get(), nullptr);
        level->setBuilt(true);
        // While built, the engine holds exactly three extra materials, one per tiling. After
        // unbuilding it is back at the baseline, every round.
        EXPECT_EQ(before + 3, materialsInTheEngine()) << "round " << round;
        ASSERT_TRUE(level->hasElement("Block4"));
        EXPECT_EQ(Ogre::Vector2(2, 1),
                  level->getElement("Block4").getRepresentation()->getTextureTiling());
        level->setBuilt(false);
        EXPECT_EQ(before, materialsInTheEngine()) << "round " << round;
    }
    EXPECT_EQ(before, materialsInTheEngine());
}

// Neither element sets a material. Retiling A must not reach the material B draws with, so B still
// reads (1,1).
TEST_F(RepresentationTest, TilingNeverChangesTheMeshsSharedMaterial) {
    ElementPtr a = element("A"), b = element("B");
    a->setBuilt(true);
    b->setBuilt(true);
    a->getRepresentation()->setTextureTiling(Ogre::Vector2(3, 3));
    EXPECT_EQ(Ogre::Vector2(1, 1), b->getRepresentation()->getTextureTiling());
}

// Scene object names are taken from the name at build time. Renaming later keeps "CrateNode",
// "CrateEntity" and "CrateBody", unbuilding still removes them under those names, and the new name
// remains.
TEST_F(RepresentationTest, RenamingABuiltElementKeepsItsSceneObjectNames) {
    ElementPtr e = element("Crate");
    e->setBuilt(true);
    e->setProperty("Name", "Barrel");
    const IRepresentation& r = *e->getRepresentation();
    EXPECT_EQ("Barrel", e->getName());
    EXPECT_EQ("CrateNode", r.getNode()->getName());
    EXPECT_EQ("CrateEntity", r.getEntity()->getName());
    EXPECT_EQ("CrateBody", r.getBody()->getName());
    e->setBuilt(false);
    EXPECT_EQ("Barrel", e->getName());
    EXPECT_FALSE(sceneManager->hasSceneNode("CrateNode"));
}

// Unbuilding records the state of every animation the mesh has, including "Jump", which was never
// touched, together with the lengths 2 and 1. Walk's enabled flag, looping flag and time position
// are kept and applied again on the next build.
TEST_F(RepresentationTest, BuildThenUnbuildAddsTheMeshsUnlistedAnimations) {
    ElementPtr e = element("Walker", modeltest::animatedMesh);
    e->setBuilt(true);
    ASSERT_TRUE(e->getRepresentation()->hasAnimation("Walk"));
    IAnimation& walk = e->getRepresentation()->getAnimation("Walk");
    walk.setEnabled(true);
    walk.setLooping(false);
    walk.setTimePosition(0.5f);
    e->setBuilt(false);

    const IRepresentation& r = *e->getRepresentation();
    ASSERT_TRUE(r.hasAnimation("Walk"));
    ASSERT_TRUE(r.hasAnimation("Jump"));
    EXPECT_TRUE(r.getAnimation("Walk").isEnabled());
    EXPECT_FALSE(r.getAnimation("Walk").isLooping());
    EXPECT_FLOAT_EQ(0.5f, r.getAnimation("Walk").getTimePosition());
    EXPECT_FLOAT_EQ(2, r.getAnimation("Walk").getLength());
    EXPECT_FLOAT_EQ(1, r.getAnimation("Jump").getLength());

    // Built again, the stored states are applied to the entity.
    e->setBuilt(true);
    const IAnimation& again = e->getRepresentation()->getAnimation("Walk");
    EXPECT_TRUE(again.isEnabled());
    EXPECT_FALSE(again.isLooping());
    EXPECT_FLOAT_EQ(0.5f, again.getTimePosition());
}

// Jump is one second long and does not loop, so 3 seconds of time stop it at 1 and it reports
// ended. Walk is two seconds long and loops, so it wraps to 3 mod 2 = 1 and never ends.
TEST_F(RepresentationTest, BuiltAnimationFollowsTheEnginesRules) {
    ElementPtr e = element("Walker", modeltest::animatedMesh);
    e->setBuilt(true);
    IAnimation& jump = e->getRepresentation()->getAnimation("Jump");
    jump.setLooping(false);
    jump.addTime(3);
    EXPECT_FLOAT_EQ(1, jump.getTimePosition());
    EXPECT_TRUE(jump.hasEnded());
    IAnimation& walk = e->getRepresentation()->getAnimation("Walk");
    walk.setLooping(true);
    walk.addTime(3);
    EXPECT_FLOAT_EQ(1, walk.getTimePosition());
    EXPECT_FALSE(walk.hasEnded());
}

// Every placement and physics setting made before building survives a build and unbuild. Position
// and orientation are compared with a tolerance, while scale, mass and the flags must match
// exactly.
TEST_F(RepresentationTest, PlacementSurvivesBuildAndUnbuild) {
    ElementPtr e = element("Box");
    IRepresentation& u = *e->getRepresentation();
    u.setPosition(Ogre::Vector3(1, 2, 3));
    u.setScale(Ogre::Vector3(1, 2, 1));
    u.setOrientation(Ogre::Quaternion(Ogre::Degree(45), Ogre::Vector3::UNIT_Z));
    u.setMass(7);
    u.setAffectedByGravity(true);
    u.setVisible(false);
    u.setHitboxOffset(Ogre::Vector3(0, 0.5f, 0));
    e->setBuilt(true);
    e->setBuilt(false);
    const IRepresentation& r = *e->getRepresentation();
    EXPECT_FALSE(r.isBuilt());
    EXPECT_TRUE(r.getPosition().positionEquals(Ogre::Vector3(1, 2, 3), 1e-5f));
    EXPECT_EQ(Ogre::Vector3(1, 2, 1), r.getScale());
    EXPECT_TRUE(modeltest::sameRotation(
        r.getOrientation(), Ogre::Quaternion(Ogre::Degree(45), Ogre::Vector3::UNIT_Z), 1e-4f));
    EXPECT_FLOAT_EQ(7, r.getMass());
    EXPECT_TRUE(r.isAffectedByGravity());
    EXPECT_FALSE(r.isVisible());
    EXPECT_TRUE(r.hasHitbox());
    EXPECT_TRUE(r.getHitboxOffset().positionEquals(Ogre::Vector3(0, 0.5f, 0), 1e-5f));
    EXPECT_EQ(modeltest::boxMesh, r.getModelName());
}

// Turning the hitbox off removes the body and the geometry but keeps the node. Without a body,
// setPosition moves the node directly. Turning the hitbox on again creates a body, and the setting
// survives unbuilding.
TEST_F(RepresentationTest, RemovingTheHitboxKeepsTheNode) {
    ElementPtr e = element("Box");
    e->setBuilt(true);
    IRepresentation& r = *e->getRepresentation();
    r.setHasHitbox(false);
    EXPECT_FALSE(r.hasHitbox());
    EXPECT_EQ(nullptr, r.getBody());
    EXPECT_EQ(nullptr, r.getGeom());
    EXPECT_TRUE(sceneManager->hasSceneNode("BoxNode"));
    // Only the entity is still attached once the body is gone.
    EXPECT_EQ(1u, r.getNode()->numAttachedObjects());
    // Without a body the node itself moves.
    r.setPosition(Ogre::Vector3(5, 0, 0));
    EXPECT_EQ(Ogre::Vector3(5, 0, 0), r.getNode()->getPosition());
    r.setHasHitbox(true);
    EXPECT_TRUE(r.hasHitbox());
    EXPECT_NE(nullptr, r.getBody());
    e->setBuilt(false);
    EXPECT_TRUE(e->getRepresentation()->hasHitbox());
}

// Changing the model of a built element replaces the entity under the same name "ThingEntity" and
// with the same back pointer, and the animations follow the new mesh. An empty model removes the
// entity and its animations and shrinks the box to zero.
TEST_F(RepresentationTest, ChangingTheModelOfABuiltElement) {
    ElementPtr e = element("Thing");
    e->setBuilt(true);
    IRepresentation& r = *e->getRepresentation();
    EXPECT_FALSE(r.hasAnimation("Walk"));
    r.setModelName(modeltest::animatedMesh);
    EXPECT_EQ(modeltest::animatedMesh, r.getModelName());
    EXPECT_TRUE(r.hasAnimation("Walk"));
    EXPECT_EQ("ThingEntity", r.getEntity()->getName());
    EXPECT_EQ(e.get(),
              Ogre::any_cast<LevelElement*>(r.getEntity()->getUserObjectBindings().getUserAny()));
    r.setModelName("");
    EXPECT_EQ(nullptr, r.getEntity());
    EXPECT_FALSE(r.hasAnimation("Walk"));
    EXPECT_EQ(Ogre::Vector3::ZERO, dynamic_cast<Physics::BoxGeometry&>(*r.getGeom()).getSize());
}

// Scaling a built element resizes its box at once: X scale 3 on the 2 by 4 by 1 mesh gives
// (6,4,1).
TEST_F(RepresentationTest, ScalingABuiltElementResizesItsBox) {
    ElementPtr e = element("Box");
    e->setBuilt(true);
    e->setProperty("Scale_X", "3");
    auto& box = dynamic_cast<Physics::BoxGeometry&>(*e->getRepresentation()->getGeom());
    EXPECT_TRUE(box.getSize().positionEquals(Ogre::Vector3(6, 4, 1), 1e-4f));
}

// Velocity set on the representation goes to the body's linear velocity and leaves the body awake.
TEST_F(RepresentationTest, VelocityGoesToTheBody) {
    ElementPtr e = element("Box");
    e->setBuilt(true);
    e->getRepresentation()->setVelocity(Ogre::Vector3(1, 2, 0));
    EXPECT_EQ(Ogre::Vector3(1, 2, 0), e->getRepresentation()->getBody()->getLinearVelocity());
    EXPECT_TRUE(e->getRepresentation()->getBody()->isAwake());
}

// A failed build throws and leaves nothing behind: the element stays unbuilt and no "BrokenNode"
// remains. Once the model name is corrected, building succeeds.
TEST_F(RepresentationTest, AMissingMeshLeavesNothingBehind) {
    ElementPtr e = element("Broken", "no_such_mesh.mesh");
    EXPECT_ANY_THROW(e->setBuilt(true));
    EXPECT_FALSE(e->isBuilt());
    EXPECT_FALSE(sceneManager->hasSceneNode("BrokenNode"));
    e->getRepresentation()->setModelName(modeltest::boxMesh);
    EXPECT_NO_THROW(e->setBuilt(true));
}

// Two elements may share a name. The second still builds with its own node, and the element's name
// stays "Twin".
TEST_F(RepresentationTest, TwoElementsOfOneNameBothBuild) {
    ElementPtr a = element("Twin"), b = element("Twin");
    a->setBuilt(true);
    EXPECT_NO_THROW(b->setBuilt(true));
    EXPECT_NE(a->getRepresentation()->getNode(), b->getRepresentation()->getNode());
    EXPECT_EQ("Twin", b->getName());
}
