// Stand-in until the mixer window is built.
#include "items/mixer.h"

#include "ui/windows.h"

int TMixer::Create() {
  GUI_Mixer = std::make_shared<TMixer>();
  return 0;
}
int TMixer::Close() {
  GUI_Mixer.reset();
  return 0;
}
int TMixer::Do_Functions() {
  return 0;
}
int TMixer::Draw_Window() {
  return 0;
}
