// The bundled levels' looks: every material a level names is among the
// game's, and no two levels look and sound the same (backgrounds, ground
// surfaces and music together).
#include <OgreMaterialManager.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "BuildPaths.h"
#include "app/BundledLevels.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElement.h"
#include "support/BuiltBundledLevels.h"
#include "support/HeadlessOgre.h"

namespace fs = std::filesystem;

namespace {

// What a player sees and hears of a level besides its layout.
struct Look {
    std::set<std::string> backgrounds, grounds;
    std::string music;
    bool operator==(const Look& o) const {
        return backgrounds == o.backgrounds && grounds == o.grounds && music == o.music;
    }
};

Look lookOf(const Level& level) {
    Look look;
    look.music = level.getMusicFilename();
    for (const auto& entry : level.getElements()) {
        const IRepresentation& r = *entry.second->getRepresentation();
        if (entry.second->getTypeName() == "BackgroundLayer") {
            look.backgrounds.insert(r.getMaterialName());
        } else if (r.getModelName().compare(0, 7, "ground_") == 0) {
            // A block without a material of its own shows the mesh's limestone.
            look.grounds.insert(r.getMaterialName().empty() ? "Stones_Limestone"
                                                            : r.getMaterialName());
        }
    }
    return look;
}

class LevelLooks : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path folder = builtBundledLevelsFolder();
        ASSERT_TRUE(fs::is_directory(folder)) << "the build makes " << folder;
        levels = loadBuiltBundledLevels();
        ASSERT_FALSE(levels.empty());
    }

    std::map<std::string, std::unique_ptr<Level>> levels;
};

TEST_F(LevelLooks, EveryMaterialALevelNamesIsAmongTheGames) {
    bwtest::HeadlessOgre::instance();  // parses our material scripts
    auto& materials = Ogre::MaterialManager::getSingleton();
    for (const auto& entry : levels) {
        for (const auto& element : entry.second->getElements()) {
            const std::string name = element.second->getRepresentation()->getMaterialName();
            if (name.empty()) continue;
            EXPECT_TRUE(materials.resourceExists(name, "General"))
                << entry.first << ": " << element.first << " names the material \"" << name << "\"";
        }
    }
}

TEST_F(LevelLooks, NoTwoLevelsShareOneLook) {
    for (auto a = levels.begin(); a != levels.end(); ++a) {
        for (auto b = std::next(a); b != levels.end(); ++b) {
            EXPECT_FALSE(lookOf(*a->second) == lookOf(*b->second))
                << a->first << " and " << b->first
                << " have the same backgrounds, ground and music";
        }
    }
}

// The caverns, the levels of the light and the foundry each have a place of
// their own: a background, ground surfaces and music no other of them has.
TEST_F(LevelLooks, TheIndoorLevelsEachHaveTheirOwnPlace) {
    const char* const indoor[] = {"CavernsLevel.level", "LightworksLevel.level", "PrismLevel.level",
                                  "FoundryLevel.level"};
    std::map<std::string, Look> looks;
    for (const char* name : indoor) {
        ASSERT_EQ(levels.count(name), 1u) << name;
        looks[name] = lookOf(*levels[name]);
    }
    for (auto a = looks.begin(); a != looks.end(); ++a) {
        for (auto b = std::next(a); b != looks.end(); ++b) {
            SCOPED_TRACE(a->first + " and " + b->first);
            for (const std::string& background : a->second.backgrounds)
                EXPECT_EQ(b->second.backgrounds.count(background), 0u) << background;
            EXPECT_NE(a->second.grounds, b->second.grounds);
            EXPECT_NE(a->second.music, b->second.music);
        }
    }
}

}  // namespace
