/*
 * Builds CEGUI text and progress-bar windows on a sheet and refreshes them from the frame stepper
 * and the player. Each read-out's last text is kept in a string member; the getters return it, and
 * it also gates every window update, so the display works and can be tested without a GUI.
 * startLevel sets the baseline health and clears the badges and the flash; update then runs each
 * frame, and showHealth may be called between frames.
 */
#include "gameplay/HeadUpDisplay.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/widgets/ProgressBar.h>

#include <algorithm>
#include <cmath>

#include "elements/Pickup.h"
#include "elements/PickupController.h"
#include "elements/TimedEffectHandler.h"
#include "gameplay/FrameStepper.h"
#include "gameplay/Player.h"
#include "model/Level.h"
#include "model/Time.h"

namespace {

// Light text straight on the level, with no box behind it: the levels keep
// the top corners and the bottom left dark enough to read it.
const char* const LightText = "FFFFF4D8";
const char* const HurtText = "FFFF5040";

// How one effect's badge looks and which pickup effect it counts; the rows follow the Badge enum's
// order, so mBadges and mBadgeTexts share its indexes.
struct BadgeLook {
    const char* window;
    const char* mark;  // a shape of its own, besides the colour
    const char* word;
    const char* colour;
    PickupController::Effect effect;
};

const BadgeLook Badges[HeadUpDisplay::BadgeCount] = {
    {"InGame/JumpEffect", "^", "Jump", "FF9CF07A", PickupController::IncreasedJump},
    {"InGame/SpeedEffect", ">>", "Speed", "FFFFC060", PickupController::IncreasedSpeed},
    {"InGame/PauseTimeEffect", "||", "Time stop", "FF8CC8FF", PickupController::PauseTime},
};

// Relative units only: each value is a fraction of the parent, with no pixel offset.
CEGUI::UVector2 at(float x, float y) {
    return CEGUI::UVector2(CEGUI::UDim(x, 0), CEGUI::UDim(y, 0));
}

CEGUI::USize sized(float width, float height) {
    return CEGUI::USize(CEGUI::UDim(width, 0), CEGUI::UDim(height, 0));
}

CEGUI::Window* makeText(CEGUI::Window* sheet, const std::string& name, float x, float y,
                        float width, float height) {
    CEGUI::Window* text =
        CEGUI::WindowManager::getSingleton().createWindow("TaharezLook/StaticText", name);
    text->setPosition(at(x, y));
    text->setSize(sized(width, height));
    text->setProperty("FrameEnabled", "false");
    text->setProperty("BackgroundEnabled", "false");
    text->setProperty("TextColours", LightText);
    text->setProperty("HorzFormatting", "LeftAligned");
    // The read-outs never take the mouse from the level below.
    text->setMousePassThroughEnabled(true);
    sheet->addChild(text);
    return text;
}

// The kept string is updated even without a window, so the getters report what would be shown; an
// unchanged text skips the window call.
void setText(CEGUI::Window* window, std::string& kept, const std::string& text) {
    if (kept == text) return;
    kept = text;
    if (window) window->setText(text);
}

void setShown(CEGUI::Window* window, bool shown) {
    if (window) window->setVisible(shown);
}

}  // namespace

HeadUpDisplay::HeadUpDisplay(CEGUI::Window* sheet) {
    if (sheet) makeWindows(sheet);
}

// makeWindows creates all the windows together, so a null health display means there are none to
// destroy.
HeadUpDisplay::~HeadUpDisplay() {
    if (!mHealthDisplay) return;  // made without a GUI
    auto& windows = CEGUI::WindowManager::getSingleton();
    std::vector<CEGUI::Window*> all = {mHealthDisplay, mHealthBar, mTimeDisplay, mBestTimeDisplay,
                                       mPausedSign};
    all.insert(all.end(), mBadges.begin(), mBadges.end());
    for (CEGUI::Window* window : all) {
        if (window) windows.destroyWindow(window);
    }
}

void HeadUpDisplay::makeWindows(CEGUI::Window* sheet) {
    // Health at the bottom left, the number with its bar beside it.
    mHealthDisplay = makeText(sheet, "InGame/HealthDisplay", 0.01f, 0.92f, 0.15f, 0.06f);
    mHealthBar = CEGUI::WindowManager::getSingleton().createWindow("TaharezLook/ProgressBar",
                                                                   "InGame/HealthBar");
    mHealthBar->setPosition(at(0.165f, 0.93f));
    mHealthBar->setSize(sized(0.22f, 0.04f));
    mHealthBar->setMousePassThroughEnabled(true);
    sheet->addChild(mHealthBar);

    // The clock at the top left, the time to beat under it.
    mTimeDisplay = makeText(sheet, "InGame/TimeDisplay", 0.01f, 0.01f, 0.17f, 0.055f);
    mBestTimeDisplay = makeText(sheet, "InGame/BestTimeDisplay", 0.01f, 0.07f, 0.17f, 0.055f);
    // Stays hidden until startLevel finds a time to beat.
    mBestTimeDisplay->hide();

    // Top centre, large, clear of the message signs' windows.
    mPausedSign = makeText(sheet, "InGame/PausedSign", 0.35f, 0.01f, 0.3f, 0.1f);
    mPausedSign->setProperty("HorzFormatting", "CentreAligned");
    mPausedSign->setText("Paused");
    mPausedSign->hide();

    // Effect badges stack down the top right; their places are set as they show.
    for (const BadgeLook& look : Badges) {
        // Every badge starts at the top slot; showEffects moves the shown ones into rows.
        CEGUI::Window* badge = makeText(sheet, look.window, 0.78f, 0.01f, 0.21f, 0.055f);
        badge->setProperty("TextColours", look.colour);
        badge->hide();
        mBadges.push_back(badge);
    }
}

void HeadUpDisplay::startLevel(const Level& level, int health) {
    const std::vector<HighScore>& best = level.getHighScores();
    std::string text;
    if (!best.empty()) {
        // The first high score's time is shown; the par time is shown only when there is no high
        // score and the par time is positive.
        text = "Best: " + best.front().second.toString();
    } else if (level.getParTime() > 0) {
        text = "Par: " + Time(level.getParTime()).toString();
    }
    setText(mBestTimeDisplay, mBestTimeText, text);
    setShown(mBestTimeDisplay, !text.empty());

    // A health of 0 or less still gives a full value of 1, so showHealthBar never divides by zero.
    mFullHealth = std::max(health, 1);
    // Set directly rather than through showHealth, so starting a level never triggers the flash.
    mHealth = health;
    mFlashLeft = 0;
    setText(mHealthDisplay, mHealthText, "Health: " + std::to_string(health));
    showHealthBar();
    showTime(0);
    showPaused(false);
    showEffects(nullptr);
}

void HeadUpDisplay::update(float dt, const FrameStepper& stepper, const Player* player) {
    showTime(stepper.getElapsedTime());
    showPaused(stepper.isPaused());
    // Health is taken before the flash advances, so a drop seen this frame starts at 0.75 s and is
    // already cut by dt, e.g. to 0.734 at dt 0.016.
    if (player) showHealth(player->getHealth());
    showEffects(player);
    advanceFlash(dt);
}

void HeadUpDisplay::showTime(float elapsed) {
    setText(mTimeDisplay, mTimeText, "Time: " + Time(elapsed).toString());
}

void HeadUpDisplay::showPaused(bool paused) {
    mPausedShown = paused;
    setShown(mPausedSign, paused);
}

int HeadUpDisplay::secondsShown(float secondsLeft) {
    // Rounds up: 19.2 s shows 20 and 0.01 s shows 1; zero or negative time shows 0.
    return secondsLeft > 0 ? static_cast<int>(std::ceil(secondsLeft)) : 0;
}

void HeadUpDisplay::showEffects(const Player* player) {
    // Per effect: the longest time left and how many of it run at once.
    float left[BadgeCount] = {0, 0, 0};
    int running[BadgeCount] = {0, 0, 0};
    if (player) {
        for (const auto& pickup : player->getInventory()) {
            PickupController* controller = pickup ? pickup->getPickupController() : nullptr;
            if (!controller) continue;
            // Only timed handlers that are running count; other controllers and handlers are
            // skipped.
            auto* handler = dynamic_cast<TimedEffectHandler*>(controller->getEffectHandler().get());
            if (!handler || !handler->isRunning()) continue;
            for (int b = 0; b < BadgeCount; ++b) {
                if (Badges[b].effect != handler->getEffect()) continue;
                // Two jump effects with 3.2 s and 7.5 s left read "^ Jump 8 x2".
                left[b] = std::max(left[b], handler->getDurationLeft());
                ++running[b];
            }
        }
    }
    int row = 0;
    for (int b = 0; b < BadgeCount; ++b) {
        std::string text;
        if (running[b] > 0) {
            text = std::string(Badges[b].mark) + " " + Badges[b].word + " " +
                   std::to_string(secondsShown(left[b]));
            if (running[b] > 1) text += " x" + std::to_string(running[b]);
        }
        // With no GUI, mBadges is empty and only the text is kept.
        CEGUI::Window* badge = mBadges.empty() ? nullptr : mBadges[b];
        setText(badge, mBadgeTexts[b], text);
        setShown(badge, !text.empty());
        // row counts only the badges shown, so they stack without gaps: with speed and time stop
        // running, speed sits at 0.01 and time stop at 0.07.
        if (badge && !text.empty()) badge->setPosition(at(0.78f, 0.01f + 0.06f * row++));
    }
}

void HeadUpDisplay::showHealth(int health) {
    // Only a drop restarts the flash; a rise just updates the number and the bar.
    if (health < mHealth) mFlashLeft = FlashSeconds;
    mHealth = health;
    setText(mHealthDisplay, mHealthText, "Health: " + std::to_string(health));
    showHealthBar();
}

void HeadUpDisplay::advanceFlash(float dt) {
    if (mFlashLeft > 0) mFlashLeft = std::max(0.0f, mFlashLeft - dt);
    showHealthBar();
}

void HeadUpDisplay::showHealthBar() {
    // Clamped to 0..1: 30 of 40 fills 0.75, health above the full value fills 1, and negative
    // health fills 0.
    mHealthFill = std::min(1.0f, std::max(0.0f, static_cast<float>(mHealth) / mFullHealth));
    if (auto* bar = dynamic_cast<CEGUI::ProgressBar*>(mHealthBar)) bar->setProgress(mHealthFill);
    // A hit blinks the bar (seen without colour) and reddens the number.
    const bool flashing = mFlashLeft > 0;
    // The flash time counted in 0.125 s steps decides the blink: 0.75 gives step 6, which is even,
    // so the bar is dim; 0.7 gives 5, so it is bright. The bar therefore alternates every eighth
    // of a second.
    const bool dim = flashing && static_cast<int>(mFlashLeft / BlinkSeconds) % 2 == 0;
    if (mHealthBar) mHealthBar->setAlpha(dim ? 0.25f : 1.0f);
    // The colour is text to parse: set only when it changes, not every frame.
    if (mHealthDisplay && flashing != mHurtColourShown)
        mHealthDisplay->setProperty("TextColours", flashing ? HurtText : LightText);
    mHurtColourShown = flashing;
}
