// Standing (or falling) without a movement key: friction on the ground,
// gravity only in the air.
#pragma once

#include "gameplay/IPlayerState.h"

class PlayerIdleState : public IPlayerState {
public:
    explicit PlayerIdleState(PlayerController* parent);

    void jump() override;
    void attack() override;
    void use() override;
    void moveLeftPressed() override;
    void moveRightPressed() override;
    void update(float t) override;
    std::string getName() const override { return "idle"; }
};
