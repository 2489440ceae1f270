#include "model/SharedMaterials.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <cstdio>
#include <unordered_map>

namespace {

// Weak: the users own the copies, the registry only finds them.
std::unordered_map<std::string, std::weak_ptr<SharedMaterialCopy>>& registry() {
    static std::unordered_map<std::string, std::weak_ptr<SharedMaterialCopy>> copies;
    return copies;
}

// Tilings are compared exactly, as the designer typed them: two blocks of
// tiling 2 x 1 share, a block of 2.0001 x 1 gets a copy of its own.
std::string keyFor(const Ogre::MaterialPtr& original, const Ogre::Vector2& tiling) {
    // The handle too: a material made again under the same name (the media
    // reloaded) gets copies of its own.
    char rest[96];
    std::snprintf(rest, sizeof rest, "|%llu|%a|%a",
                  static_cast<unsigned long long>(original->getHandle()), tiling.x, tiling.y);
    return original->getGroup() + "|" + original->getName() + rest;
}

Ogre::MaterialPtr cloneOf(const Ogre::MaterialPtr& original) {
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    static unsigned long counter = 0;
    std::string name;
    do {
        name = original->getName() + std::to_string(++counter);
    } while (materials.resourceExists(name, original->getGroup()));
    return original->clone(name);
}

}  // namespace

SharedMaterialCopy::SharedMaterialCopy(Ogre::MaterialPtr copy, std::string registryKey)
    : material(std::move(copy)), key(std::move(registryKey)) {}

SharedMaterialCopy::~SharedMaterialCopy() {
    if (!key.empty()) {
        auto& copies = registry();
        auto it = copies.find(key);
        // A newer copy may sit under the key already if this one was
        // dropped from the engine by someone else; leave that one alone.
        if (it != copies.end() && it->second.expired()) copies.erase(it);
    }
    if (material) {
        if (Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr()) {
            materials->remove(material);
        }
    }
}

namespace SharedMaterials {

MaterialCopy tiled(const Ogre::MaterialPtr& original, const Ogre::Vector2& tiling) {
    const std::string key = keyFor(original, tiling);
    auto& copies = registry();
    auto found = copies.find(key);
    if (found != copies.end()) {
        if (MaterialCopy copy = found->second.lock()) {
            // Still in the engine: nobody has removed every material since.
            if (Ogre::MaterialManager::getSingleton().resourceExists(copy->material->getName(),
                                                                     copy->material->getGroup())) {
                return copy;
            }
            copy->key.clear();
        }
    }
    Ogre::MaterialPtr clone = cloneOf(original);
    if (clone->getNumTechniques() > 0) {
        Ogre::Technique* technique = clone->getTechnique(0);
        if (technique->getNumPasses() > 0 && technique->getPass(0)->getNumTextureUnitStates() > 0) {
            technique->getPass(0)->getTextureUnitState(0)->setTextureScale(tiling.x, tiling.y);
        }
    }
    MaterialCopy copy = std::make_shared<SharedMaterialCopy>(clone, key);
    copies[key] = copy;
    return copy;
}

MaterialCopy privateCopy(const Ogre::MaterialPtr& original) {
    return std::make_shared<SharedMaterialCopy>(cloneOf(original), std::string());
}

std::size_t sharedCount() {
    std::size_t alive = 0;
    for (const auto& entry : registry()) {
        if (!entry.second.expired()) ++alive;
    }
    return alive;
}

}  // namespace SharedMaterials
