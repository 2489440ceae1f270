// The editor's undo and redo: a list of steps, each one change the designer
// made (a new element, a deletion, a drag, a property set on an element, its
// controller or the level). A step keeps unbuilt copies of the one element
// it changed, as it was before and after, so its cost does not grow with the
// size of the level; level steps keep the level's own three settings.
// Elements are found again by name: at the time a step is undone the level
// is exactly as that step left it, so the names it recorded are the ones in
// the level.
#pragma once

#include <deque>
#include <string>

#include "model/Pointers.h"

struct LevelSettings {
    std::string filename;
    std::string musicFilename;
    float deathHeight = 0;
    float parTime = 0;
    bool operator==(const LevelSettings& other) const {
        return filename == other.filename && musicFilename == other.musicFilename &&
               deathHeight == other.deathHeight && parTime == other.parTime;
    }
};

struct EditStep {
    // What the step did, for the status line ("Drag Cube1").
    std::string description;
    // Element steps: the element before (null: the step created it) and
    // after (null: the step deleted it).
    ElementPtr before;
    ElementPtr after;
    // Level steps.
    bool changesLevel = false;
    LevelSettings levelBefore;
    LevelSettings levelAfter;
    // Unique for the editor's life: tells apart the states of the level.
    unsigned long id = 0;
};

class EditHistory {
public:
    // Steps kept; the oldest are forgotten beyond this.
    static constexpr std::size_t Capacity = 500;

    // Records a step that has been done; forgets every step that was undone.
    void push(EditStep step);
    bool canUndo() const { return mDone > 0; }
    bool canRedo() const { return mDone < mSteps.size(); }
    // The step to undo (canUndo) and the step to redo (canRedo); after it
    // has been carried out, call undone() or redone().
    const EditStep& nextUndo() const { return mSteps[mDone - 1]; }
    const EditStep& nextRedo() const { return mSteps[mDone]; }
    void undone() { --mDone; }
    void redone() { ++mDone; }

    // Which state the level is in: the id of the last step done, or 0 when
    // the level is as it was opened (also after undoing everything).
    unsigned long currentState() const;
    std::size_t size() const { return mSteps.size(); }
    std::size_t doneCount() const { return mDone; }
    void clear();

private:
    std::deque<EditStep> mSteps;
    std::size_t mDone = 0;
    unsigned long mNextId = 1;
    // The state the oldest kept step started from (0 until steps are
    // forgotten).
    unsigned long mBaseState = 0;
};
