/*
 * Pushing drops the undone tail, stamps the step with a fresh id and trims the oldest steps beyond
 * Capacity. The last trimmed id is kept as the state that undoing everything now reaches.
 */
#include "editor/EditHistory.h"

void EditHistory::push(EditStep step) {
    mSteps.erase(mSteps.begin() + static_cast<std::ptrdiff_t>(mDone), mSteps.end());
    step.id = mNextId++;
    mSteps.push_back(std::move(step));
    ++mDone;
    while (mSteps.size() > Capacity) {
        mBaseState = mSteps.front().id;
        mSteps.pop_front();
        --mDone;
    }
}

unsigned long EditHistory::currentState() const {
    return mDone == 0 ? mBaseState : mSteps[mDone - 1].id;
}

void EditHistory::clear() {
    mSteps.clear();
    mDone = 0;
    // A fresh state that no earlier one equals.
    mBaseState = mNextId++;
}
