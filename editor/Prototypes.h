// The element prototypes the level editor creates elements from: whole
// elements stored one per ".element" file in the elements folder, and the
// built-in set (a cube, ground blocks, the exit, enemies, pickups, signs,
// background layers, ...) that the editor writes there when it closes.
#pragma once

#include <map>
#include <string>

#include "model/Pointers.h"

typedef std::map<std::string, ElementPtr> PrototypeMap;

namespace prototypes {

// Every ".element" file of the folder, by the name of the element it holds
// (files are read in name order, so a later file of the same element name
// replaces an earlier one). A file that cannot be read is logged as
// "Brindlewick: Couldn't load " + its path and skipped; a folder that cannot
// be listed gives an empty map.
PrototypeMap loadFolder(const std::string& folder);

// The built-in prototypes, unbuilt, each named as its map key.
PrototypeMap builtIn();

// Whether a prototype's name can name its file: not empty, not "." or "..",
// without '/', '\\' or control characters (a NUL byte would cut the file
// name short), and short enough for a file name with ".element" after it.
bool isFileName(const std::string& name);

// Writes every prototype to folder + name + ".element" (item "Element").
// A prototype that cannot be written, or whose name is not a file name, is
// logged and skipped; returns how many were written.
int writeFolder(const PrototypeMap& prototypes, const std::string& folder);

}  // namespace prototypes
