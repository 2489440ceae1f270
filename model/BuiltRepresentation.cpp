/*
 * Builds and keeps in step the scene node, entity, material copy, animation wrappers and physics
 * box of one element, and tears them down in release. The constructor reads an unbuilt
 * representation and makes the node, then the entity with its material copy or tiling, restores
 * stored animation states and wraps every animation, then makes the hitbox. Any exception along
 * the way unwinds through release. The setters keep the pieces consistent: a new model or scale
 * resizes the geometry and recomputes the box mass, and position and orientation go through the
 * body when there is one.
 */
#include "model/BuiltRepresentation.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreMaterial.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <stdexcept>

#include "model/BuiltAnimation.h"
#include "model/LevelElement.h"
#include "physics/Body.h"
#include "physics/BoxGeometry.h"
#include "physics/BoxMass.h"
#include "physics/EntityInformer.h"
#include "physics/World.h"

namespace {

// Scene object names must be unique in a scene; two elements of one name
// (a fresh copy of a prototype, say) get a numbered build name.
std::string uniqueBuildName(Ogre::SceneManager* sceneManager, const std::string& name) {
    // One counter for every call and scene manager, never reset, so numbers only grow: if "Crate"
    // is taken and the counter stands at 4, the next candidate is "Crate#5".
    static unsigned long counter = 0;
    std::string candidate = name;
    // Both derived names are checked, and the loop stops at the first candidate that is free for
    // both the node and the entity.
    while (sceneManager->hasSceneNode(candidate + "Node") ||
           sceneManager->hasEntity(candidate + "Entity")) {
        candidate = name + "#" + std::to_string(++counter);
    }
    return candidate;
}

Ogre::TextureUnitState* firstTextureUnit(const Ogre::MaterialPtr& material) {
    // Returns null at the first missing level (no material, technique, pass or texture unit), so
    // tiling only ever touches unit 0 of pass 0 of technique 0.
    if (!material || material->getNumTechniques() == 0) return nullptr;
    Ogre::Technique* technique = material->getTechnique(0);
    if (technique->getNumPasses() == 0) return nullptr;
    Ogre::Pass* pass = technique->getPass(0);
    if (pass->getNumTextureUnitStates() == 0) return nullptr;
    return pass->getTextureUnitState(0);
}

}  // namespace

BuiltRepresentation::BuiltRepresentation(const IRepresentation& data,
                                         Ogre::SceneManager* sceneManager, Physics::World* world,
                                         LevelElement* owner)
    : mName(data.getName()),
      mBuildName(uniqueBuildName(sceneManager, data.getName())),
      mOwner(owner),
      mSceneManager(sceneManager),
      mWorld(world),
      mMass(data.getMass()),
      mMaterialName(data.getMaterialName()),
      mAffectedByGravity(data.isAffectedByGravity()) {
    // A constructor that throws never runs its destructor, so the catch calls release itself to
    // destroy whatever was made before the failure (a missing mesh in createEntity, a missing
    // material in giveMaterialCopy).
    try {
        mNode = mSceneManager->getRootSceneNode()->createChildSceneNode(mBuildName + "Node");
        mNode->setPosition(data.getPosition());
        mNode->setOrientation(data.getOrientation());
        mNode->setScale(data.getScale());

        // An empty model name gives a bare node with no entity, material or animations; getSize
        // then returns zero.
        if (!data.getModelName().empty()) {
            createEntity(data.getModelName(), data.isVisible());
            // With a named material the tiling goes onto its copy; otherwise setTextureTiling
            // copies the mesh's own material, and only when that material has a texture unit.
            if (!mMaterialName.empty()) {
                giveMaterialCopy(mMaterialName, data.getTextureTiling());
            } else {
                setTextureTiling(data.getTextureTiling());
            }
            // Stored animation states first, then every animation the mesh
            // has, stored or not.
            if (Ogre::AnimationStateSet* states = mEntity->getAllAnimationStates()) {
                for (auto it = data.animationsBegin(); it != data.animationsEnd(); ++it) {
                    // A stored animation the mesh does not have is skipped without error.
                    if (!states->hasAnimationState(it->first)) continue;
                    Ogre::AnimationState* state = states->getAnimationState(it->first);
                    state->setEnabled(it->second->isEnabled());
                    state->setLoop(it->second->isLooping());
                    state->setTimePosition(it->second->getTimePosition());
                }
            }
            // The wrappers point at the same state objects that were just restored, so they report
            // the restored values.
            wrapAnimations();
        }

        if (data.hasHitbox()) {
            if (mWorld) {
                createHitbox(data.getVelocity(), data.getHitboxOffset());
            } else {
                // Without a world no body is made; the setting is only remembered so that
                // hasHitbox still reports it.
                mHitboxWithoutWorld = true;
            }
        }
    } catch (...) {
        release();
        throw;
    }
}

BuiltRepresentation::~BuiltRepresentation() {
    release();
}

void BuiltRepresentation::release() {
    // Order matters: the wrappers point into the entity's states and go first; the body hangs on
    // the node and goes before it; the copy is released once no entity shows it. Each step checks
    // for null, so this also works on a partly built object.
    mAnimations.clear();
    removeHitbox();
    if (mEntity) {
        if (mNode) mNode->detachObject(mEntity);
        mSceneManager->destroyEntity(mEntity);
        mEntity = nullptr;
    }
    releaseMaterialCopy();
    if (mNode) {
        mSceneManager->destroySceneNode(mNode);
        mNode = nullptr;
    }
}

void BuiltRepresentation::createEntity(const std::string& modelName, bool visible) {
    mEntity = mSceneManager->createEntity(mBuildName + "Entity", modelName);
    mEntity->getUserObjectBindings().setUserAny(Ogre::Any(mOwner));
    mEntity->setVisible(visible);
    mNode->attachObject(mEntity);
}

void BuiltRepresentation::giveMaterialCopy(const std::string& materialName,
                                           const Ogre::Vector2& tiling) {
    // getByName gives a null pointer for an unknown name, which is turned into an engine exception
    // naming both the element and the material.
    Ogre::MaterialPtr original = Ogre::MaterialManager::getSingleton().getByName(materialName);
    if (!original) {
        OGRE_EXCEPT(
            Ogre::Exception::ERR_ITEM_NOT_FOUND,
            "'" + mName + "' uses the material '" + materialName + "', which cannot be found",
            "BuiltRepresentation::setMaterialName");
    }
    MaterialCopy copy;
    // An element that changes its material gets a private copy whose first texture unit is scaled
    // here; any other element gets the shared copy of this material at this tiling.
    if (ownsItsCopy()) {
        copy = SharedMaterials::privateCopy(original);
        if (Ogre::TextureUnitState* unit = firstTextureUnit(copy->material)) {
            unit->setTextureScale(tiling.x, tiling.y);
        }
    } else {
        copy = SharedMaterials::tiled(original, tiling);
    }
    mEntity->setMaterial(copy->material);
    // The old copy goes after the entity has let go of it.
    mMaterialCopy = std::move(copy);
    // Remembered so that setTextureTiling can later fetch the shared copy of the same original at
    // another tiling.
    mCopiedFrom = materialName;
}

bool BuiltRepresentation::ownsItsCopy() const {
    // An element without an owner always gets shared copies.
    return mOwner && mOwner->changesItsMaterial();
}

void BuiltRepresentation::releaseMaterialCopy() {
    mMaterialCopy.reset();
    mCopiedFrom.clear();
}

const std::string& BuiltRepresentation::getMaterialCopyName() const {
    // A function-local empty string, so a reference can still be returned when there is no copy.
    static const std::string none;
    return mMaterialCopy ? mMaterialCopy->material->getName() : none;
}

void BuiltRepresentation::wrapAnimations() {
    // Clearing first drops wrappers left from an entity that has since been destroyed. Keys are
    // animation names, and each wrapper points at the entity's own state.
    mAnimations.clear();
    if (!mEntity) return;
    Ogre::AnimationStateSet* states = mEntity->getAllAnimationStates();
    if (!states) return;
    for (const auto& entry : states->getAnimationStates()) {
        mAnimations[entry.first] = AnimationPtr(new BuiltAnimation(entry.second));
    }
}

void BuiltRepresentation::createHitbox(const Ogre::Vector3& velocity, const Ogre::Vector3& offset) {
    // The box is the mesh's extent times the node scale: a 2×1×1 mesh at scale (3, 1, 1) gives a
    // 6×1×1 box, which also shapes the mass.
    const Ogre::Vector3 size = getSize();
    mGeom = new Physics::BoxGeometry(size, mWorld, mWorld->getDefaultSpace());
    mBody = new Physics::Body(mWorld, mBuildName + "Body");
    mBody->setAffectedByGravity(mAffectedByGravity);
    // Scenery that moves only by code is made kinematic, so collisions do not push it.
    mBody->setKinematic(movesOnlyByCode());
    mBody->setLinearVelocity(velocity);
    mBody->setMass(Physics::BoxMass(mMass, size));
    mGeom->setBody(mBody);
    // Attaching takes the node's pose.
    mNode->attachObject(mBody);
    // The owner is stored on both body and geometry, so a collision on either leads back to the
    // element.
    mBody->setUserData(mOwner);
    mGeom->setUserData(mOwner);
    // The offset is applied after the body is attached, shifting the box relative to the body.
    mGeom->setOffsetPosition(offset);
}

void BuiltRepresentation::removeHitbox() {
    // The geometry first, so that deleting the body leaves nothing on it.
    delete mGeom;
    mGeom = nullptr;
    if (mBody) {
        // The body is taken off its node before it is deleted.
        if (mBody->isAttached()) mBody->detachFromParent();
        delete mBody;
        mBody = nullptr;
    }
}

std::string BuiltRepresentation::getModelName() const {
    return mEntity ? mEntity->getMesh()->getName() : std::string();
}

Ogre::Vector3 BuiltRepresentation::getPosition() const {
    return mNode->getPosition();
}
Ogre::Vector3 BuiltRepresentation::getScale() const {
    return mNode->getScale();
}
Ogre::Quaternion BuiltRepresentation::getOrientation() const {
    return mNode->getOrientation();
}

Ogre::Vector2 BuiltRepresentation::getTextureTiling() const {
    // Falls back to (1, 1) when there is no entity, no submesh or no texture unit.
    if (!mEntity || mEntity->getNumSubEntities() == 0) return Ogre::Vector2(1, 1);
    // Reads the material that sub-entity 0 shows, which is the copy when there is one.
    Ogre::TextureUnitState* unit = firstTextureUnit(mEntity->getSubEntity(0)->getMaterial());
    if (!unit) return Ogre::Vector2(1, 1);
    return Ogre::Vector2(unit->getTextureUScale(), unit->getTextureVScale());
}

Ogre::Vector3 BuiltRepresentation::getVelocity() const {
    return mBody ? mBody->getLinearVelocity() : Ogre::Vector3::ZERO;
}

bool BuiltRepresentation::isAffectedByGravity() const {
    return mBody ? mBody->getAffectedByGravity() : mAffectedByGravity;
}

bool BuiltRepresentation::isVisible() const {
    return mEntity ? mEntity->getVisible() : true;
}

bool BuiltRepresentation::hasHitbox() const {
    return mGeom != nullptr || mHitboxWithoutWorld;
}

Ogre::Vector3 BuiltRepresentation::getHitboxOffset() const {
    return mGeom ? mGeom->getOffsetPosition() : Ogre::Vector3::ZERO;
}

const IAnimation& BuiltRepresentation::getAnimation(const std::string& name) const {
    // An unknown name throws std::invalid_argument naming both the element and the animation.
    auto it = mAnimations.find(name);
    if (it == mAnimations.end()) {
        throw std::invalid_argument("'" + mName + "' has no animation '" + name + "'");
    }
    return *it->second;
}

IAnimation& BuiltRepresentation::getAnimation(const std::string& name) {
    // Reuses the const lookup, with its error, and removes const from the result.
    return const_cast<IAnimation&>(
        static_cast<const BuiltRepresentation&>(*this).getAnimation(name));
}

void BuiltRepresentation::setModelName(const std::string& name) {
    // Visibility and tiling are read before the entity is destroyed, so that the new entity
    // inherits them. The wrappers are cleared because they point into the old entity's states.
    const bool visible = isVisible();
    const Ogre::Vector2 tiling = getTextureTiling();
    mAnimations.clear();
    if (mEntity) {
        mNode->detachObject(mEntity);
        mSceneManager->destroyEntity(mEntity);
        mEntity = nullptr;
    }
    releaseMaterialCopy();
    if (!name.empty()) {
        createEntity(name, visible);
        if (!mMaterialName.empty()) {
            giveMaterialCopy(mMaterialName, tiling);
        } else {
            setTextureTiling(tiling);
        }
        wrapAnimations();
    }
    // The box follows the new mesh's extent; an empty model name gives zero size, and the mass is
    // recomputed for that size.
    if (mGeom) {
        const Ogre::Vector3 size = getSize();
        mGeom->setSize(size);
        if (mBody) mBody->setMass(Physics::BoxMass(mMass, size));
    }
}

void BuiltRepresentation::setMaterialName(const std::string& name) {
    // Without an entity, or with an empty name, only the stored name changes and the entity keeps
    // whatever it shows.
    if (mEntity && !name.empty()) giveMaterialCopy(name, getTextureTiling());
    mMaterialName = name;
}

void BuiltRepresentation::setPosition(const Ogre::Vector3& position) {
    if (mBody) {
        mBody->setPosition(position);
    } else if (mNode->getPosition() != position) {  // a node left alone is not updated again
        mNode->setPosition(position);
    }
}

void BuiltRepresentation::setOrientation(const Ogre::Quaternion& orientation) {
    if (mBody) {
        mBody->setOrientation(orientation);
    } else if (mNode->getOrientation() != orientation) {
        mNode->setOrientation(orientation);
    }
}

void BuiltRepresentation::setScale(const Ogre::Vector3& scale) {
    // The box and its mass follow the new scale, just as they do in setModelName.
    mNode->setScale(scale);
    if (mGeom) {
        const Ogre::Vector3 size = getSize();
        mGeom->setSize(size);
        if (mBody) mBody->setMass(Physics::BoxMass(mMass, size));
    }
}

void BuiltRepresentation::setTextureTiling(const Ogre::Vector2& tiling) {
    if (!mEntity || mEntity->getNumSubEntities() == 0) return;
    // Only ever a copy: never the mesh's own material. A shared copy is
    // never changed either (others show it): the element moves to the copy
    // of its tiling.
    if (mMaterialCopy && !ownsItsCopy()) {
        // If the tiling is unchanged, the element keeps its shared copy; otherwise it swaps to the
        // shared copy of the same original at the new tiling.
        if (getTextureTiling() == tiling) return;
        giveMaterialCopy(mCopiedFrom, tiling);
        return;
    }
    if (!mMaterialCopy) {
        // With no copy yet, the material the entity shows is copied; a material without a texture
        // unit has nothing to tile and is left alone.
        const Ogre::MaterialPtr& shown = mEntity->getSubEntity(0)->getMaterial();
        if (!firstTextureUnit(shown)) return;
        giveMaterialCopy(shown->getName(), tiling);
        return;
    }
    // A private copy is shown by this element alone, so it is scaled in place.
    if (Ogre::TextureUnitState* unit = firstTextureUnit(mMaterialCopy->material)) {
        unit->setTextureScale(tiling.x, tiling.y);
    }
}

void BuiltRepresentation::setVelocity(const Ogre::Vector3& velocity) {
    // Without a body the velocity is dropped. A sleeping body is woken so the new velocity takes
    // effect.
    if (!mBody) return;
    mBody->setLinearVelocity(velocity);
    mBody->wake();
}

// Scenery without gravity (ground, walls, platforms) moves only by code: the
// player landing on it or running into it must not shove it away.
bool BuiltRepresentation::movesOnlyByCode() const {
    // An owner that walks on its own stays dynamic even without gravity.
    return !mAffectedByGravity && !(mOwner && mOwner->walksOnItsOwn());
}

void BuiltRepresentation::setAffectedByGravity(bool affected) {
    // Worked out before the field changes, so that only a real change wakes the body.
    const bool changed = affected != mAffectedByGravity;
    mAffectedByGravity = affected;
    if (mBody) {
        mBody->setAffectedByGravity(affected);
        mBody->setKinematic(movesOnlyByCode());
        // A body asleep on ground that has gone must fall once its gravity
        // comes back, not hang in the air until something touches it.
        if (changed && !movesOnlyByCode()) mBody->wake();
    }
}

void BuiltRepresentation::setVisible(bool visible) {
    if (mEntity) mEntity->setVisible(visible);
}

void BuiltRepresentation::setMass(float mass) {
    mMass = mass;
    // The mass is stored even without a body, so that a hitbox made later uses it.
    if (mBody) mBody->setMass(Physics::BoxMass(mass, getSize()));
}

void BuiltRepresentation::setHasHitbox(bool hitbox) {
    // Without a world only the setting is recorded, matching what the constructor does.
    if (!mWorld) {
        mHitboxWithoutWorld = hitbox;
        return;
    }
    // A new hitbox starts at zero velocity and zero offset; asking for a hitbox that already
    // exists does nothing.
    if (hitbox && !mGeom) {
        createHitbox(Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
    } else if (!hitbox) {
        removeHitbox();
    }
}

void BuiltRepresentation::setHitboxOffset(const Ogre::Vector3& offset) {
    // With no geometry the offset is neither applied nor remembered.
    if (mGeom) mGeom->setOffsetPosition(offset);
}

Physics::Geometry* BuiltRepresentation::getGeom() const {
    return mGeom;
}

Ogre::Vector3 BuiltRepresentation::getSize() const {
    // Zero without an entity; otherwise the mesh extent times the node's current scale.
    if (!mEntity) return Ogre::Vector3::ZERO;
    return Physics::EntityInformer(mEntity).getSize() * mNode->getScale();
}
