// The generated meshes against the conventions the game code relies on:
// facing, origin, size, animations, materials and closed shadow geometry.
#include <OgreAnimation.h>
#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreKeyFrame.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreSkeleton.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>
#include <gtest/gtest.h>

#include <set>

#include "media/MeshGeometry.h"
#include "support/HeadlessOgre.h"

namespace bwtest {
namespace {

// The meshes the game's elements and editor ask for.
const char* const kGameMeshes[] = {"tessarin.mesh",
                                   "robot.mesh",
                                   "enemy_bolt.mesh",
                                   "lever.mesh",
                                   "laser_beam.mesh",
                                   "laser_emitter.mesh",
                                   "laser_emitter_base.mesh",
                                   "mirror.mesh",
                                   "cube.mesh",
                                   "ground_horizontal.mesh",
                                   "ground_vertical.mesh",
                                   "exit.mesh",
                                   "receiver.mesh",
                                   "Idol1b.mesh",
                                   "Idol2b.mesh",
                                   "Idol3b.mesh",
                                   "knot.mesh",
                                   "barrel.mesh",
                                   "background.mesh"};

// The fixture supplies the headless scene manager that the entity tests create their entities in.
class MeshMediaTest : public HeadlessSceneTest {};

Ogre::Vector3 centreOf(const Ogre::AxisAlignedBox& b) {
    return b.getCenter();
}
Ogre::Vector3 sizeOf(const Ogre::AxisAlignedBox& b) {
    return b.getSize();
}

// Checks that every node track of a looping animation ends where it starts.
void expectSeamlessLoop(const Ogre::SkeletonPtr& skeleton, const std::string& name) {
    // A gtest assertion failing inside this helper returns only from the helper, so the calling
    // test goes on with its other checks.
    Ogre::Animation* anim = skeleton->getAnimation(name);
    for (const auto& [handle, track] : anim->_getNodeTrackList()) {
        ASSERT_GE(track->getNumKeyFrames(), 2u) << name << " bone " << handle;
        const auto* first = track->getNodeKeyFrame(0);
        const auto* last = track->getNodeKeyFrame(track->getNumKeyFrames() - 1);
        // The last key must sit exactly at the animation's length, so playback reaches that pose
        // just before wrapping to the first one.
        EXPECT_FLOAT_EQ(last->getTime(), anim->getLength()) << name << " bone " << handle;
        // A rotation may differ by at most 0.1 degree and a translation by 0.001 units between the
        // first and last key, or the loop visibly jumps.
        EXPECT_TRUE(first->getRotation().equals(last->getRotation(), Ogre::Degree(0.1f)))
            << name << " bone " << handle << " does not return to its first pose";
        EXPECT_TRUE(first->getTranslate().positionEquals(last->getTranslate(), 1e-3f))
            << name << " bone " << handle;
    }
}

// The orientation of a bone (relative to its parent) at a time of an animation.
Ogre::Quaternion boneAt(const Ogre::SkeletonPtr& skeleton, const std::string& animation,
                        const std::string& bone, float time) {
    // Applying an animation adds to the bone's current pose, so the skeleton is put back into its
    // binding pose first; otherwise each call would build on the previous one.
    skeleton->reset(true);
    skeleton->getAnimation(animation)->apply(skeleton.get(), time);
    const Ogre::Quaternion q = skeleton->getBone(bone)->getOrientation();
    // Resetting again leaves the shared skeleton in its binding pose for the next caller and for
    // entities made from the mesh.
    skeleton->reset(true);
    return q;
}

float degreesBetween(const Ogre::Quaternion& a, const Ogre::Quaternion& b) {
    Ogre::Radian angle;
    Ogre::Vector3 axis;
    (a.Inverse() * b).ToAngleAxis(angle, axis);
    const float d = std::abs(angle.valueDegrees());
    // The angle is folded to the shorter way round: a rotation of 350 degrees counts as 10.
    return d > 180 ? 360 - d : d;
}

TEST_F(MeshMediaTest, EveryMeshTheGameNamesIsGenerated) {
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const char* name : kGameMeshes) {
        // Each name is looked up by itself so that a failure names the missing mesh.
        EXPECT_TRUE(groups.resourceExists("General", name)) << name;
    }
    // More files may exist than the game names, but never fewer.
    EXPECT_GE(generatedMeshNames().size(), std::size(kGameMeshes));
}

TEST_F(MeshMediaTest, EveryMeshLoadsHeadlessAndBecomesAnEntity) {
    const auto names = generatedMeshNames();
    ASSERT_FALSE(names.empty()) << "no meshes in " << HeadlessOgre::mediaDir();
    for (const std::string& name : names) {
        Ogre::MeshPtr mesh;
        // The mesh is loaded before the entity is made, so a load failure is reported as such; the
        // assertion stops the test at the first mesh that fails.
        ASSERT_NO_THROW(mesh = loadMesh(name)) << name;
        EXPECT_GT(mesh->getNumSubMeshes(), 0u) << name;
        EXPECT_GT(meshVertices(mesh).size(), 0u) << name;
        Ogre::Entity* entity = nullptr;
        ASSERT_NO_THROW(entity = sceneManager->createEntity(name)) << name;
        // One subentity per submesh shows the entity was built from the whole mesh.
        EXPECT_EQ(entity->getNumSubEntities(), mesh->getNumSubMeshes()) << name;
    }
}

TEST_F(MeshMediaTest, EveryMeshIsClosedForStencilShadows) {
    for (const std::string& name : generatedMeshNames()) {
        Ogre::MeshPtr mesh = loadMesh(name);
        // Asserting first gives a clearer message than the sentinel count that openEdgeCount
        // returns for a mesh without an edge list.
        ASSERT_TRUE(mesh->isEdgeListBuilt()) << name << " carries no edge list";
        EXPECT_EQ(openEdgeCount(mesh), 0u) << name << " has edges with only one face";
    }
}

TEST_F(MeshMediaTest, EveryMaterialOfEveryMeshExistsWithItsTextures) {
    auto& materials = Ogre::MaterialManager::getSingleton();
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    std::set<std::string> used;
    for (const std::string& name : generatedMeshNames()) {
        Ogre::MeshPtr mesh = loadMesh(name);
        for (unsigned short s = 0; s < mesh->getNumSubMeshes(); ++s) {
            // Every submesh's material is checked, and the distinct names are gathered to show
            // that the meshes use a real variety of materials.
            const std::string& material = mesh->getSubMesh(s)->getMaterialName();
            EXPECT_TRUE(materials.resourceExists(material, "General"))
                << name << " uses the missing material '" << material << "'";
            used.insert(material);
        }
    }
    // The textures of every material our scripts define, used or not.
    size_t textures = 0;
    // This second pass covers every material the manager knows, not only those used by meshes, so
    // a script's broken texture reference fails even if no mesh uses it.
    auto it = materials.getResourceIterator();
    while (it.hasMoreElements()) {
        auto material = Ogre::static_pointer_cast<Ogre::Material>(it.getNext());
        if (material->getOrigin().empty()) continue;  // built into the engine
        for (const Ogre::Technique* t : material->getTechniques()) {
            for (const Ogre::Pass* p : t->getPasses()) {
                for (const Ogre::TextureUnitState* tu : p->getTextureUnitStates()) {
                    const std::string& texture = tu->getTextureName();
                    // Texture units without a texture name are skipped and not counted.
                    if (texture.empty()) continue;
                    ++textures;
                    EXPECT_TRUE(groups.resourceExists("General", texture))
                        << material->getName() << " needs the missing texture '" << texture << "'";
                }
            }
        }
    }
    // Both counts guard against a run that checks nothing: at least one texture must have been
    // looked up, and the meshes must use more than five distinct materials.
    EXPECT_GT(textures, 0u);
    EXPECT_GT(used.size(), 5u);
}

TEST_F(MeshMediaTest, PlayerStandsOnItsOriginAndIsAsTallAsAPerson) {
    const Ogre::AxisAlignedBox b = vertexBounds(loadMesh("tessarin.mesh"));
    // Up to half a unit of slack allows for small modelling offsets below the origin.
    EXPECT_NEAR(b.getMinimum().y, 0.0f, 0.5f) << "the origin must be at the feet";
    // In mesh units the player is 100 to 140 tall, which the game's 0.1 scale turns into 10 to 14
    // world units.
    EXPECT_GE(sizeOf(b).y, 100.0f);
    EXPECT_LE(sizeOf(b).y, 140.0f);
    // Narrow from the side, so the hitbox (turned to face the run) fits
    // through gaps: at scale 0.1 less than 6 world units across.
    EXPECT_LT(sizeOf(b).z, 60.0f);
    EXPECT_LT(sizeOf(b).x, 60.0f);
}

TEST_F(MeshMediaTest, PlayerFacesMinusZ) {
    // The toes of the boots reach ahead of the heels.
    Ogre::Vector3 sum = Ogre::Vector3::ZERO;
    int count = 0;
    for (const MeshVertex& v : meshVertices(loadMesh("tessarin.mesh"))) {
        // The origin is at the feet, so vertices below 9.5 units are the boots; their average
        // depth tells which way the toes point.
        if (v.position.y < 9.5f) {
            sum += v.position;
            ++count;
        }
    }
    ASSERT_GT(count, 0);
    // An average below -1 means the boots as a whole reach ahead along -Z.
    EXPECT_LT(sum.z / count, -1.0f) << "the feet point towards +Z";
}

TEST_F(MeshMediaTest, PlayerHasWalkAttackAndIdleAnimations) {
    Ogre::MeshPtr mesh = loadMesh("tessarin.mesh");
    ASSERT_TRUE(mesh->hasSkeleton());
    Ogre::SkeletonPtr skeleton = mesh->getSkeleton();
    ASSERT_TRUE(skeleton->hasAnimation("Walk"));
    ASSERT_TRUE(skeleton->hasAnimation("Attack1"));
    ASSERT_TRUE(skeleton->hasAnimation("Idle"));
    // Lengths are in seconds: the attack must take between half a second and 0.8 seconds.
    const float attack = skeleton->getAnimation("Attack1")->getLength();
    EXPECT_GE(attack, 0.5f);
    EXPECT_LE(attack, 0.8f);
    EXPECT_GT(skeleton->getAnimation("Walk")->getLength(), 0.3f);
    EXPECT_LT(skeleton->getAnimation("Walk")->getLength(), 1.5f);
    // Only Walk and Idle are checked as seamless loops.
    expectSeamlessLoop(skeleton, "Walk");
    expectSeamlessLoop(skeleton, "Idle");
}

TEST_F(MeshMediaTest, PlayerAnimationsMoveLegsAndSwordArm) {
    Ogre::SkeletonPtr skeleton = loadMesh("tessarin.mesh")->getSkeleton();
    // Half a stride apart, the left thigh swings from front to back.
    const float stride = skeleton->getAnimation("Walk")->getLength();
    // A quarter and three quarters of the cycle are half a stride apart; with a one-second walk,
    // the thigh at 0.25 s and 0.75 s must differ by more than 40 degrees.
    EXPECT_GT(degreesBetween(boneAt(skeleton, "Walk", "Thigh.L", stride * 0.25f),
                             boneAt(skeleton, "Walk", "Thigh.L", stride * 0.75f)),
              40.0f);
    // The strike raises the sword arm high before bringing it down.
    EXPECT_GT(degreesBetween(boneAt(skeleton, "Attack1", "UpperArm.R", 0.0f),
                             boneAt(skeleton, "Attack1", "UpperArm.R", 0.15f)),
              90.0f);
    // An entity of the mesh offers the animations as states.
    Ogre::Entity* entity = sceneManager->createEntity("tessarin.mesh");
    ASSERT_TRUE(entity->hasAnimationState("Walk"));
    ASSERT_TRUE(entity->hasAnimationState("Attack1"));
}

TEST_F(MeshMediaTest, RobotIsCentredFacesPlusXAndWalksInALoop) {
    Ogre::MeshPtr mesh = loadMesh("robot.mesh");
    const Ogre::AxisAlignedBox b = vertexBounds(mesh);
    for (int axis = 0; axis < 3; ++axis) {
        // The centre may lie off the origin by at most 5 percent of the size along that axis.
        EXPECT_LT(std::abs(centreOf(b)[axis]), 0.05f * sizeOf(b)[axis]) << "axis " << axis;
    }
    // At scale 0.19 a little shorter than the player (12 units), so that a
    // ranged robot's sight line meets the player.
    EXPECT_GT(sizeOf(b).y * 0.19f, 10.0f);
    EXPECT_LT(sizeOf(b).y * 0.19f, 12.0f);
    // The feet point ahead along +X.
    Ogre::Vector3 sum = Ogre::Vector3::ZERO;
    int count = 0;
    for (const MeshVertex& v : meshVertices(mesh)) {
        // Vertices in the lowest sixteenth of the height are the feet: for a robot 64 units tall,
        // those below 4 units above its lowest point.
        if (v.position.y < b.getMinimum().y + sizeOf(b).y / 16) {  // the feet
            sum += v.position;
            ++count;
        }
    }
    ASSERT_GT(count, 0);
    // The feet's average x must lie ahead of the origin by more than 2 percent of the robot's
    // width.
    EXPECT_GT(sum.x / count, 0.02f * sizeOf(b).x);
    ASSERT_TRUE(mesh->hasSkeleton());
    ASSERT_TRUE(mesh->getSkeleton()->hasAnimation("Walk"));
    expectSeamlessLoop(mesh->getSkeleton(), "Walk");
}

TEST_F(MeshMediaTest, LeverSwingsBetweenTwoRestsWithUpAndDown) {
    Ogre::MeshPtr mesh = loadMesh("lever.mesh");
    ASSERT_TRUE(mesh->hasSkeleton());
    Ogre::SkeletonPtr skeleton = mesh->getSkeleton();
    ASSERT_TRUE(skeleton->hasAnimation("up"));
    ASSERT_TRUE(skeleton->hasAnimation("down"));
    const float up = skeleton->getAnimation("up")->getLength();
    const float down = skeleton->getAnimation("down")->getLength();
    EXPECT_GT(up, 0.1f);
    EXPECT_GT(down, 0.1f);
    // Each one ends where the other starts, and the handle really moves.
    EXPECT_LT(degreesBetween(boneAt(skeleton, "down", "Handle", down),
                             boneAt(skeleton, "up", "Handle", 0)),
              0.5f);
    EXPECT_LT(
        degreesBetween(boneAt(skeleton, "up", "Handle", up), boneAt(skeleton, "down", "Handle", 0)),
        0.5f);
    // Between its start and end, "down" must turn the handle by more than 30 degrees.
    EXPECT_GT(degreesBetween(boneAt(skeleton, "down", "Handle", 0),
                             boneAt(skeleton, "down", "Handle", down)),
              30.0f);
}

TEST_F(MeshMediaTest, MirrorIsAThinSlabWithItsGlassOnMinusY) {
    Ogre::MeshPtr mesh = loadMesh("mirror.mesh");
    const Ogre::AxisAlignedBox b = vertexBounds(mesh);
    // The slab spans 0.5 along y centred on the origin, so its -Y face lies at -0.25.
    EXPECT_NEAR(b.getMinimum().y, -0.25f, 0.005f);
    EXPECT_NEAR(sizeOf(b).x, 4.0f, 0.05f);
    EXPECT_NEAR(sizeOf(b).y, 0.5f, 0.02f);
    EXPECT_NEAR(sizeOf(b).z, 2.0f, 0.05f);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(centreOf(b)[axis], 0.0f, 0.01f);
    // The reflecting face is glass, not frame.
    const auto vertices = meshVertices(mesh);
    int onFace = 0;
    for (const MeshVertex& v : vertices) {
        // Vertices within 0.001 of the -Y face are taken to lie on it, and the submesh each
        // belongs to must carry the glass material.
        if (v.position.y < -0.249f) {
            ++onFace;
            EXPECT_EQ(mesh->getSubMesh(v.submesh)->getMaterialName(), "Mirror/Glass");
        }
    }
    // At least four such vertices means the face is at least one quad.
    EXPECT_GE(onFace, 4);
}

TEST_F(MeshMediaTest, EmitterNozzleTipIsAtFivePointEightAlongX) {
    const Ogre::AxisAlignedBox b = vertexBounds(loadMesh("laser_emitter.mesh"));
    EXPECT_NEAR(b.getMaximum().x, 5.8f, 0.1f);
    // The beam leaves along +X: the body lies behind the tip, symmetric in Z.
    EXPECT_LT(b.getMinimum().x, 0.0f);
    EXPECT_NEAR(centreOf(b).z, 0.0f, 0.05f);
    // The sum of the top and bottom is near zero only when the body is centred in y; a top of 2
    // and a bottom of -2.5 give 0.5 and pass.
    EXPECT_LT(std::abs(b.getMaximum().y + b.getMinimum().y), 0.6f);
}

TEST_F(MeshMediaTest, LaserBeamIsAUnitRodAlongXThatTheGameStretches) {
    const Ogre::AxisAlignedBox b = vertexBounds(loadMesh("laser_beam.mesh"));
    // One unit long, so the game's scale along x equals the beam's length.
    EXPECT_NEAR(sizeOf(b).x, 1.0f, 0.01f);
    // The game scales the rod's thickness by its own size: 1.6 across makes a
    // beam 2.56 units thick, a quarter of the player's height.
    EXPECT_NEAR(sizeOf(b).y, 1.6f, 0.05f);
    EXPECT_NEAR(sizeOf(b).z, 1.6f, 0.05f);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(centreOf(b)[axis], 0.0f, 0.01f);
}

TEST_F(MeshMediaTest, PropsAreCentredOnTheirOrigin) {
    for (const char* name :
         {"cube.mesh", "sign.mesh", "ground_horizontal.mesh", "ground_vertical.mesh", "exit.mesh",
          "receiver.mesh", "Idol1b.mesh", "Idol2b.mesh", "Idol3b.mesh", "knot.mesh", "barrel.mesh",
          "background.mesh", "lever.mesh", "laser_emitter_base.mesh"}) {
        const Ogre::AxisAlignedBox b = vertexBounds(loadMesh(name));
        for (int axis = 0; axis < 3; ++axis) {
            // The extra 0.0001 lets a flat mesh, whose size along one axis is zero, pass with its
            // centre on that axis within 0.0001 of the origin.
            EXPECT_LE(std::abs(centreOf(b)[axis]), 0.05f * sizeOf(b)[axis] + 1e-4f)
                << name << " axis " << axis;
        }
    }
}

TEST_F(MeshMediaTest, SizesSuitTheScalesTheGameShowsThemAt) {
    const Ogre::Vector3 cube = sizeOf(vertexBounds(loadMesh("cube.mesh")));
    // The crate is a cube about 33 units along each axis, within 3.
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(cube[axis], 33.0f, 3.0f);
    // Signs are placed at the crate's scale: the same bounds.
    const Ogre::Vector3 sign = sizeOf(vertexBounds(loadMesh("sign.mesh")));
    // The sign must match the crate's 33 units within 0.01.
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(sign[axis], 33.0f, 0.01f) << axis;
    const Ogre::Vector3 knot = sizeOf(vertexBounds(loadMesh("knot.mesh")));
    // The knot's larger extent in x or y is about 100.
    EXPECT_NEAR(std::max(knot.x, knot.y), 100.0f, 10.0f);
    // A doorway the player (12 units) walks through at scale 4.5.
    const Ogre::Vector3 exit = sizeOf(vertexBounds(loadMesh("exit.mesh")));
    // At the exit's scale of 4.5 the doorway must stand 15 to 30 units tall, above the 12-unit
    // player.
    EXPECT_GT(exit.y * 4.5f, 15.0f);
    EXPECT_LT(exit.y * 4.5f, 30.0f);
    for (const char* idol : {"Idol1b.mesh", "Idol2b.mesh", "Idol3b.mesh"}) {
        // Idols are shown at scale 4 and must end up between 5 and 14 units tall.
        const float h = sizeOf(vertexBounds(loadMesh(idol))).y * 4;
        EXPECT_GT(h, 5.0f) << idol;
        EXPECT_LT(h, 14.0f) << idol;
    }
}

TEST_F(MeshMediaTest, GroundBlocksRepeatTheirStoneTexture) {
    for (const char* name : {"ground_horizontal.mesh", "ground_vertical.mesh"}) {
        Ogre::MeshPtr mesh = loadMesh(name);
        ASSERT_EQ(mesh->getNumSubMeshes(), 1u);
        EXPECT_EQ(mesh->getSubMesh(0)->getMaterialName(), "Stones_Limestone");
        float maxU = 0, maxV = 0;
        for (const MeshVertex& v : meshVertices(mesh)) {
            maxU = std::max(maxU, v.uv.x);
            maxV = std::max(maxV, v.uv.y);
        }
        // A coordinate above 2 means the stone texture repeats at least twice across the block; a
        // single 0 to 1 mapping fails.
        EXPECT_GT(std::max(maxU, maxV), 2.0f) << name << " shows its texture only once";
    }
    const Ogre::Vector3 h = sizeOf(vertexBounds(loadMesh("ground_horizontal.mesh")));
    const Ogre::Vector3 v = sizeOf(vertexBounds(loadMesh("ground_vertical.mesh")));
    // The horizontal block is wider than tall and the vertical one taller than wide.
    EXPECT_GT(h.x, h.y);
    EXPECT_GT(v.y, v.x);
}

TEST_F(MeshMediaTest, BackgroundIsAWidePanelShowingItsWholeTextureToPlusZ) {
    Ogre::MeshPtr mesh = loadMesh("background.mesh");
    const Ogre::AxisAlignedBox b = vertexBounds(mesh);
    // The panel's thickness times 20 must still be less than its width, so it is practically flat.
    EXPECT_LT(sizeOf(b).z * 20, sizeOf(b).x);
    EXPECT_GT(sizeOf(b).x, sizeOf(b).y);
    // The extremes start far outside any texture coordinate, so the first front vertex sets both.
    Ogre::Vector2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
    for (const MeshVertex& v : meshVertices(mesh)) {
        // Only vertices within 0.0001 of the largest z, the face turned towards +Z, are taken.
        if (v.position.z > b.getMaximum().z - 1e-4f) {
            lo.makeFloor(v.uv);
            hi.makeCeil(v.uv);
        }
    }
    // The front face must use exactly the range 0 to 1 in both directions, showing the whole
    // texture once with no repeat or crop.
    EXPECT_NEAR(lo.x, 0.0f, 1e-4f);
    EXPECT_NEAR(lo.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hi.x, 1.0f, 1e-4f);
    EXPECT_NEAR(hi.y, 1.0f, 1e-4f);
}

TEST_F(MeshMediaTest, TheThreeIdolsAreDistinctShapes) {
    // The vertex counts must differ pairwise, which is taken as proof that the three files are not
    // copies of one shape.
    const size_t a = meshVertices(loadMesh("Idol1b.mesh")).size();
    const size_t b = meshVertices(loadMesh("Idol2b.mesh")).size();
    const size_t c = meshVertices(loadMesh("Idol3b.mesh")).size();
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
}

}  // namespace
}  // namespace bwtest
