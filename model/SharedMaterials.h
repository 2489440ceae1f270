// The copies of materials that built elements show. Elements of one material
// and one texture tiling all show the same copy, made when the first of them
// is built and given back to the engine (removed from the MaterialManager)
// when the last of them lets go: a level of thousands of stone blocks holds a
// handful of copies, not one per block, and loading it again makes no more.
//
// An element that changes its material while it plays (a laser beam, whose
// marks are spaced by its length) asks for a private copy instead.
//
//   MaterialCopy copy = SharedMaterials::tiled(original, Ogre::Vector2(2, 1));
//   entity->setMaterial(copy->material);
//   copy.reset();  // the last user gone, the copy is removed
#pragma once

#include <OgreMaterial.h>
#include <OgreVector.h>

#include <cstddef>
#include <memory>
#include <string>

struct SharedMaterialCopy {
    SharedMaterialCopy(Ogre::MaterialPtr copy, std::string key);
    ~SharedMaterialCopy();
    SharedMaterialCopy(const SharedMaterialCopy&) = delete;
    SharedMaterialCopy& operator=(const SharedMaterialCopy&) = delete;

    Ogre::MaterialPtr material;
    // Where the registry keeps it ("" for a private copy).
    std::string key;
};

using MaterialCopy = std::shared_ptr<SharedMaterialCopy>;

namespace SharedMaterials {

// The copy of original with its first texture unit scaled by tiling, shared
// with every other user of the same material and tiling.
MaterialCopy tiled(const Ogre::MaterialPtr& original, const Ogre::Vector2& tiling);
// A copy of original for one user alone, free to change it.
MaterialCopy privateCopy(const Ogre::MaterialPtr& original);
// Shared copies alive now: for the tests and benches.
std::size_t sharedCount();

}  // namespace SharedMaterials
