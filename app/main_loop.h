// The main loop: one frame per pass, for the rest of the program.
#pragma once

[[noreturn]] void Main_Loop();
