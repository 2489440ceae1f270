// Shared helpers of the model tests: meshes and materials made in code (so
// the tests do not depend on generated media), a physics world per test, and
// temporary files.
#pragma once

#include <OgreSceneManager.h>

#include <memory>
#include <string>

#include "physics/World.h"
#include "support/HeadlessOgre.h"

namespace modeltest {

// A 2 x 4 x 1 box centred on the origin: "model_test_box.mesh".
const char* const boxMesh = "model_test_box.mesh";
// The same box with the animations "Walk" (2 s) and "Jump" (1 s).
const char* const animatedMesh = "model_test_animated.mesh";
// A material with one texture unit (tiling 1, 1): "ModelTestTiled".
const char* const tiledMaterial = "ModelTestTiled";

// Creates the meshes and material above once per process.
void createTestAssets();

// A scene with a physics world, torn down after each test.
class SceneTest : public bwtest::HeadlessSceneTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<Physics::World> world;
};

// A fresh folder for the test's files, removed afterwards.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    std::string path(const std::string& name) const;

private:
    std::string mFolder;
};

// Same rotation (q and -q are the same), component by component.
bool sameRotation(const Ogre::Quaternion& a, const Ogre::Quaternion& b, float tolerance = 1e-5f);

std::string readText(const std::string& path);
void writeText(const std::string& path, const std::string& text);

}  // namespace modeltest
