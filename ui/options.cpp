// Stand-in until the options window lands: it closes at once.
#include "ui/options.h"

#include "core/system.h"

int Options_Menu() {
  Sys.WINDOW_OPTIONS = 0;
  return 0;
}
