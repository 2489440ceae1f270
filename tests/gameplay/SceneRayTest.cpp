// The game's scene ray finds its hits through an index of the entities'
// world bounds. These cases compare it with the engine's own ray query, which
// tests every object, on thousands of random rays over random scenes whose
// entities move, appear, disappear and leave the scene between rays: the
// same objects, at the same distances, in the same order.
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreManualObject.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "gameplay/SceneRay.h"
#include "support/HeadlessOgre.h"
#include "support/TestWorld.h"

namespace {

// The mesh every added entity uses; each box's size comes only from its node's scale, so a size of
// (4000, 2, 20) makes a floor 4000 wide.
const char* const unitBox = "bwtest_sceneray_box.mesh";

class SceneRayTest : public bwtest::HeadlessSceneTest {
protected:
    void SetUp() override {
        // The box mesh is ensured before the base fixture's SetUp runs.
        bwtest::TestWorld::ensureBoxMesh(unitBox, Ogre::Vector3(1, 1, 1));
        HeadlessSceneTest::SetUp();
    }

    // One added box. inScene records whether its node hangs under the root node; shake flips it. A
    // node that is taken out stays in placed and stays alive.
    struct Placed {
        Ogre::SceneNode* node;
        Ogre::Entity* entity;
        bool inScene;
    };

    Placed& add(const Ogre::Vector3& centre, const Ogre::Vector3& size) {
        // counter only ever grows, so every node and entity name is new even after removals.
        // Ogre's scene manager refuses a second object with the same name.
        const std::string name = "Box" + std::to_string(counter++);
        Ogre::SceneNode* node = sceneManager->createSceneNode(name + "Node");
        sceneManager->getRootSceneNode()->addChild(node);
        Ogre::Entity* entity = sceneManager->createEntity(name + "Entity", unitBox);
        node->attachObject(entity);
        node->setPosition(centre);
        node->setScale(size);
        placed.push_back({node, entity, true});
        // The reference points into placed and is no longer valid after the next push_back.
        return placed.back();
    }

    void remove(std::size_t i) {
        // The entry is copied before erase, because erase shifts the later entries down over it.
        Placed p = placed[i];
        placed.erase(placed.begin() + static_cast<long>(i));
        p.node->detachObject(p.entity);
        sceneManager->destroyEntity(p.entity);
        sceneManager->destroySceneNode(p.node);
    }

    Ogre::Vector3 randomPoint(float width, float height, float depth) {
        // A uniform point in a box centred on the origin. For example, a width of 200 gives x in
        // [-100, 100].
        std::uniform_real_distribution<float> x(-width / 2, width / 2), y(-height / 2, height / 2),
            z(-depth / 2, depth / 2);
        return Ogre::Vector3(x(random), y(random), z(random));
    }

    Ogre::Vector3 randomSize() {
        std::uniform_real_distribution<float> small(0.2f, 8.0f);
        // Each case has a 1 in 20 chance: a floor 4000 wide, a beam 1500 long, or a box with zero
        // height. The other 17 in 20 are small boxes with each side in [0.2, 8].
        std::uniform_int_distribution<int> kind(0, 19);
        switch (kind(random)) {
            case 0:  // a floor across the level
                return Ogre::Vector3(4000, 2, 20);
            case 1:  // a beam's length
                return Ogre::Vector3(1500, 0.3f, 0.3f);
            case 2:  // flat: no thickness at all
                return Ogre::Vector3(small(random), 0, small(random));
            default:
                return Ogre::Vector3(small(random), small(random), small(random));
        }
    }

    // A ray of a kind the game casts: along an axis (ground, walls,
    // sight), into the screen (picking), in the plane at any angle (beams),
    // from inside a box, or anywhere at all.
    Ogre::Ray randomRay(float width, float height) {
        // Case 0 casts straight down, case 1 along plus or minus x, and case 2 into the screen
        // from z = 150. Case 3 casts in any direction, case 4 starts at a box's centre, and cases
        // 5 to 9 (half of all rays) cast in the xy plane.
        std::uniform_int_distribution<int> kind(0, 9);
        std::uniform_real_distribution<float> angle(0, Ogre::Math::TWO_PI), unit(-1, 1);
        // The origin is spread over 1.2 times the scene, so some rays start outside every box. A
        // depth of 8 keeps z in [-4, 4].
        Ogre::Vector3 origin = randomPoint(width * 1.2f, height * 1.2f, 8);
        Ogre::Vector3 direction;
        switch (kind(random)) {
            case 0:
                direction = Ogre::Vector3::NEGATIVE_UNIT_Y;
                break;
            case 1:
                direction =
                    unit(random) < 0 ? Ogre::Vector3::UNIT_X : Ogre::Vector3::NEGATIVE_UNIT_X;
                break;
            case 2:
                origin.z = 150;
                direction = Ogre::Vector3::NEGATIVE_UNIT_Z;
                break;
            case 3:
                // The direction is not of unit length, and both queries get it alike.
                direction = Ogre::Vector3(unit(random), unit(random), unit(random)) * 3;
                break;
            case 4:
                // The guard is needed because placed.size() - 1 would wrap around to the largest
                // size_t on an empty list.
                if (!placed.empty()) {
                    std::uniform_int_distribution<std::size_t> which(0, placed.size() - 1);
                    origin = placed[which(random)].node->getPosition();
                }
                direction = Ogre::Vector3(std::cos(angle(random)), std::sin(angle(random)), 0);
                break;
            default: {
                const float a = angle(random);
                direction = Ogre::Vector3(std::cos(a), std::sin(a), 0);
            }
        }
        return Ogre::Ray(origin, direction);
    }

    // Both queries on one ray; a readable failure names the ray.
    void expectSameHits(const Ogre::Ray& ray) {
        // The unindexed cast tests every object and is the reference. Object, distance and element
        // are compared with exact equality, so the index must produce the very same floats in the
        // very same order.
        const std::vector<SceneRayHit> plain = castSceneRayUnindexed(*sceneManager, ray);
        const std::vector<SceneRayHit> indexed = castSceneRay(*sceneManager, ray);
        ++rays;
        hitsSeen += plain.size();
        // An ASSERT here leaves only this helper; the caller must check HasFatalFailure.
        ASSERT_EQ(indexed.size(), plain.size())
            << "ray from " << ray.getOrigin() << " along " << ray.getDirection();
        for (std::size_t i = 0; i < plain.size(); ++i) {
            ASSERT_EQ(indexed[i].object, plain[i].object)
                << "hit " << i << " of the ray from " << ray.getOrigin() << " along "
                << ray.getDirection();
            ASSERT_EQ(indexed[i].distance, plain[i].distance);
            ASSERT_EQ(indexed[i].element, plain[i].element);
        }
    }

    // Moves, resizes, removes, adds, takes out of and back into the scene.
    void shake(float width, float height) {
        // For each box, each of cases 0 to 4 has a 1 in 10 chance: teleport, nudge, rescale,
        // toggle membership in the scene, or destroy. Half the boxes are left alone. Afterwards, 0
        // to 40 new boxes are added.
        std::uniform_int_distribution<int> what(0, 9);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            switch (what(random)) {
                case 0:
                    placed[i].node->setPosition(randomPoint(width, height, 10));
                    break;
                case 1:
                    // This nudges x and y by up to 1.5 each and leaves z at 0.
                    placed[i].node->translate(randomPoint(3, 3, 0));
                    break;
                case 2:
                    placed[i].node->setScale(randomSize());
                    break;
                case 3:
                    // A node removed from the root keeps its entity, which is then outside the
                    // scene graph, and neither query may report it.
                    if (placed[i].inScene)
                        sceneManager->getRootSceneNode()->removeChild(placed[i].node);
                    else
                        sceneManager->getRootSceneNode()->addChild(placed[i].node);
                    placed[i].inScene = !placed[i].inScene;
                    break;
                case 4:
                    // After remove(i), the next entry slides into slot i and is not visited in
                    // this pass.
                    remove(i);
                    break;
                default:
                    break;
            }
        }
        std::uniform_int_distribution<int> extra(0, 40);
        for (int n = extra(random); n > 0; --n) add(randomPoint(width, height, 10), randomSize());
    }

    // With a fixed seed, every run builds the same scenes and casts the same rays, so a failure
    // repeats.
    std::mt19937 random{20240611};
    std::vector<Placed> placed;
    int counter = 0;
    int rays = 0;
    std::size_t hitsSeen = 0;
};

TEST_F(SceneRayTest, TheIndexFindsWhatTheEngineFindsOnRandomRaysOverMovingScenes) {
    // Lights, a hand-made object and a far-away box beside the entities.
    Ogre::Light* light = sceneManager->createLight("Sun");
    // A light is a movable object that is not an entity, and it sits in the scene beside the
    // boxes.
    sceneManager->getRootSceneNode()->createChildSceneNode()->attachObject(light);
    Ogre::ManualObject* manual = sceneManager->createManualObject("Marker");
    manual->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_LINE_LIST);
    manual->position(-5, 0, 0);
    manual->position(5, 3, 0);
    manual->end();
    sceneManager->getRootSceneNode()->createChildSceneNode()->attachObject(manual);

    // The scenes grow with the loop. Scene 5 is 1200 by 360 with 1650 random boxes.
    for (int scene = 0; scene < 6; ++scene) {
        while (!placed.empty()) remove(placed.size() - 1);
        const float width = 200.0f * (scene + 1), height = 60.0f * (scene + 1);
        const int boxes = 150 + 300 * scene;
        for (int i = 0; i < boxes; ++i) add(randomPoint(width, height, 10), randomSize());
        // This box lies far outside the area the random rays cover, which stretches the scene's
        // overall bounds.
        add(Ogre::Vector3(1e5f, -3e4f, 0), Ogre::Vector3(2, 2, 2));
        // There are 4 rounds of 250 rays per scene, with a shake between rounds: 1000 rays per
        // scene.
        for (int round = 0; round < 4; ++round) {
            for (int i = 0; i < 250; ++i) {
                expectSameHits(randomRay(width, height));
                // This stops at the first mismatch instead of casting thousands more rays.
                if (HasFatalFailure()) return;
            }
            shake(width, height);
        }
    }
    // 6 scenes × 4 rounds × 250 rays is exactly 6000 when nothing fails.
    EXPECT_GE(rays, 6000);
    EXPECT_GT(hitsSeen, static_cast<std::size_t>(rays));  // the rays do strike things
}

TEST_F(SceneRayTest, EqualDistancesComeInTheEnginesOrder) {
    // Rows of boxes in one place: the engine's unstable sort decides their
    // order, which the index must reproduce, also among more than sixteen.
    for (int stack = 0; stack < 40; ++stack) {
        // Stack s holds 1 + s % 25 identical boxes, so counts run from 1 to 25. Stacks 16 to 24
        // hold 17 to 25 boxes.
        for (int copy = 0; copy < 1 + stack % 25; ++copy) {
            add(Ogre::Vector3(10.0f * stack, 0, 0), Ogre::Vector3(2, 2, 2));
        }
    }
    // 80 random boxes act as clutter. Their x lies in [-200, 200], so they overlap only the first
    // stacks.
    for (int i = 0; i < 80; ++i) add(randomPoint(400, 40, 4), randomSize());
    for (int stack = 0; stack < 40; ++stack) {
        // Each stack gets one ray from above and one from in front, both through its column of
        // equally distant boxes.
        expectSameHits(
            Ogre::Ray(Ogre::Vector3(10.0f * stack, 20, 0), Ogre::Vector3::NEGATIVE_UNIT_Y));
        expectSameHits(
            Ogre::Ray(Ogre::Vector3(10.0f * stack, 0, 50), Ogre::Vector3::NEGATIVE_UNIT_Z));
    }
    // These two rays run along x through every stack in turn, one from each side.
    expectSameHits(Ogre::Ray(Ogre::Vector3(-50, 0, 0), Ogre::Vector3::UNIT_X));
    expectSameHits(Ogre::Ray(Ogre::Vector3(500, 0.5f, 0), Ogre::Vector3::NEGATIVE_UNIT_X));
}

TEST_F(SceneRayTest, ARayTestsATenthOfTheBoxesOrFewerInALevelOfAThousand) {
    for (int i = 0; i < 1000; ++i) {
        // The boxes form 100 columns 6 apart and 10 rows 12 apart. Each box is 4 wide, leaving
        // 2-unit gaps.
        add(Ogre::Vector3(6.0f * (i % 100), 12.0f * (i / 100), 0), Ogre::Vector3(4, 4, 4));
    }
    // The ground spans y from -4 to -2, just under the bottom row, which spans -2 to 2.
    add(Ogre::Vector3(300, -3, 0), Ogre::Vector3(4000, 2, 20));  // the ground
    const auto raysOf = [&](bool indexed) {
        // The library-wide counter is read before and after, so only this batch's box tests are
        // counted.
        const unsigned long before = sceneRayBoxesTested();
        for (int i = 0; i < 100; ++i) {
            // Ray i starts at column i's centre and at y = 12k + 1 with k = i % 10, which is
            // inside row k's box. Every ray therefore starts inside a box.
            const Ogre::Vector3 from(6.0f * i, 12.0f * (i % 10) + 1, 0);
            const Ogre::Ray down(from, Ogre::Vector3::NEGATIVE_UNIT_Y);
            const Ogre::Ray ahead(from, Ogre::Vector3::UNIT_X);
            if (indexed) {
                castSceneRay(*sceneManager, down);
                castSceneRay(*sceneManager, ahead);
            } else {
                castSceneRayUnindexed(*sceneManager, down);
                castSceneRayUnindexed(*sceneManager, ahead);
            }
        }
        // 100 iterations with two rays each gives 200 rays.
        return static_cast<double>(sceneRayBoxesTested() - before) / 200;
    };
    const double plain = raysOf(false), indexed = raysOf(true);
    // The unindexed cast tests every one of the 1001 boxes on each ray.
    EXPECT_GE(plain, 1000);
    // The indexed cast may test at most a tenth as many boxes per ray.
    EXPECT_LE(indexed * 10, plain) << indexed << " boxes tested per ray, against " << plain;
}

}  // namespace
