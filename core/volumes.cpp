#include "core/volumes.h"

std::string SavePath;
