// User folders: the documents folder and the game's save folder.
#pragma once
#include <string>

// The save folder, ending in "/": documents folder + "/Quendral Book 1 Saved Games/".
extern std::string SavePath;
