// Measuring meshes: the hitbox of every element comes from this.
#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <gtest/gtest.h>

#include "physics/EntityInformer.h"
#include "support/HeadlessOgre.h"

namespace bwtest {
namespace {

using Physics::EntityInformer;

class EntityInformerTest : public HeadlessSceneTest {
protected:
    void SetUp() override {
        HeadlessSceneTest::SetUp();
        // Entities need the built-in materials, which a Root without render
        // system never makes.
        auto& materials = Ogre::MaterialManager::getSingleton();
        if (!materials.resourceExists("BaseWhite", Ogre::RGN_INTERNAL)) materials.initialise();
    }

    // A mesh of the eight corners of the box from min to max.
    Ogre::Entity* makeBoxEntity(const std::string& name, const Ogre::Vector3& min,
                                const Ogre::Vector3& max) {
        Ogre::ManualObject* manual = sceneManager->createManualObject(name + "Manual");
        manual->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_TRIANGLE_LIST);
        for (int corner = 0; corner < 8; ++corner) {
            manual->position((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y,
                             (corner & 4) ? max.z : min.z);
        }
        manual->triangle(0, 1, 2);
        manual->triangle(5, 6, 7);
        manual->end();
        manual->convertToMesh(name + ".mesh");
        sceneManager->destroyManualObject(manual);
        meshes.push_back(name + ".mesh");
        return sceneManager->createEntity(name + "Entity", name + ".mesh");
    }

    void TearDown() override {
        sceneManager->destroyAllEntities();
        HeadlessSceneTest::TearDown();
        for (const auto& mesh : meshes) Ogre::MeshManager::getSingleton().remove(mesh, "General");
    }

    std::vector<std::string> meshes;
};

TEST_F(EntityInformerTest, MeasuresTheMeshWithoutTheBoundsPadding) {
    Ogre::Entity* entity =
        makeBoxEntity("Measured", Ogre::Vector3(-1, -2, -3), Ogre::Vector3(1, 2, 3));
    EntityInformer informer(entity);
    EXPECT_TRUE(informer.getSize().positionEquals(Ogre::Vector3(2, 4, 6), 1e-5f));
    EXPECT_TRUE(informer.getCenter().positionEquals(Ogre::Vector3::ZERO, 1e-5f));
    EXPECT_EQ(informer.getVertexCount(), 8u);
    // OGRE's own bounds are padded and would make every hitbox too big.
    EXPECT_GT(entity->getBoundingBox().getSize().x, 2.0f);
}

TEST_F(EntityInformerTest, SizeTimesScale) {
    Ogre::Entity* entity = makeBoxEntity("Scaled", Ogre::Vector3(0, 0, 0), Ogre::Vector3(2, 4, 6));
    // The way the representation sizes a hitbox: mesh size times node scale.
    const Ogre::Vector3 scale(0.1f, 0.1f, 0.1f);
    EXPECT_TRUE((EntityInformer(entity).getSize() * scale)
                    .positionEquals(Ogre::Vector3(0.2f, 0.4f, 0.6f), 1e-5f));
    // The same through a scale transform, measured a second time (cached).
    Ogre::Matrix4 scaling = Ogre::Matrix4::IDENTITY;
    scaling.setScale(Ogre::Vector3(2, 3, 4));
    EXPECT_TRUE(
        EntityInformer(entity, scaling).getSize().positionEquals(Ogre::Vector3(4, 12, 24), 1e-4f));
    EXPECT_TRUE(
        EntityInformer(entity, scaling).getCenter().positionEquals(Ogre::Vector3(2, 6, 12), 1e-4f));
}

TEST_F(EntityInformerTest, AMirroringScaleStillGivesAPositiveSize) {
    Ogre::Entity* entity =
        makeBoxEntity("Mirrored", Ogre::Vector3(-1, -1, -1), Ogre::Vector3(1, 2, 1));
    Ogre::Matrix4 mirror = Ogre::Matrix4::IDENTITY;
    mirror.setScale(Ogre::Vector3(-1, -2, 1));
    EXPECT_TRUE(
        EntityInformer(entity, mirror).getSize().positionEquals(Ogre::Vector3(2, 6, 2), 1e-5f));
}

TEST_F(EntityInformerTest, ARotationMeasuresTheTurnedVertices) {
    Ogre::Entity* entity =
        makeBoxEntity("Turned", Ogre::Vector3(-2, -1, -3), Ogre::Vector3(2, 1, 3));
    Ogre::Matrix4 turn(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Z));
    EXPECT_TRUE(
        EntityInformer(entity, turn).getSize().positionEquals(Ogre::Vector3(2, 4, 6), 1e-4f));
    // And the untransformed measure is unchanged by that.
    EXPECT_TRUE(EntityInformer(entity).getSize().positionEquals(Ogre::Vector3(4, 2, 6), 1e-5f));
}

TEST_F(EntityInformerTest, NoEntityMeasuresZero) {
    EntityInformer informer(nullptr);
    EXPECT_EQ(informer.getSize(), Ogre::Vector3::ZERO);
    EXPECT_EQ(informer.getVertexCount(), 0u);
}

}  // namespace
}  // namespace bwtest
