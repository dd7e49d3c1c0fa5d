#include "app/startup.h"

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/state_report.h"
#include "core/sound.h"
#include "core/system.h"
#include "core/text_tables.h"
#include "core/volumes.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "items/inventory.h"
#include "items/item_sheet.h"
#include "platform/audio.h"
#include "platform/filesys.h"
#include "platform/graphics.h"
#include "platform/harness.h"
#include "platform/system.h"
#include "resources/quendral_launcher.h"
#include "resources/tw_framework.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "view/assets.h"
#include "view/effects.h"
#include "view/screen_fx.h"
#include "world/game_end.h"
#include "world/geometry.h"
#include "world/level.h"
#include "world/load_game.h"
#include "world/new_game.h"
#include "world/save.h"
#include "world/tile.h"

namespace {

plat::ImagePtr Strip(const std::string& file, int w, int h, int count) {
  return plat::LoadAnimImage(GFXpath + file, w, h, 0, count);
}

plat::ImagePtr Single(const std::string& file) {
  return plat::LoadImage(GFXpath + file);
}

plat::ImagePtr Centred(plat::ImagePtr img) {
  if (img) plat::MidHandleImage(img);
  return img;
}

plat::FontPtr EmbeddedFont(const std::string& file, int size) {
  return plat::LoadImageFont("incbin::incbin/" + file, size, true);
}

}  // namespace

bool Startup_Check_Archive(int& status) {
  // Guard: anything but a folder used to pass as the archive, so a named pipe or a
  // device in its place opened as nothing (or waited on the pipe) and start-up ended
  // with only "no bars". Only a regular file is an archive (a link to one counts).
  if (!plat::IsRegularFile("gfx.pak")) {
    plat::Notify("ERROR: gfx.pak missing.", true);
    status = 1;
    return false;
  }
  return true;
}

bool Startup_Open_Archives() {
  PakManager = TPakFileManager::Create("", ".pak");
  RegisterPakFileStream(PakManager, "pak");
  GFXpath = "pak::";
  return true;
}

void Startup_Load_Fonts() {
  GameFont = EmbeddedFont("f1.ttf", 12);
  SmallFont = EmbeddedFont("f1.ttf", 10);
  StatFont = EmbeddedFont("celtic.ttf", 12);
  LabelFont = EmbeddedFont("kelt.ttf", 18);
  // The drawing layer's own face for text drawn with no font selected: plain and unsmoothed.
  plat::SetDefaultFont(plat::LoadImageFont("incbin::incbin/f1.ttf", 12, false));
}

void Startup_Create_Lists() {
  Ext_Tile_List.clear();
  Entity_List.clear();
  Fire_List.clear();
  Message_List.clear();
  FX_List.clear();
  Projectile_List.clear();
  SoundCache.clear();
}

bool Startup_Load_Images(int& status) {
  Iso_Tileset_Base = Strip("iso_tileset_base.png", 52, 26, 148);
  Iso_Tileset_Obj_A = Strip("iso_tileset_obj_a.png", 52, 52, 96);
  Iso_Tileset_Obj_B = Strip("iso_tileset_obj_b.png", 52, 78, 60);
  Iso_Tileset_Obj_C = Strip("iso_tileset_obj_c.png", 52, 78, 60);
  Iso_Tileset_Base_Decal = Strip("iso_tileset_base_decals.png", 52, 26, 192);
  Iso_Tileset_Obj_Decal = Strip("iso_tileset_obj_decals.png", 52, 78, 60);
  Iso_Trees = Strip("iso_trees.png", 52, 130, 5);
  Iso_Grid = Single("grid.png");
  Water_Anim = Strip("Water_Phase.png", 52, 26, 20);
  Fire_Anim = Strip("Fire_Phase.png", 52, 52, 10);
  Torch_Flame = Strip("Torch_Flame3.png", 18, 30, 10);
  Player_GFX = Strip("player.png", 52, 52, 216);
  Item_Icons = Centred(Strip("items_mastersheet.png", 42, 42, 240));
  MagFrame = Centred(Single("magitemglow.png"));
  SunMoon = Centred(Single("sunmoon.png"));
  combcorn = Single("combcorn.png");
  phasedial = Single("phasedial.png");
  if (phasedial) plat::SetImageHandle(phasedial, 47, 0);
  QT_Menu = Single("QT1.png");
  QT_Menu_Active = Strip("QT2.png", 200, 22, 8);
  QT_Menu_HL = Strip("QT3.png", 200, 22, 8);

  struct FxEntry {
    const char* File;
    int Handle;  // 0 top-left, 1 centre, 2 the divine light's foot
  };
  static const FxEntry fx[16] = {
      {"pixelpoint.png", 0},     {"fx_element.png", 1},     {"fx_element_smoke.png", 1},
      {"fx_gib.png", 0},         {"fx_blast.png", 1},       {"fx_divine.png", 2},
      {"gfx_red_star.png", 1},   {"gfx_green_star.png", 1}, {"gfx_blue_star.png", 1},
      {"menu_firefly.png", 1},   {"bubble.png", 1},         {"fx_entangle.png", 0},
      {"fx_woodgib.png", 1},     {"fx_snowflake.png", 1},   {"gfx_white_star.png", 1},
      {"gfx_item_flare.png", 1},
  };
  FX_Bitmap.fill(nullptr);
  for (int i = 0; i < 16; ++i) {
    FX_Bitmap[i] = Single(fx[i].File);
    if (!FX_Bitmap[i]) continue;
    if (fx[i].Handle == 1) plat::MidHandleImage(FX_Bitmap[i]);
    if (fx[i].Handle == 2) plat::SetImageHandle(FX_Bitmap[i], 26, 52);
  }

  Menu_Bar = Strip("Menu_Bar.png", 40, 33, 20);
  LevelUp = Single("LevelUp.png");
  SOL1 = Single("SOL1.png");
  SOL2 = Single("SOL2.png");
  Compass = Strip("CompassTiles.png", 20, 20, 8);
  MouseMap = plat::LoadPixmap(GFXpath + "iso_mousemap.png");
  Color_Bar = Strip("bar_colors.png", 88, 11, 10);
  MiniNumbers = Strip("TinyNums.png", 5, 7, 10);
  MsgFloat = Single("msgfloat.png");
  Player_Marker = Single("Player_Marker.png");
  PixelPoint = Single("pixelpoint.png");
  Reticle = Strip("reticle.png", 52, 25, 5);
  // Guard: the bars are the one picture whose loss ends start-up, and pictures are
  // otherwise decoded when first drawn; a bar picture whose pixel data is damaged then
  // passed start-up and left every status bar blank in play. It is decoded here, so
  // that it ends start-up as a missing file does.
  if (!plat::ReadyImage(Color_Bar)) {
    std::printf("no bars\n");
    std::fflush(stdout);
    status = 1;
    return false;
  }
  Entity_Sprite.fill(nullptr);
  OL_CLOAK = Strip("OL_Cloak.png", 52, 52, 216);
  if (Torch_Flame) plat::SetImageHandle(Torch_Flame, 9, 30);
  if (Player_GFX) plat::SetImageHandle(Player_GFX, 0, 26);
  if (OL_CLOAK) plat::SetImageHandle(OL_CLOAK, 0, 26);
  return true;
}

bool Startup_Save_Folder(const std::string& documents, int& status) {
  SavePath = documents + "/Quendral Book 1 Saved Games/";
  for (char& c : SavePath)
    if (c == '\\') c = '/';
  const bool fresh = plat::FileType(SavePath) != plat::FILETYPE_DIR;
  if (fresh) {
    if (!plat::CreateDir(SavePath)) {
      plat::Notify("Error: Unable to create Saved Games directory in " + SavePath, true);
      status = 1;
      return false;
    }
  }
  // A save stopped in the middle of its swap left the old copy aside: it comes back
  // before a missing slot is made empty.
  Repair_Save_Slots();
  Repair_Working_Folder();
  // Guard: a slot folder lost since the save folder was made could never be saved to
  // again; every missing slot is made at each start, not only with a new save folder.
  for (int n = 1; n <= 10; ++n) {
    const std::string slot = SavePath + "slot" + std::to_string(n);
    if (plat::FileType(slot) == plat::FILETYPE_DIR) continue;
    // Guard: in a save folder already in use, a slot that cannot be made (a plain file
    // or a broken link in its place) stopped the game for good; it is left as it is,
    // the slot screens show it as unreadable and the other slots stay usable.
    if (!plat::CreateDir(slot) && fresh) {
      plat::Notify("Error: Unable to create Saved Games SLOT" + std::to_string(n) + " directory.",
                   true);
      status = 1;
      return false;
    }
  }
  if (plat::FileType(SavePath + "tmp") != plat::FILETYPE_DIR) plat::CreateDir(SavePath + "tmp");
  return true;
}

void Startup_Game_Tables() {
  Load_Spell_Table();
  Init_Player_Inventory();
  Reset_Map_State();
  Tile_Shake = {0, 0};
  Load_Common_Sounds();
  LowAlphaFlare.fill(0.0f);
  Wire_Map_Hooks();
}

void Register_Incbin_Override() {
  const char* dir = std::getenv("QUENDRAL_INCBIN_DIR");
  if (!dir || !*dir) return;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    throw std::runtime_error(std::string("QUENDRAL_INCBIN_DIR: ") + dir + " is not a folder");
  }
  // The bytes stay for the whole run: the incbin registry keeps only their address.
  static std::deque<std::vector<uint8_t>> held;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    held.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    static const uint8_t none = 0;
    const std::vector<uint8_t>& bytes = held.back();
    plat::RegisterIncbin("incbin/" + entry.path().filename().string(),
                         bytes.empty() ? &none : bytes.data(), bytes.size());
  }
}

int Quendral_Main() {
  // However play ends (the quit choice, closing the window, the harness's frame limit),
  // even in the middle of a fight, no two creatures may outlive the program holding
  // each other as targets.
  struct TEndOfPlay {
    ~TEndOfPlay() { Release_Entity_Links(); }
  } endOfPlay;
  plat::ReuseFreedMemory();
  int status = 0;
  Register_Incbin_Override();
  Register_Embedded_Files();
  plat::Harness_SetStateWriter(State_Report);
  plat::Harness_Init();
  Read_FastLaunch_Switch();
  plat::AudioInit(plat::Harness_Config().AudioDriver);
  Reset_Screen_FX();
  Wire_Core_Hooks();
  if (!Startup_Check_Archive(status)) return status;
  Startup_Open_Archives();
  Startup_Load_Fonts();
  Startup_Create_Lists();
  Init_Text_Tables();
  std::string sheetError;
  if (!Load_Item_Sheet(&sheetError)) {
    plat::Notify(sheetError, true);
    return 1;
  }
  if (!Startup_Load_Images(status)) return status;
  if (!Startup_Save_Folder(GetUserDocumentsDir(), status)) return status;
  ccDetectVista();
  Launcher(SavePath, 1);
  plat::AppTitle("Quendral: Book I");
  TSystem::Initialize();
  SetCornerIcon();
  plat::HideMouse();
  Startup_Game_Tables();
  TPointer::Create();
  Clear_TMP_Cache();
  if (FastLaunch == 0) {
    Intro();
    Main_Menu();
  } else {
    Player = std::make_shared<TEntity>();
    Player->Alignment = 1;
    Player->Mobility = 1;
    std::string error;
    if (Player->Load("data/fighter", &error) != 0) plat::Notify(error, true);
    // Guard: play on a start map that did not load would run over an empty grid, and
    // its quick save would overwrite a good one.
    if (INIT_NEW_GAME() != 0) {
      plat::Notify(New_Game_Error(), true);
      return 1;
    }
  }
  Main_Loop();
  return 0;
}
