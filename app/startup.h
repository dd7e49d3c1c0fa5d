// Start-up: everything the game sets up once, in order, before the main loop.
#pragma once
#include <memory>
#include <string>

#include "resources/archives.h"

// The program: start-up, then the main loop; returns only through plat::End.
int Quendral_Main();

// Test runs only: every file of the folder QUENDRAL_INCBIN_DIR names is registered
// as "incbin/" + its name before the embedded files, so it is read in their place
// (the first registration wins). Throws when the variable names no folder.
void Register_Incbin_Override();

// The steps of start-up, exposed so tests can run them alone. Each returns false
// (after its notice) when start-up must end; `status` is then the exit status.
bool Startup_Check_Archive(int& status);
bool Startup_Open_Archives();
void Startup_Load_Fonts();
void Startup_Create_Lists();
bool Startup_Load_Images(int& status);
bool Startup_Save_Folder(const std::string& documents, int& status);
void Startup_Game_Tables();
