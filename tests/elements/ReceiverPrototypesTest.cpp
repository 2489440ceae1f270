// The editor's built-in receivers and lever: the classes, looks and
// controllers the designer expects, the lever behind the player's plane.
#include <gtest/gtest.h>

#include "editor/Prototypes.h"
#include "elements/ButtonController.h"
#include "elements/LaserReceiver.h"
#include "elements/LaserReceiverController.h"
#include "model/IRepresentation.h"

namespace {

TEST(ReceiverPrototypes, TheEditorOffersARedAndAGreenReceiverAndALever) {
    // builtIn() returns the editor's prototypes by name; each expected entry is looked up by that
    // key.
    const PrototypeMap all = prototypes::builtIn();
    const struct {
        const char* name;
        const char* colours;
        const char* material;
    } receivers[] = {{"RedReceiver", "red;", "receiver_red"},
                     {"GreenReceiver", "green;", "receiver_green"}};
    for (const auto& expected : receivers) {
        SCOPED_TRACE(expected.name);
        // Asserted first so at() below cannot throw on a missing name.
        ASSERT_TRUE(all.count(expected.name));
        const LevelElement& receiver = *all.at(expected.name);
        EXPECT_EQ("LaserReceiver", receiver.getTypeName());
        EXPECT_EQ(expected.colours, receiver.getProperties().at("RespondsTo"));
        EXPECT_EQ("receiver.mesh", receiver.getRepresentation()->getModelName());
        EXPECT_EQ(expected.material, receiver.getRepresentation()->getMaterialName());
        EXPECT_EQ(Ogre::Vector3(4, 4, 4), receiver.getRepresentation()->getScale());
        // The controller must be a LaserReceiverController, not just any controller.
        EXPECT_NE(nullptr, dynamic_cast<LaserReceiverController*>(receiver.getController().get()));
    }
    ASSERT_TRUE(all.count("Button"));
    const LevelElement& button = *all.at("Button");
    EXPECT_EQ("LevelElement", button.getTypeName());
    EXPECT_NE(nullptr, dynamic_cast<ButtonController*>(button.getController().get()));
    EXPECT_EQ("lever.mesh", button.getRepresentation()->getModelName());
    EXPECT_EQ(Ogre::Vector3(6, 6, 6), button.getRepresentation()->getScale());
    // A negative z places the lever behind the plane at z 0.
    EXPECT_LT(button.getRepresentation()->getPosition().z, 0);
}

}  // namespace
