// Reading and writing the options file "options.cfg": an XML archive whose
// one top-level item "GameOptions" holds the key bindings.
#pragma once

#include <iosfwd>
#include <string>

#include "app/GameOptions.h"

// Reads options from an archive; throws (archive or std exceptions, with a
// message) on anything malformed, leaving options unchanged.
void readGameOptions(std::istream& in, GameOptions& options);
void writeGameOptions(std::ostream& out, const GameOptions& options);

// What became of the options file at start.
struct OptionsLoadResult {
    // The file was missing, or was read: nothing to report.
    bool ok = true;
    // One line for the log naming the file and the error (empty when ok).
    std::string message;
    // Whether it is safe to write the options back at the end: false when a
    // bad file could not be moved aside, so the player's edits are not lost.
    bool mayOverwrite = true;
};

// Reads path into options when it exists. A malformed file leaves the
// defaults and is moved aside to path + ".bad".
OptionsLoadResult loadOptionsFile(const std::string& path, GameOptions& options);

// Writes the options so that the file is either wholly replaced or kept;
// throws std::runtime_error naming the file.
void saveOptionsFile(const std::string& path, const GameOptions& options);
