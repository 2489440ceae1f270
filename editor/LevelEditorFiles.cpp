// The editor's files: saving the level with its checks, the recovery file
// (autosave and restore), and the play-test, which plays the recovery file.
#include <CEGUI/CEGUI.h>
#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreLogManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <filesystem>

#include "editor/ChoiceWindow.h"
#include "editor/LevelEditor.h"
#include "editor/PropertyDialog.h"
#include "gameplay/InGame.h"
#include "model/LevelChecks.h"
#include "model/LevelElement.h"
#include "platform/UserDataFolder.h"

namespace {

// Writes the line to the Ogre log when an Ogre log manager exists; otherwise the line is dropped
// without error.
void logLine(const std::string& line) {
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr()) log->logMessage(line);
}

// The level as it is stored: unbuilt copies without the editor's markers.
std::unique_ptr<Level> storedForm(const Level& level) {
    // Works on a copy, so removing the placeholders leaves the level the designer is editing as it
    // was.
    auto copy = std::make_unique<Level>(level);
    LevelEditor::removePlaceholders(*copy);
    return copy;
}

}  // namespace

// ---------------------------------------------------------------------------
// Windows above the editor

void LevelEditor::closeChoice() {
    mChoice.reset();
}

// Shows one question window whose buttons run the paired actions. Any question still open is
// replaced, since every question window gets the same name "LevelEditor/Question".
void LevelEditor::ask(const std::string& title, const std::string& text,
                      std::vector<std::pair<std::string, std::function<void()>>> choices) {
    std::vector<ChoiceWindow::Choice> buttons;
    for (auto& choice : choices) buttons.push_back({choice.first, choice.second});
    mChoice.reset();
    mChoice = std::make_unique<ChoiceWindow>(mSheet, "LevelEditor/Question", title, text,
                                             std::move(buttons));
    // The action arrives by value, so it still exists after the window that held it is destroyed
    // by the reset below.
    mChoice->onChosen = [this](std::function<void()> action) {
        // The window goes first: the action may open the next one.
        mChoice.reset();
        if (action) action();
    };
}

void LevelEditor::showMessage(const std::string& title, const std::string& text) {
    logLine("LevelEditor: " + title + ": " + text);
    ask(title, text, {{"OK", [] {}}});
}

// ---------------------------------------------------------------------------
// Saving

bool LevelEditor::saveLevel() {
    // A drag in progress is ended first, so the dragged element's final place is what gets stored.
    if (mDragging) endDrag();
    const std::string path = getLevelsFolder() + mLevel.getFilename();
    std::unique_ptr<Level> stored = storedForm(mLevel);
    // A failed write returns before any state changes: the history still counts as unsaved and the
    // recovery file stays.
    try {
        stored->save(path);
    } catch (const std::exception& e) {
        showMessage("The level was not saved",
                    "The level could not be written to \"" + path + "\": " + e.what() +
                        "\n\nYour changes are still here; the file on disk is as it was.");
        return false;
    }
    // The current history state now counts as saved. The recovery file is deleted because the
    // level file on disk now holds the same work, and mRecoveredState is reset to 0.
    mSavedState = mHistory.currentState();
    std::error_code ignored;
    std::filesystem::remove(mRecoveryPath, ignored);
    mRecoveredState = 0;
    updateStatus();

    // Saving goes ahead whatever the checks find; they are shown.
    const LevelCheckReport report = checkLevel(*stored, getLevelsFolder());
    // The checks run on the stored copy, the same level that was written to disk. Findings of
    // severity Error are listed as "Problem:" and all others as "Warning:".
    if (!report.findings().empty()) {
        std::string text = "Saved as \"" + mLevel.getFilename() + "\". The checks found:";
        for (const LevelFinding& finding : report.findings()) {
            text += std::string("\n- ") +
                    (finding.severity == LevelFinding::Error ? "Problem: " : "Warning: ") +
                    finding.message;
        }
        showMessage("Level saved, with warnings", text);
    }
    return true;
}

// Returns true to CEGUI even when the save fails, because the failure is already shown to the
// designer in a message.
bool LevelEditor::onSaveLevel(const CEGUI::EventArgs&) {
    saveLevel();
    return true;
}

// ---------------------------------------------------------------------------
// The recovery file

bool LevelEditor::writeRecovery() {
    // Failures are only logged here. The caller decides what to tell the designer.
    try {
        std::filesystem::create_directories(getRecoveryFolder());
        storedForm(mLevel)->save(mRecoveryPath);
    } catch (const std::exception& e) {
        logLine(std::string("LevelEditor could not write the recovery file: ") + e.what());
        return false;
    }
    // Records which history state the recovery file holds.
    mRecoveredState = mHistory.currentState();
    return true;
}

// Offers the recovery file only when it is newer than the level file. When there is no level path,
// or no level file, any recovery file is offered. If either file time cannot be read, nothing is
// offered.
void LevelEditor::offerRecovery() {
    std::error_code error;
    if (!std::filesystem::is_regular_file(mRecoveryPath, error)) return;
    if (!mLevelPath.empty() && std::filesystem::exists(mLevelPath, error)) {
        const auto recovered = std::filesystem::last_write_time(mRecoveryPath, error);
        const auto saved = std::filesystem::last_write_time(mLevelPath, error);
        if (error || recovered <= saved) return;
    }
    ask("Unsaved work found",
        "Unsaved work on \"" + mLevel.getFilename() +
            "\" was kept in a recovery file when the editor last closed without saving it. "
            "Restore that work?",
        {{"Restore", [this] { restoreRecovery(); }}, {"Discard it", [this] {
                                                          std::error_code ignored;
                                                          std::filesystem::remove(mRecoveryPath,
                                                                                  ignored);
                                                      }}});
}

// Loads the file before anything is cleared, so a file that cannot be read leaves the current
// level and its dialogs untouched.
void LevelEditor::restoreRecovery() {
    std::unique_ptr<Level> recovered;
    try {
        recovered = Level::load(mRecoveryPath);
    } catch (const std::exception& e) {
        showMessage("Nothing restored",
                    std::string("The recovery file cannot be read: ") + e.what());
        return;
    }
    // Closes the dialogs and clears the selection, because both still refer to elements of the
    // level that is about to be replaced.
    mDialogs.clear();
    selectElement(ElementPtr());
    mLevel.setBuilt(false);
    mLevel = *recovered;
    mLevel.setEnvironment(mContext.sceneManager, mWorld, mContext.soundManager);
    // Loops over a copy of the element map, so adopting the elements cannot disturb the loop.
    const ElementMap elements = mLevel.getElements();
    for (const auto& entry : elements) adopt(entry.second);
    // Restored work is unsaved work.
    mHistory.clear();
    // The largest unsigned long marks the saved state, so the restored level does not count as
    // matching the level file.
    mSavedState = static_cast<unsigned long>(-1);
    mRecoveredState = mHistory.currentState();
    updateButtons();
}

// ---------------------------------------------------------------------------
// Play-test

bool LevelEditor::startPlayTest() {
    // Refuses while a drag is in progress, while a play-test is already running, or when there is
    // no state stack to push the game onto.
    if (mDragging || mPlayTesting || !mContext.stateStack) return false;
    // The game loads the level from the recovery file, so that file must be written first; this
    // also keeps the work safe during the play-test.
    if (!writeRecovery()) {
        showMessage("No play-test", "The level could not be written to the recovery file \"" +
                                        mRecoveryPath + "\", so it cannot be played.");
        return false;
    }
    mCameraBeforePlayTest = mCameraNode->getPosition();
    // The play-test builds its own copy of the level in the same scene.
    mLevel.setBuilt(false);
    if (mLight) mLight->setVisible(false);
    InGame* game = nullptr;
    try {
        game = new InGame(mContext, Game(mLevel.getFilename(), "Designer"),
                          InGame::PlayTest{mRecoveryPath});
    } catch (const std::exception& e) {
        // endPlayTest undoes the steps already taken before the game failed: it rebuilds the
        // elements, shows the light again and puts the camera back.
        mPlayTesting = true;
        endPlayTest();
        showMessage("No play-test", std::string("The level cannot be played: ") + e.what());
        return false;
    }
    if (mSheet) mSheet->hide();
    mContext.stateStack->push_back(game);
    mPlayTesting = true;
    return true;
}

void LevelEditor::endPlayTest() {
    mPlayTesting = false;
    for (const auto& entry : mLevel.getElements()) entry.second->setBuilt(true);
    if (mLight) mLight->setVisible(true);
    if (Ogre::Camera* camera = mContext.camera) {
        if (camera->isAttached()) camera->detachFromParent();
        // The camera goes back to the editor's node, wherever the game attached it.
        mCameraNode->attachObject(camera);
        camera->setNearClipDistance(5);
        // The far clip distance grows with the camera's height. For example, at z = 400 it is 550,
        // and at z = 100 it is the minimum of 300.
        camera->setFarClipDistance(std::max(300.0f, mCameraBeforePlayTest.z + 150));
    }
    mCameraNode->setPosition(mCameraBeforePlayTest);
    // Keys held when the play-test began were released in it.
    mPanLeft = mPanRight = mPanUp = mPanDown = false;
    mControlDown = mShiftDown = false;
    rebindDialogs();
    restoreGui();
}
