/*
 * Runs a ScriptedRun one frame at a time until playFrame reports the end, keeps its result and
 * flushes the log; reasonName turns each end reason into its log word.
 */
#include "gameplay/HeadlessPlay.h"

#include "gameplay/ScriptedRun.h"

const char* PlayResult::reasonName(Reason reason) {
    switch (reason) {
        case Exit:
            return "exit";
        case Died:
            return "died";
        case Time:
            return "time";
        case Script:
            return "script";
    }
    return "";
}

PlayResult playHeadless(const StateContext& context, const std::string& levelFilename,
                        const PlayScript& script, const PlaySettings& settings, std::ostream& out) {
    PlayResult result;
    {
        // The run lives in its own scope, so it is destroyed before the stream is flushed.
        ScriptedRun run(context, levelFilename, script, settings, out);
        while (run.playFrame()) {
        }
        result = run.result();
    }
    out.flush();
    return result;
}
