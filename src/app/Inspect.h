#pragma once
// Support view of a data folder (shardfall --data-dir DIR --inspect): one JSON document with every
// preference, and the decoded player and weapon save files, or null with the reason under "error".
// Looks without touching: it never makes a save key, a preference file or the folder itself.
#include <string>

std::string InspectDataFolder(const std::string& dataDir);
