// A damaged file's half-read element, controller or representation is
// deleted through its stored base class from the address the archive library
// gives, which is that of the whole object: every kind the game stores must
// have that base at its very start, or the delete would free the wrong
// address.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "editor/Prototypes.h"
#include "elements/ButtonController.h"
#include "gameplay/Player.h"
#include "model/IRepresentation.h"
#include "model/LevelElement.h"
#include "model/LevelElementController.h"
#include "model/PopupController.h"
#include "model/UnbuiltAnimation.h"

namespace {

template <class Base>
void expectAtTheStart(const Base* stored, const std::string& what) {
    ASSERT_NE(nullptr, stored) << what;
    EXPECT_EQ(dynamic_cast<const void*>(stored), static_cast<const void*>(stored))
        << what << ": " << typeid(*stored).name();
}

TEST(StoredPointers, EveryStoredKindBeginsWithItsStoredBase) {
    std::vector<std::pair<std::string, ElementPtr>> kinds;
    for (const auto& entry : prototypes::builtIn()) kinds.push_back(entry);
    kinds.emplace_back("Player", boost::make_shared<Player>());
    auto sign = boost::make_shared<LevelElement>();
    sign->setController(ControllerPtr(new PopupController(*sign)));
    kinds.emplace_back("sign", sign);
    auto lever = boost::make_shared<LevelElement>();
    lever->setController(ControllerPtr(new ButtonController(*lever)));
    kinds.emplace_back("lever", lever);
    ASSERT_GT(kinds.size(), 10u);
    for (const auto& kind : kinds) {
        expectAtTheStart<LevelElement>(kind.second.get(), kind.first);
        expectAtTheStart<LevelElementController>(kind.second->getController().get(),
                                                 kind.first + "'s controller");
        expectAtTheStart<IRepresentation>(kind.second->getRepresentation().get(),
                                          kind.first + "'s representation");
    }
    const UnbuiltAnimation walk("Walk", true, true, 2, 0);
    expectAtTheStart<IAnimation>(&walk, "an animation");
}

}  // namespace
