#include "core/system.h"

TSystem Sys;
