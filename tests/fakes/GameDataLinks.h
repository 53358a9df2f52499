#pragma once

#include <filesystem>
#include <string>

// Gives the folder a "Data" folder that shows a generated game folder (its
// "kelvara.zip", "Sounds", "Music", "ps", "Levels") through links to its
// entries, so that a game run there reads the generated data while whatever
// it writes ("Data\Scores.dat", saved levels) stays out of the build tree.
// The generator's own record is left out. False when the source holds no
// generated archive or a link cannot be made.
bool LinkGameData(const std::string& source, const std::filesystem::path& folder);
