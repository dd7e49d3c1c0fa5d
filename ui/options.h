// The options window.
#pragma once

// The modal options window while Sys.WINDOW_OPTIONS is set. Always 0.
int Options_Menu();
