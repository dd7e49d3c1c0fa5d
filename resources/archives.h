// The game's archives once start-up has opened them: every subsystem that loads an
// image or a sound names it through these.
#pragma once
#include <string>

#include "resources/pakfile.h"

// Prefix of every image path: "pak::" once the archive manager is up.
extern std::string GFXpath;
// The index of the working folder's archives and loose files.
extern TPakFileManagerPtr PakManager;

// Registers the files compiled into the program under "incbin/" (made by the build).
void Register_Embedded_Files();
