// Story events the script language cannot express, the endings among them.
#pragma once

// Runs story event n and returns its result (1 or 0); 0 for a number without an
// event. Events 6, 8 and 11 play an ending and end the program.
int Special_Condition(int n);
