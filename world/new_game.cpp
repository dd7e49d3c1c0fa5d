#include "world/new_game.h"

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "items/class_kit.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "view/figure.h"
#include "world/level.h"
#include "world/load_game.h"
#include "world/mapfile.h"
#include "world/tile.h"
#include "world/turn.h"

namespace {

// Lightning over the rain, the figure appearing, and the fade to white.
void Play_Intro() {
  if (plat::AppTerminate()) plat::End(0);
  Sys.Pause_Sound();
  plat::AutoMidHandle(true);
  const plat::ImagePtr figure = plat::LoadImage(GFXpath + "figure.png");
  plat::AutoMidHandle(false);
  const plat::SoundPtr woosh = plat::LoadSound("sound/Woosh.wav");
  for (int k = 0; k < 30; ++k) {
    plat::Cls();
    Sys.Xflip();
  }
  plat::PlaySound(woosh);
  float figure_alpha = 1.0f, rain_alpha = 0.0f, fade = 0.0f;
  for (int k = 1; k <= 180; ++k) {
    plat::Cls();
    plat::SetAlpha(1);
    plat::SetBlend(plat::LIGHTBLEND);
    plat::SetColor(255, 255, 255);
    if (k == 60 || k == 80 || k == 90 || k == 150 || k == 160 || k == 170)
      plat::DrawRect(0, 0, 800, 600);
    if (k >= 161) {
      fade += 0.04f;
      plat::SetAlpha(fade);
      plat::DrawRect(0, 0, 800, 600);
    }
    if (k >= 150 && figure) {
      figure_alpha -= 0.01f;
      plat::SetAlpha(figure_alpha);
      plat::DrawImage(figure, 400, 300);
    }
    if (rain_alpha < 0.6f) rain_alpha += 0.004f;
    plat::SetAlpha(rain_alpha);
    for (int n = 0; n < 10; ++n) {
      const int g = plat::Rand(200, 255);
      plat::SetColor(g, g, g);
      const float x = float(plat::Rand(1, 1000)), y = float(plat::Rand(1, 800) - 200);
      plat::DrawLine(x, y, x - 100, y + 100);
    }
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(1);
    plat::SetBlend(plat::ALPHABLEND);
    Sys.Xflip();
  }
  Sys.Resume_Sound();
  SFX("SFX_Chimes");
}

}  // namespace

std::string New_Game_Error() {
  std::string why = Message_List.empty() ? std::string() : Message_List.front()->TextLine;
  if (why.empty()) why = "the start map could not be loaded";
  return "The new game could not start: " + why;
}

int INIT_NEW_GAME() {
  plat::Cls();
  Sys.Xflip();
  for (int i = 1; i < int(Sys.Narrative_Exp.size()); ++i) Sys.Narrative_Exp[i] = 0;
  for (int i = 1; i < int(Sys.Quest.size()); ++i) Sys.Quest[i] = 0;
  for (int i = 1; i < int(Sys.NPCHistory.size()); ++i) Sys.NPCHistory[i] = 0;

  // Guard: a start map that cannot be loaded used to start a game on an empty grid;
  // the reason is in the log and the caller is told.
  Player_Port_To = 0;
  if (Load_Dungeon_Level("35", 0) == 0) return 1;
  Map_Filename = "35";
  if (Player) {
    Player->Facing = 4;
    Player->Frame = 11;
    Player->Action = ACTION_READY;
  }
  Overlay_Update();

  Sys.TGTicks = 0;
  Sys.TGTurns = 0;
  // Guard: the old game's ticks in SkipTurn and LastEntTick would block Space and the
  // options window of a second game until the new clock caught up with them.
  Sys.SkipTurn = 0;
  Sys.LastEntTick = 0;
  // Guard: ending a game leaves the day count, the actions of the round and a pending
  // cast in place, and nothing else sets them before play: a second game in one run
  // would start on the old game's day, count the old round's actions against the
  // player's first round, and keep the old map's creature a cast aimed at.
  Sys.TGDays = 0;
  Sys.RoundCount = 0;
  Casting_Spell.reset();
  Sys.MilliStart = plat::MilliSecs();
  Message_List.clear();
  Sys.STAGE = 1;

  if (FastLaunch == 0) Play_Intro();

  for (int n = 0; n < 3; ++n) Add_Message(" ", MSG_GREEN);
  Add_Message("Welcome to Quendral: Book I!", MSG_GREEN);
  Add_Message(" ", MSG_GREEN);
  Add_Message("Press F1 for helpful playing tips. Press F3 for help on keyboard shortcuts.",
              MSG_GREEN);
  Add_Message(" ", MSG_GREEN);
  Add_Message("You awaken...", MSG_WHITE);

  if (Player) {
    if (const TTInfoPtr chest = TTInfo::Get(17332)) Fill_Class_Kit(chest->Item, Player->Class);
    if (Player->Axiom == "Virtuous") Player->Spell[1] = 1;
  }
  Close_Game_Windows();
  if (Player) Player->Update_Stats();
  Sys.Update_Map_Color();
  EndOfTurn(1);
  if (Player) Player->AreaCheck();
  return 0;
}
