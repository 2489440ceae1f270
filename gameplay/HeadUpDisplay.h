// What the player reads over the running level: health as a number and a bar
// that flashes when health drops, the level time and the time to beat, a
// "Paused" sign, and one badge per running pickup effect with the seconds it
// has left. Each badge carries its own mark and word, so colour is never the
// only thing that tells them apart. Every read-out sits on a translucent
// plaque so that it reads over any background; sizes are fractions of the
// window.
//
//   HeadUpDisplay hud(sheet);            // sheet may be null: nothing shown
//   hud.startLevel(level, player.getHealth());
//   hud.update(dt, stepper, &player);    // after every frame step
#pragma once

#include <string>
#include <vector>

namespace CEGUI {
class Window;
}
class FrameStepper;
class Level;
class Player;

class HeadUpDisplay {
public:
    // The effects a badge can show, in the order the badges stack.
    enum Badge { JumpBadge = 0, SpeedBadge = 1, PauseTimeBadge = 2, BadgeCount = 3 };

    // How long the health bar flashes after a hit, and how fast it blinks.
    static constexpr float FlashSeconds = 0.75f;
    static constexpr float BlinkSeconds = 0.125f;

    // Makes the read-outs as children of the sheet; with no sheet the
    // display only keeps its texts (as with no GUI at all).
    explicit HeadUpDisplay(CEGUI::Window* sheet);
    ~HeadUpDisplay();
    HeadUpDisplay(const HeadUpDisplay&) = delete;
    HeadUpDisplay& operator=(const HeadUpDisplay&) = delete;

    // A level begins: the time to beat comes from its best times (else its
    // par time), health is full at that value, nothing flashes.
    void startLevel(const Level& level, int health);
    // Shows the frame as it now stands: time, pause, health, effects.
    void update(float dt, const FrameStepper& stepper, const Player* player);
    // Health changed between frames (a hit): the number at once, and a drop
    // starts the flash.
    void showHealth(int health);

    // What the read-outs say, for the state and its tests.
    const std::string& getHealthText() const { return mHealthText; }
    const std::string& getTimeText() const { return mTimeText; }
    // "Best: M:SS", "Par: M:SS", or empty when there is nothing to beat.
    const std::string& getBestTimeText() const { return mBestTimeText; }
    bool isPausedShown() const { return mPausedShown; }
    // The badge's text ("^ Jump 12"), empty while that effect is not running.
    const std::string& getBadgeText(Badge badge) const { return mBadgeTexts[badge]; }
    // The bar's fill, 0 to 1, and whether it is flashing after a hit.
    float getHealthFill() const { return mHealthFill; }
    bool isHealthFlashing() const { return mFlashLeft > 0; }

    // The whole seconds a badge shows for that much time left: rounded up,
    // so a fresh 20-second effect reads 20 and its last moment 1.
    static int secondsShown(float secondsLeft);

private:
    void makeWindows(CEGUI::Window* sheet);
    void showTime(float elapsed);
    void showPaused(bool paused);
    void showEffects(const Player* player);
    void showHealthBar();
    void advanceFlash(float dt);

    CEGUI::Window* mHealthDisplay = nullptr;
    CEGUI::Window* mHealthBar = nullptr;
    CEGUI::Window* mTimeDisplay = nullptr;
    CEGUI::Window* mBestTimeDisplay = nullptr;
    CEGUI::Window* mPausedSign = nullptr;
    std::vector<CEGUI::Window*> mBadges;

    std::string mHealthText;
    std::string mTimeText;
    std::string mBestTimeText;
    std::vector<std::string> mBadgeTexts = std::vector<std::string>(BadgeCount);
    bool mPausedShown = false;
    int mFullHealth = 100;
    int mHealth = 100;
    float mHealthFill = 1;
    float mFlashLeft = 0;
    bool mHurtColourShown = false;
};
