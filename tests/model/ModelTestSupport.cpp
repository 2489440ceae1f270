/*
 * Builds the meshes and the material the model tests share in code, gives each scene test a
 * physics world, and handles throwaway files. createTestAssets makes the assets once per process
 * through a scene manager that exists only while they are built. SceneTest calls it after the
 * headless scene is up and before the world is made. TempFolder claims an unused folder under the
 * system temp directory and deletes it, with its contents, when destroyed.
 */
#include "ModelTestSupport.h"

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace modeltest {

namespace {

// Corners at ±1, ±2 and ±0.5 give a 2 x 4 x 1 box, with two triangles per side and texture
// coordinate (0, 0) on every vertex. convertToMesh registers the mesh under meshName, so the
// manual object can be destroyed at once.
void makeBox(Ogre::SceneManager* sceneManager, const std::string& meshName) {
    Ogre::ManualObject* manual = sceneManager->createManualObject();
    manual->begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    const float x = 1, y = 2, z = 0.5f;
    const Ogre::Vector3 corners[8] = {{-x, -y, -z}, {x, -y, -z}, {x, y, -z}, {-x, y, -z},
                                      {-x, -y, z},  {x, -y, z},  {x, y, z},  {-x, y, z}};
    for (const Ogre::Vector3& corner : corners) {
        manual->position(corner);
        manual->textureCoord(0, 0);
    }
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {3, 6, 2}, {3, 7, 6}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};
    for (const auto& face : faces) manual->triangle(face[0], face[1], face[2]);
    manual->end();
    manual->convertToMesh(meshName);
    sceneManager->destroyManualObject(manual);
}

}  // namespace

void createTestAssets() {
    // The flag keeps a second call from creating meshes and a material under names that already
    // exist.
    static bool created = false;
    if (created) return;
    created = true;
    bwtest::HeadlessOgre& ogre = bwtest::HeadlessOgre::instance();
    Ogre::SceneManager* sceneManager = ogre.createSceneManager();
    makeBox(sceneManager, boxMesh);
    makeBox(sceneManager, animatedMesh);
    ogre.destroySceneManager(sceneManager);

    // The mesh exists only after convertToMesh, so it is looked up by name before the animations
    // are added.
    Ogre::MeshPtr animated = Ogre::MeshManager::getSingleton().getByName(animatedMesh);
    animated->createAnimation("Walk", 2.0f);
    animated->createAnimation("Jump", 1.0f);

    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(
        tiledMaterial, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    material->getTechnique(0)->getPass(0)->createTextureUnitState();
}

void SceneTest::SetUp() {
    bwtest::HeadlessSceneTest::SetUp();
    createTestAssets();
    world.reset(new Physics::World(sceneManager));
}

void SceneTest::TearDown() {
    // The world goes first, while the scene manager it was built with still exists.
    world.reset();
    bwtest::HeadlessSceneTest::TearDown();
}

TempFolder::TempFolder() {
    std::random_device seed;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    // Random suffixes are drawn until one names nothing yet, so two folders made at once do not
    // collide.
    do {
        mFolder = (base / ("bw-model-test-" + std::to_string(seed()))).string();
    } while (std::filesystem::exists(mFolder));
    std::filesystem::create_directories(mFolder);
}

TempFolder::~TempFolder() {
    // Errors are dropped so the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(mFolder, ignored);
}

std::string TempFolder::path(const std::string& name) const {
    return mFolder + "/" + name;
}

bool sameRotation(const Ogre::Quaternion& a, const Ogre::Quaternion& b, float tolerance) {
    auto close = [&](const Ogre::Quaternion& c) {
        return std::fabs(a.w - c.w) <= tolerance && std::fabs(a.x - c.x) <= tolerance &&
               std::fabs(a.y - c.y) <= tolerance && std::fabs(a.z - c.z) <= tolerance;
    };
    // Both b and -b are tried because they are the same rotation; all four components must be
    // within tolerance.
    return close(b) || close(-b);
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps the bytes as they are, and a file that cannot be opened reads as an empty
    // string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

}  // namespace modeltest
