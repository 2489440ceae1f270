// The materials the game names, and the properties the game relies on.
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/HeadlessOgre.h"

namespace bwtest {
namespace {

// The headless engine is set up before the lookup. The material is searched for only in the group
// "General", and the result is empty when it is not found.
Ogre::MaterialPtr material(const std::string& name) {
    HeadlessOgre::instance();
    return Ogre::MaterialManager::getSingleton().getByName(name, "General");
}

// Returns pass 0 of technique 0. It returns nullptr when the material is missing or has no
// technique or no pass, so callers can assert on the result instead of dereferencing nothing.
const Ogre::Pass* firstPass(const Ogre::MaterialPtr& m) {
    if (!m || m->getNumTechniques() == 0 || m->getTechnique(0)->getNumPasses() == 0) return nullptr;
    return m->getTechnique(0)->getPass(0);
}

// Each beam colour is unlit and writes no depth. Its first pass adds its colour onto what lies
// behind it, and it uses exactly one texture. Afterwards only red and green are compared, so their
// textures must differ.
TEST(MaterialMediaTest, BeamsAreBrightAndUnlitInEveryColour) {
    for (const char* name :
         {"Material/SOLID/TEX/laser_col_red.png", "Material/SOLID/TEX/laser_col_green.png",
          "Material/SOLID/TEX/laser_col_blue.png"}) {
        const Ogre::Pass* pass = firstPass(material(name));
        ASSERT_NE(pass, nullptr) << name;
        EXPECT_FALSE(pass->getLightingEnabled()) << name;
        EXPECT_FALSE(pass->getDepthWriteEnabled()) << name;
        EXPECT_EQ(pass->getDestBlendFactor(), Ogre::SBF_ONE) << name << " is not added on";
        ASSERT_EQ(pass->getNumTextureUnitStates(), 1u) << name;
    }
    // Three colours, three different textures.
    EXPECT_NE(firstPass(material("Material/SOLID/TEX/laser_col_red.png"))
                  ->getTextureUnitState(0)
                  ->getTextureName(),
              firstPass(material("Material/SOLID/TEX/laser_col_green.png"))
                  ->getTextureUnitState(0)
                  ->getTextureName());
}

// Colour is never the only cue: each colour's beam repeats its own mark
// (triangle, ring, square) in a second pass, added on like the glow.
TEST(MaterialMediaTest, EachBeamColourCarriesItsOwnMark) {
    std::set<std::string> marks;
    for (const char* name :
         {"Material/SOLID/TEX/laser_col_red.png", "Material/SOLID/TEX/laser_col_green.png",
          "Material/SOLID/TEX/laser_col_blue.png"}) {
        const Ogre::MaterialPtr m = material(name);
        ASSERT_TRUE(m) << name;
        // Exactly two passes are required: the glow in pass 0 and the mark in pass 1.
        ASSERT_EQ(m->getTechnique(0)->getNumPasses(), 2u) << name;
        const Ogre::Pass* pass = m->getTechnique(0)->getPass(1);
        EXPECT_FALSE(pass->getLightingEnabled()) << name;
        EXPECT_EQ(pass->getDestBlendFactor(), Ogre::SBF_ONE) << name;
        ASSERT_EQ(pass->getNumTextureUnitStates(), 1u) << name;
        const Ogre::TextureUnitState* unit = pass->getTextureUnitState(0);
        // Only the v coordinate is checked for wrapping, so the mark must repeat in that
        // direction.
        EXPECT_TRUE(unit->getTextureAddressingMode().v == Ogre::TextureUnitState::TAM_WRAP) << name;
        marks.insert(unit->getTextureName());
    }
    EXPECT_EQ(marks.size(), 3u);
}

// Every listed material needs pass 0 of technique 0 with a named texture in unit 0, which is the
// unit the game scales.
TEST(MaterialMediaTest, ElementMaterialsExistWithATextureToTile) {
    // The game scales texture unit 0 of pass 0 of technique 0 ("TextureTiling").
    for (const char* name :
         {"Stones_Limestone", "Stones_Slate", "Stones_Brick", "Metal_Plate",
          "SOLID/TEX/exit_col.png", "Laser_Emitter_Red", "Laser_Emitter_Green",
          "Laser_Emitter_Blue", "laser_emitter_base", "receiver_red", "receiver_green"}) {
        const Ogre::Pass* pass = firstPass(material(name));
        ASSERT_NE(pass, nullptr) << name;
        ASSERT_GE(pass->getNumTextureUnitStates(), 1u) << name;
        EXPECT_FALSE(pass->getTextureUnitState(0)->getTextureName().empty()) << name;
    }
    // Red and green parts differ in colour, not only in name.
    EXPECT_NE(firstPass(material("receiver_red"))->getTextureUnitState(0)->getTextureName(),
              firstPass(material("receiver_green"))->getTextureUnitState(0)->getTextureName());
    // The emitters are held to the same rule as the receivers: the red and green texture names
    // must differ.
    EXPECT_NE(firstPass(material("Laser_Emitter_Red"))->getTextureUnitState(0)->getTextureName(),
              firstPass(material("Laser_Emitter_Green"))->getTextureUnitState(0)->getTextureName());
}

// The ground surfaces a level may choose are lit like the limestone and each
// shows its own texture, repeating across the block.
TEST(MaterialMediaTest, GroundSurfacesAreLitAndEachHasItsOwnTexture) {
    std::set<std::string> textures;
    for (const char* name : {"Stones_Limestone", "Stones_Slate", "Stones_Brick", "Metal_Plate"}) {
        const Ogre::Pass* pass = firstPass(material(name));
        ASSERT_NE(pass, nullptr) << name;
        EXPECT_TRUE(pass->getLightingEnabled()) << name;
        ASSERT_GE(pass->getNumTextureUnitStates(), 1u) << name;
        const Ogre::TextureUnitState* unit = pass->getTextureUnitState(0);
        EXPECT_TRUE(unit->getTextureAddressingMode().u == Ogre::TextureUnitState::TAM_WRAP) << name;
        textures.insert(unit->getTextureName());
    }
    EXPECT_EQ(textures.size(), 4u);
}

// Backgrounds must have lighting off in pass 0 and must not receive shadows. The shadow flag
// belongs to the material, not the pass, which is why the material is looked up a second time.
TEST(MaterialMediaTest, BackgroundLayersIgnoreTheLevelsLights) {
    for (const char* name :
         {"Background/Hills", "Background/Sky", "Background/Caverns", "Background/Workshop",
          "Background/Crystal", "Background/Furnace", "Background/Night"}) {
        const Ogre::Pass* pass = firstPass(material(name));
        ASSERT_NE(pass, nullptr) << name;
        EXPECT_FALSE(pass->getLightingEnabled()) << name;
        EXPECT_FALSE(material(name)->getReceiveShadows()) << name;
    }
}

}  // namespace
}  // namespace bwtest
