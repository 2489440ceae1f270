// Message signs in a running world: the player walks and falls through them
// (they are never solid), yet touching one opens its window; the ground test
// looks through them.
#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>
#include <ode/ode.h>

#include "gameplay/BWCollisionListener.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerController.h"
#include "model/IRepresentation.h"
#include "model/LevelElement.h"
#include "model/PopupController.h"
#include "physics/Contact.h"
#include "support/NullGui.h"
#include "support/TestWorld.h"

using bwtest::TestWorld;

namespace {

// Each test needs the NullGui singleton with the game skin and a root sheet, because an opened
// sign makes a window; the world sits in a unique_ptr so TearDown can end it before the GUI is
// torn down.
class PopupSignTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui = &bwtest::NullGui::instance();
        gui->loadGameSkin();
        sheet = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "Test/Sheet");
        gui->context().setRootWindow(sheet);
    }
    void TearDown() override {
        world.reset();  // closes open signs with their elements
        // The root is cleared only after the world reset, so signs are closed while it is still
        // set.
        gui->context().setRootWindow(nullptr);
        CEGUI::WindowManager::getSingleton().destroyWindow(sheet);
    }

    // A sign of that size centred there, static like scenery.
    PopupController& addSign(const std::string& name, const Ogre::Vector3& centre,
                             const Ogre::Vector3& size, const std::string& message = "Hello") {
        // The sign is a plain element with a cube model scaled to size and a mass of 1e6, carrying
        // a PopupController that holds its message.
        ElementPtr element(new LevelElement());
        IRepresentation& r = *element->getRepresentation();
        r.setName(name);
        r.setModelName("bwtest_cube.mesh");
        r.setScale(size);
        r.setPosition(centre);
        r.setMass(1e6f);
        auto* popup = new PopupController(*element);
        popup->setMessage(message);
        element->setController(ControllerPtr(popup));
        world->addElement(element);
        // Connected after the element joins the world; opened counts every opening.
        popup->connectOpened([this](PopupController&) { ++opened; });
        return *popup;
    }
    Player& addPlayer(const Ogre::Vector3& feet) {
        player = &world->addPlayer(feet);
        controller = &world->playerController(*player);
        // The ground test uses the player's height, taken here from the representation's size.
        controller->setPlayerHeight(player->getRepresentation()->getSize().y);
        return *player;
    }
    Ogre::Vector3 feet() const { return player->getRepresentation()->getPosition(); }

    std::unique_ptr<TestWorld> world = std::make_unique<TestWorld>();
    bwtest::NullGui* gui = nullptr;
    CEGUI::Window* sheet = nullptr;
    Player* player = nullptr;
    PlayerController* controller = nullptr;
    int opened = 0;
};

TEST_F(PopupSignTest, TheListenerMakesNoSolidContactWithASignButItOpens) {
    PopupController& popup = addSign("Sign", Ogre::Vector3(0, 5, 0), Ogre::Vector3(6, 6, 6));
    addPlayer(Ogre::Vector3(1, 0, 0));
    BWCollisionListener listener;
    // The contact is built in both orders, sign first and player first; each must be refused as a
    // solid contact, yet the sign opens only once.
    for (int order = 0; order < 2; ++order) {
        // A zero-filled ODE contact, since only the two geometries matter here.
        dContact data = dContact();
        Physics::Geometry* sign = popup.getElement().getRepresentation()->getGeom();
        Physics::Geometry* body = player->getRepresentation()->getGeom();
        Physics::Contact contact(&data, order == 0 ? sign : body, order == 0 ? body : sign);
        EXPECT_FALSE(listener.collision(&contact));
    }
    EXPECT_TRUE(popup.isOpen());
    EXPECT_EQ(1, opened);
    EXPECT_NE(nullptr, gui->find("InGame/Sign"));
}

TEST_F(PopupSignTest, ThePlayerWalksThroughASignAndItOpens) {
    world->addBox("Ground", Ogre::Vector3(0, -1, 0), Ogre::Vector3(400, 2, 20));
    // As tall and deep as a wall the player could not pass.
    PopupController& popup = addSign("Sign", Ogre::Vector3(32, 10, 0), Ogre::Vector3(4, 20, 20));
    addPlayer(Ogre::Vector3(0, 0, 0));
    world->run(0.2f);
    controller->moveRightPressed();
    world->run(4.0f);
    EXPECT_GT(feet().x, 50) << "the sign stopped the player";
    EXPECT_NEAR(0, feet().y, 0.1);
    EXPECT_TRUE(popup.isOpen());
    EXPECT_EQ(1, opened);
}

TEST_F(PopupSignTest, ThePlayerFallsThroughASignOntoTheGround) {
    world->addBox("Ground", Ogre::Vector3(0, -1, 0), Ogre::Vector3(100, 2, 20));
    // The sign spans y 8 to 12, between the player dropped at 20 and the ground top at 0.
    PopupController& popup = addSign("Sign", Ogre::Vector3(0, 10, 0), Ogre::Vector3(20, 4, 20));
    addPlayer(Ogre::Vector3(0, 20, 0));
    world->run(2.0f);
    EXPECT_NEAR(0, feet().y, 0.1) << "the player stopped on the sign";
    EXPECT_TRUE(popup.isOpen());
    EXPECT_EQ(1, opened);
}

TEST_F(PopupSignTest, StandingInASignItOpensAgainOnlyAfterTenSecondsOfPlay) {
    world->addBox("Ground", Ogre::Vector3(0, -1, 0), Ogre::Vector3(100, 2, 20));
    PopupController& popup = addSign("Sign", Ogre::Vector3(0, 5, 0), Ogre::Vector3(20, 10, 20));
    addPlayer(Ogre::Vector3(0, 0, 0));
    // With feet at 0 inside a sign spanning y 0 to 10, 0.2 s of play opens it.
    world->run(0.2f);
    ASSERT_TRUE(popup.isOpen());
    popup.close();
    // The player keeps touching the sign; the world's frames count the wait.
    world->run(9.5f);
    EXPECT_FALSE(popup.isOpen());
    EXPECT_EQ(1, opened);
    world->run(1.0f);
    EXPECT_TRUE(popup.isOpen());
    EXPECT_EQ(2, opened);
}

TEST_F(PopupSignTest, ACopiedSignOpensWhenItsOwnElementIsTouched) {
    PopupController& popup = addSign("Sign", Ogre::Vector3(0, 50, 0), Ogre::Vector3(2, 2, 2));
    addPlayer(Ogre::Vector3(40, 0, 0));
    // The clone gets another name and carries its own PopupController.
    ElementPtr copy(popup.getElement().clone());
    copy->getRepresentation()->setName("Copy");
    auto& copied = dynamic_cast<PopupController&>(*copy->getController());
    copy->fireCollidedWithPlayer(*player);
    EXPECT_TRUE(copied.isOpen());
    EXPECT_FALSE(popup.isOpen());
    // The copy is never added to the world, so the test closes it itself.
    copied.close();
}

TEST_F(PopupSignTest, TheGroundTestLooksThroughASignBelow) {
    // The sign spans y 18 to 20, right under feet at 20; the same box as plain scenery in the next
    // test counts as ground.
    addSign("Sign", Ogre::Vector3(0, 19, 0), Ogre::Vector3(6, 2, 6));
    addPlayer(Ogre::Vector3(0, 20, 0));
    EXPECT_FALSE(controller->isOnGround());
}

TEST_F(PopupSignTest, TheSameBlockWithoutASignCountsAsGround) {
    world->addBox("Crate", Ogre::Vector3(0, 19, 0), Ogre::Vector3(6, 2, 6));
    addPlayer(Ogre::Vector3(0, 20, 0));
    EXPECT_TRUE(controller->isOnGround());
}

TEST_F(PopupSignTest, TheGroundTestFindsTheGroundBeneathASign) {
    world->addBox("Ground", Ogre::Vector3(0, -1, 0), Ogre::Vector3(100, 2, 20));
    // The sign fills the space the player stands in.
    addSign("Sign", Ogre::Vector3(0, 2, 0), Ogre::Vector3(20, 4, 20));
    addPlayer(Ogre::Vector3(0, 0, 0));
    EXPECT_TRUE(controller->isOnGround());
}

}  // namespace
