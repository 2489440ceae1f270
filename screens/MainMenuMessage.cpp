/*
 * Keeps waiting main-menu messages in one function-local static string, appended to by posts and
 * emptied by each take.
 */
#include "screens/MainMenuMessage.h"

namespace {
std::string& waitingMessages() {
    static std::string messages;
    return messages;
}
}  // namespace

void postMainMenuMessage(const std::string& text) {
    std::string& messages = waitingMessages();
    // Example: posting "A" and then "B" leaves "A\n\nB".
    if (!messages.empty()) messages += "\n\n";
    messages += text;
}

std::string takeMainMenuMessages() {
    std::string messages;
    // Swapping leaves the store empty, so the same text is never taken twice.
    messages.swap(waitingMessages());
    return messages;
}
