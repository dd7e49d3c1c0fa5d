// Stand-in entry until start-up lands.
int Quendral_Main() { return 0; }

#include <string>

#include "core/startup.h"
std::string GFXpath;
TPakFileManagerPtr PakManager;
