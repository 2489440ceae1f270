// The files a choice screen offers: the plain files of one folder whose
// extension is exactly the one asked for, by name without the extension.
#pragma once

#include <string>
#include <vector>

// The names (file names without the extension) of the files in the folder
// whose extension is exactly `extension` (".sav", ".level"), compared
// case-sensitively: "a.sav.bak", "a.SAV" and a folder "a.sav" are left out.
// Sorted by name ignoring the case of ASCII letters (names that differ only
// in case keep a fixed order). A missing or unreadable folder gives none.
std::vector<std::string> listFileNames(const std::string& folder, const std::string& extension);
