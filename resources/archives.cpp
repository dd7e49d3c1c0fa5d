/*
 * Defines the archive globals, empty and null until start-up assigns them.
 */
#include "resources/archives.h"

std::string GFXpath;
TPakFileManagerPtr PakManager;
