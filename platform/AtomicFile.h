// Writing a file so that it is either wholly replaced or left as it was: the
// content goes to a temporary file in the same folder, is flushed to disk and
// then renamed over the target. A crash, a kill or a full disk during a save
// never leaves a half-written level, saved game, prototype or options file.
#pragma once

#include <functional>
#include <ostream>
#include <string>

// Calls write with a stream to the temporary file, then puts it in place.
// Throws std::runtime_error naming the file if anything fails (including an
// exception thrown by write); the target is then unchanged.
void writeFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write);

// A writer killed between making its temporary file and renaming it leaves
// that file behind (".<name>.XXXXXX" beside the target). Removes such files
// in folder that were last written more than minimumAgeSeconds ago (younger
// ones may belong to a save in progress) and returns how many went. A folder
// that cannot be read is left alone.
int removeAbandonedTemporaryFiles(const std::string& folder, double minimumAgeSeconds = 60);
