// Narrative and book texts in their reading windows.
#pragma once

// Entry `number` of the narrative texts (kind 0) or the books (kind 1) in window 0
// (automatic), 1 (note sheet) or 2 (big text window); returns when it closes.
// Stand-in until the reading windows land: the call is only recorded. Always 0.
int Narrative(int number, int kind, int window);
