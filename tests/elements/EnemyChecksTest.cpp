// What `check` says of enemies: one with no health left, and a gunner that
// never pauses between shots, are warned of; ordinary ones pass unremarked.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "EnemyTestSupport.h"
#include "elements/Enemy.h"
#include "elements/EnemyPrototypes.h"
#include "elements/RangedEnemyController.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelChecks.h"

namespace {

// Runs the full level check on each call and keeps only the findings whose message quotes the name
// in double quotes, so a finding about "FineGunner" is not counted as one about "Fine". Every
// finding kept must be a warning.
std::vector<std::string> findingsAbout(const Level& level, const std::string& name) {
    std::vector<std::string> found;
    const LevelCheckReport report = checkLevel(level, "");
    for (const LevelFinding& finding : report.findings()) {
        if (finding.message.find("\"" + name + "\"") == std::string::npos) continue;
        EXPECT_EQ(LevelFinding::Warning, finding.severity) << finding.message;
        found.push_back(finding.message);
    }
    return found;
}

// Sets the name through the representation and hands back the same pointer, so the enemy can be
// named inline where it is added.
boost::shared_ptr<Enemy> named(boost::shared_ptr<Enemy> enemy, const std::string& name) {
    enemy->getRepresentation()->setName(name);
    return enemy;
}

// The two defaults pass with no finding, while each broken enemy gets exactly one warning naming
// the bad value: health set to 0 on one, and the controller's Cooldown property set to "0" on the
// other.
TEST(EnemyChecksTest, NoHealthAndNoCooldownAreWarnedOf) {
    Level level;
    level.addElement(named(enemyprototypes::makeMeleeEnemy(), "Fine"));
    level.addElement(named(enemyprototypes::makeRangedEnemy(), "FineGunner"));
    auto spent = named(enemyprototypes::makeMeleeEnemy(), "Spent");
    spent->setHealth(0);
    level.addElement(spent);
    auto hasty = named(enemyprototypes::makeRangedEnemy(), "Hasty");
    hasty->getController()->setProperty("Cooldown", "0");
    level.addElement(hasty);

    EXPECT_TRUE(findingsAbout(level, "Fine").empty());
    EXPECT_TRUE(findingsAbout(level, "FineGunner").empty());
    const auto spentFindings = findingsAbout(level, "Spent");
    ASSERT_EQ(1u, spentFindings.size());
    EXPECT_NE(std::string::npos, spentFindings[0].find("Health of 0"));
    const auto hastyFindings = findingsAbout(level, "Hasty");
    ASSERT_EQ(1u, hastyFindings.size());
    EXPECT_NE(std::string::npos, hastyFindings[0].find("Cooldown of 0"));
}

}  // namespace
