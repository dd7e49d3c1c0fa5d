/*
 * Runs the numbered story events: Special_Condition picks a handler by number, and the handler
 * checks or changes the map cells, the creature list, the inventory, the player and the quest
 * states directly. The result goes back to the caller as 1 or 0; several events do their whole
 * work and still give 0, so 0 does not mean that nothing happened. The endings take another path:
 * they stop the sound, run their own frame loop until input or, in one of them, a time limit, and
 * then end the program.
 */
#include "script/special.h"

#include <array>
#include <list>
#include <string>
#include <vector>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/creation.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "items/item.h"
#include "platform/audio.h"
#include "platform/filesys.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "script/quests.h"
#include "script/script_items.h"
#include "ui/messages.h"
#include "ui/msgbox.h"
#include "view/effects.h"
#include "view/render.h"
#include "world/objects.h"
#include "world/tile.h"

namespace {
// These numbers are what scripts pass, such as the "cond_special 9" in Crux_Pedestal, so a value
// must stay with its event. 18 and 19 have no entry and give 0.
enum : int {
  SPECIAL_POTION_CHESTS = 1,
  SPECIAL_THUGS_TOLL = 2,
  SPECIAL_ASH_APPLE_PUZZLE = 3,
  SPECIAL_GOBLIN_KEYS = 4,
  SPECIAL_WALL_LIGHTS = 5,
  SPECIAL_BAD_ENDING = 6,
  SPECIAL_CRUX_PEDESTAL = 7,
  SPECIAL_GOOD_ENDING = 8,
  SPECIAL_CHANCELLOR_SLAIN = 9,
  SPECIAL_EGG_CRADLES = 10,
  SPECIAL_DESTROYER_ENDING = 11,
  SPECIAL_PURE_WATER = 12,
  SPECIAL_GOBLIN_CURSE = 13,
  SPECIAL_LIGHTHOUSE_LEVER = 14,
  SPECIAL_HIVE_LARVAE = 15,
  SPECIAL_LIGHTHOUSE_TALE = 16,
  SPECIAL_ASH_ISLAND_BOAT = 17,
  SPECIAL_KILL_ALL = 20,
};

constexpr std::array<int, 16> Guard_Posts = {10734, 11035, 11235, 11434, 11431, 11432,
                                             11332, 11533, 11436, 11535, 11635, 11834,
                                             12134, 12035, 11735, 11536};

template <class Test>
bool Container_Holds(int tile, Test test) {
  // Guard: the events expect their containers on the map; a missing record fails the
  // test instead of being read through.
  const TTInfoPtr rec = TTInfo::Get(tile);
  if (!rec) return false;
  // Null slots and items with an empty description are skipped before the test runs, so a test
  // that looks at a category or skill number never sees a blank slot.
  for (const auto& item : rec->Item)
    if (item && !item->Description.empty() && test(*item)) return true;
  return false;
}

bool Named(const TItem& item, const char* name) {
  return item.Description == name;
}

// Adds a generated creature to the list, or does nothing when generation gives none. An empty
// script leaves the creature with whatever script it was generated with.
void Spawn(int id, int tile, const std::string& script = std::string()) {
  EntityPtr e = Generate_Entity(id, tile);
  if (!e) return;
  if (!script.empty()) e->Script = script;
  Entity_List.push_back(e);
}

void Remove_Creatures_If(bool (*test)(const TEntity&)) {
  for (auto it = Entity_List.begin(); it != Entity_List.end();) {
    if (test(**it)) {
      // The cell's entity bit is cleared first, while the iterator still points to the creature
      // and its tile can be read.
      if (Tile_In_Map((*it)->Tile)) Map_Tile[(*it)->Tile].Flag &= ~(1 << TFLAG_ENTITY);
      it = Drop_Entity(it);
    } else {
      ++it;
    }
  }
}

int Count_Slots(const std::vector<std::string>& names, int first) {
  int n = 0;
  for (int s = first; s < INVENTORY_SLOTS; ++s) {
    const ItemPtr& item = Player_Inventory[s];
    if (!item) continue;
    for (const std::string& name : names)
      if (item->Description == name) {
        ++n;
        break;
      }
  }
  return n;
}

void Empty_Slots(const std::vector<std::string>& names, int first) {
  for (int s = first; s < INVENTORY_SLOTS; ++s) {
    const ItemPtr& item = Player_Inventory[s];
    if (!item) continue;
    for (const std::string& name : names)
      if (item->Description == name) {
        Script_Empty_Slot(s);
        // `item` is a reference to the slot and now shows the blank item just put there, so the
        // name loop stops here.
        break;
      }
  }
}

void Draw_Frame() {
  Draw_Game_Screen();
  Sys.Xflip();
}

void Set_Script(int tile, const std::string& script) {
  // Guard: a record missing from the map skips the step.
  if (const TTInfoPtr rec = TTInfo::Get(tile)) rec->Script = script;
}

plat::ImagePtr Ending_Image(const std::string& name) {
  return plat::LoadImage(GFXpath + name);
}

void Play_Once(const std::string& track) {
  if (plat::SoundPtr music = plat::LoadStreamedSound(Sound_File("music/" + track), 0)) {
    Sys.Music_Track[0] = music;
    Sys.Music_Channel = plat::PlaySound(music);
  }
}

void Start_Ending() {
  Sys.Stop_Sound();
  plat::ResetDrawState();
  plat::Cls();
}

bool Ending_Input() {
  // Guard: the buttons are polled once a frame, and a click let go within the frame (a
  // touchpad tap) already reads up: the tap would not end the screen. Its press counts.
  return plat::GetChar() != 0 || plat::MouseDown(1) || plat::MouseDown(2) ||
         plat::MousePressedThisFrame(1) || plat::MousePressedThisFrame(2);
}

void Wait_Start() {
  plat::SetColor(255, 255, 255);
  // Input left over from play is thrown away just before the frame loop; without this, the key or
  // click that led here could close the ending on its first frame.
  plat::GetChar();
  plat::FlushKeys();
  plat::FlushMouse();
}

[[noreturn]] void Finish_Ending() {
  plat::ResetDrawState();
  plat::Cls();
  plat::Flip();
  plat::End(0);
}

// A picture that failed to load measures 0 and is not drawn, so the layout of an ending still
// works without it.
int Height(const plat::ImagePtr& img) {
  return img ? plat::ImageHeight(img) : 0;
}
int Width(const plat::ImagePtr& img) {
  return img ? plat::ImageWidth(img) : 0;
}
void Draw(const plat::ImagePtr& img, float x, float y) {
  if (img) plat::DrawImage(img, x, y);
}

// The dark ending (events 6 and 11); `clock` writes the elapsed time over the first
// picture.
[[noreturn]] void Dark_Ending(bool clock) {
  Start_Ending();
  const plat::ImagePtr end1 = Ending_Image("end1.png"), end2 = Ending_Image("end2.png");
  const plat::ImagePtr text = Ending_Image("endtext1.png"), credits = Ending_Image("credits.png");
  const plat::ImagePtr thanks = Ending_Image("thankyou_text.png");
  Play_Once("insanity.ogg");
  // a1 is the opacity of the first picture and the text, a2 of the second picture, a3 of the
  // closing thanks; y is the top of the scrolling text and s the brightness of the second picture.
  float a1 = 0, a2 = 0, a3 = 0, y = 600, s = 255;
  const int h1 = Height(text), h2 = Height(credits);
  const int start = plat::MilliSecs();
  Wait_Start();
  while (true) {
    const int t = plat::MilliSecs() - start;
    plat::Cls();
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(a1);
    Draw(end1, 0, 0);
    if (clock) plat::DrawText(std::to_string(t), 0, 0);
    plat::SetAlpha(a2);
    const int shade = static_cast<int>(s);
    plat::SetColor(shade, shade, shade);
    Draw(end2, 0, 0);
    plat::SetAlpha(a1);
    plat::SetColor(255, 255, 255);
    Draw(text, 100, y);
    Draw(credits, float(400 - Width(credits) / 2), y + h1 + 200.5f);
    plat::SetAlpha(a3);
    Draw(thanks, float(400 - Width(thanks) / 2), float(300 - Height(thanks) / 2));
    // Fades and scrolling move per frame, while t is in milliseconds and only opens the gates. At
    // 0.005 a frame the first picture takes about 200 frames to appear, however long those last.
    if (a1 < 1) a1 += 0.005f;
    if (t > 3000) {
      if (a2 < 1) a2 += 0.001f;
      y -= 0.25f;
      // At y = 40 - h1 - h2 the lower edge of the credits is at 240.5, so the thanks begin to fade
      // in once the credits have risen above the middle. With heights 500 and 300 that is y =
      // -760, or 5440 frames of scrolling.
      if (y < 40 - h1 - h2) a3 += 0.005f;
    }
    if (y < 0) s -= 0.1f;
    Sys.Xflip();
    if (Ending_Input()) break;
  }
  Finish_Ending();
}

[[noreturn]] void Good_Ending() {
  Start_Ending();
  const plat::ImagePtr tree = Ending_Image("tangletree.png"), spire = Ending_Image("spire.png");
  if (tree) plat::SetImageHandle(tree, 512, 0);
  if (spire) plat::SetImageHandle(spire, 219, 65);
  const plat::ImagePtr sky = Ending_Image("endsky.png");
  const plat::ImagePtr text1 = Ending_Image("endtext_good1.png");
  const plat::ImagePtr text2 = Ending_Image("endtext_good2.png");
  const plat::ImagePtr credits = Ending_Image("credits.png");
  const plat::ImagePtr thanks = Ending_Image("thankyou_text.png");
  Play_Once("quendral_theme.ogg");
  float sky_x = 0, credits_y = 600, spire_y = 300, tree_alpha = 0, thanks_alpha = 0;
  float tree_scale = 0.7833f, spire_scale = 1, text_alpha = 0;
  int b = 0;
  const int start = plat::MilliSecs();
  Wait_Start();
  while (true) {
    const int t = plat::MilliSecs() - start;
    plat::Cls();
    plat::SetColor(b, b, b);
    plat::SetAlpha(1);
    Draw(sky, sky_x, 0);
    sky_x -= 0.1f;
    plat::SetScale(spire_scale, spire_scale);
    Draw(spire, 400, spire_y);
    spire_scale -= 0.0002f;
    spire_y -= 0.025f;
    // Sky, spire and tree share the brightness b: it climbs from 0 to 255 in 255 frames and falls
    // again once t passes 55000.
    if (t < 55000 && b < 255) ++b;
    plat::SetScale(tree_scale, tree_scale);
    plat::SetAlpha(tree_alpha);
    Draw(tree, 400, 0);
    plat::SetAlpha(text_alpha);
    // Scale and colour stay set until changed, so both go back to normal before the texts, which
    // would otherwise take the tree's size.
    plat::SetScale(1, 1);
    plat::SetColor(255, 255, 255);
    if (t < 27000) Draw(text1, 100, 85);
    if (t > 27000) Draw(text2, 100, float(300 - Height(text2) / 2));
    // Both texts share text_alpha. It rises until 24000, falls until 27000, when the picture is
    // swapped while faded out, and rises again for the second text. A full fade takes 134 frames,
    // so the three-second windows need about 45 frames a second.
    if (t < 24000 && text_alpha < 1)
      text_alpha += 0.0075f;
    else if (t > 24000 && t < 27000 && text_alpha > 0)
      text_alpha -= 0.0075f;
    else if (t > 27000 && t < 30000 && text_alpha < 1)
      text_alpha += 0.0075f;
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(1);
    Draw(credits, float(400 - Width(credits) / 2), credits_y);
    if (t > 24000) {
      tree_alpha += 0.003f;
      tree_scale += 0.0002f;
    }
    if (t > 96000) thanks_alpha += 0.007f;
    if (t > 55000) {
      --b;
      credits_y -= 0.25f;
      text_alpha -= 0.004f;
    }
    plat::SetAlpha(thanks_alpha);
    const float follow = credits_y + Height(credits);
    const float middle = float(300 - Height(thanks) / 2);
    // The thanks hang below the credits and stop in the middle. With credits 400 high and thanks
    // 100 high, follow starts at 1000 and middle is 250, so they halt once credits_y reaches -150,
    // after 3000 frames of scrolling.
    Draw(thanks, float(400 - Width(thanks) / 2), follow > middle ? follow : middle);
    plat::SetAlpha(1);
    // This ending closes by itself after 150 seconds; Dark_Ending waits for input.
    const bool over = t > 150000;
    Sys.Xflip();
    if (over || Ending_Input()) break;
  }
  Finish_Ending();
}

int Potion_Chests() {
  const bool ogre =
      Container_Holds(6030, [](const TItem& i) { return Named(i, "Potion of Ogre Strength"); });
  const bool elixir = Container_Holds(6432, [](const TItem& i) {
    return Named(i, "Healing Elixir I") || Named(i, "Healing Elixir II") ||
           Named(i, "Healing Elixir III");
  });
  return ogre && elixir ? 1 : 0;
}

int Thugs_Toll() {
  // Exactly 75 gold is enough. Both branches give 0, so the caller cannot tell from the result
  // whether the toll was paid.
  if (Player->Gold >= 75) {
    Player->GoldTransaction(-75);
    Add_Message("Vidar the Knife: Hey boys, we're drinkin' tonight! Let's go!", MSG_WHITE);
    Add_Message("The thugs quickly run off into the forest with your gold.", MSG_WHITE);
    // The creatures are chosen by the four cells they stand on at this moment, not by kind.
    Remove_Creatures_If([](const TEntity& e) {
      return e.Tile == 12340 || e.Tile == 12344 || e.Tile == 13240 || e.Tile == 13044;
    });
  } else {
    Add_Message(
        "Vidar the Knife: Looks like you're a little short on gold, eh? Don't let him escape, "
        "boys! We've got ourselves a rat to skin!",
        MSG_WHITE);
  }
  return 0;
}

int Ash_Apple_Puzzle() {
  const bool ring =
      Container_Holds(6376, [](const TItem& i) { return i.Item_Category == IC_RING; });
  const bool club = Container_Holds(6078, [](const TItem& i) { return i.Skill_Req == 19; });
  const bool ash = Container_Holds(6179, [](const TItem& i) { return Named(i, "Ash"); });
  const bool apple = Container_Holds(6481, [](const TItem& i) { return Named(i, "Apple"); });
  if (ring && club && ash && apple) {
    SFX("ghost_laugh");
    return 1;
  }
  SFX("trap_click");
  return 0;
}

int Goblin_Keys() {
  const std::vector<std::string> keys = {"Gold Goblin Key", "Blue Goblin Key", "Green Goblin Key",
                                         "Red Goblin Key"};
  const int n = Count_Slots(keys, 0);
  if (n == 1)
    Add_Message(
        "Although you have a key that fits a keyhole, it appears all four keys must be "
        "inserted at once to unlock the stone.",
        MSG_WHITE);
  if (n == 2 || n == 3)
    Add_Message(
        "Although you have keys that fit in the keyholes, it appears all four keys must "
        "be inserted at once to unlock the stone.",
        MSG_WHITE);
  // Going on takes exactly four matching slots. The keys are emptied only after this test, so a
  // hint never costs the player a key.
  if (n != 4) return 0;
  Empty_Slots(keys, 0);
  FinishQuest(55);
  return 1;
}

int Wall_Lights() {
  const bool lit = Map_Tile[14373].Obj_Decal == 18 && Map_Tile[13975].Obj_Decal == 18 &&
                   Map_Tile[14576].Obj_Decal == 18 && Map_Tile[14374].Obj_Decal == 17 &&
                   Map_Tile[13976].Obj_Decal == 17 && Map_Tile[14577].Obj_Decal == 17;
  if (!lit) return 0;
  const std::array<int, 6> order = {14373, 13975, 14576, 14374, 13976, 14577};
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int tile = order[i];
    if (i % 2 == 0) ADVANCED_SFX("sfx_torchoff", tile);
    // 18 becomes 16 and 17 becomes 15, so the test at the top fails from now on and the event
    // cannot run again on these lights until their decals are set back.
    Map_Tile[tile].Obj_Decal -= 2;
    Map_Tile[tile].Light &= ~(1 << TLIGHT_WARM);
    Add_Effect("Flare", tile, 2);
    Draw_Frame();
    plat::Delay(10);
  }
  ADVANCED_SFX("sfx_torchon", 13778);
  Map_Tile[13778].Light |= 1 << TLIGHT_WARM;
  plat::Delay(10);
  return 1;
}

int Crux_Pedestal() {
  Map_Tile[9950].Obj = 151;
  Add_Effect("Sparks", 9950, 4);
  Add_Effect("Flare Burst", 9950, 4);
  Add_Effect("Power", 9750, 0);
  SFX("sfx_power");
  Add_Message(
      "You Set the Crux of Ages within the prongs atop the pedestal. Suddenly there is an "
      "immense burst of energy and the prongs snap shut, holding the Crux securely in place!",
      MSG_WHITE);
  Set_Script(10154, "message(This portal has become inactive.)");
  FinishQuest(56);
  Remove_Creatures_If([](const TEntity& e) { return e.ID == 90; });
  // The new creature carries the next step of the story: its script names event 9, which
  // Chancellor_Slain handles.
  Spawn(89, 10229, "quest 57 2 ; cond_special 9");
  return 1;
}

int Chancellor_Slain() {
  Add_Message(
      "As the Chancellor falls to the floor, a gate opens and a platoon of Spire Guards rushes "
      "into the room. 'Assassin!' they yell as they charge at you...",
      MSG_WHITE);
  // Sixteen creatures, each with its own "quest_step 60". Spawn passes over a post where none can
  // be generated, which leaves fewer creatures carrying that step.
  for (const int tile : Guard_Posts) Spawn(23, tile, "quest_step 60");
  return 0;
}

int Egg_Cradles() {
  const std::vector<std::string> egg = {"Easter Egg"};
  const int n = Count_Slots(egg, 0);
  if (n == 1)
    Add_Message(
        "You have an egg in your inventory that fits in a cradle perfectly; however it "
        "appears all three cradles must be filled for anything to happen.",
        MSG_WHITE);
  if (n == 2)
    Add_Message(
        "The two eggs in your inventory seem to fit the cradles perfectly; however it "
        "appears all three cradles must be filled for anything to happen.",
        MSG_WHITE);
  if (n != 3) return 0;
  Empty_Slots(egg, 0);
  Map_Tile[14048].Obj = 88;
  Add_Effect("Flare Burst", 14048, 1);
  Add_Effect("Blue Sparkles", 14048, 0);
  const int level = Player->Level();
  // The gain is what is missing to the next level: with a threshold of 1000 and 850 points held it
  // is 150. At LEVEL_TOP it is 0 and the level above is never looked up. A negative difference is
  // turned into 0 when the gain is paid out.
  const int boost =
      level >= LEVEL_TOP ? 0 : Player->Experience_Levels(level + 1) - Player->Current_XP;
  Add_Message("The three eggs in your inventory fit perfectly in the cradles of the display rack!",
              MSG_GREEN);
  Add_Message("Automatic experience boost to the next level...", MSG_WHITE);
  Add_Effect("Flare Burst", Player->Tile, 3);
  Player->Gain_Experience(boost > 0 ? boost : 0);
  SFX("sfx_positive");
  return 1;
}

int Pure_Water() {
  SFX("sfx_positive");
  Add_Effect("Flare", Player->Tile, 2);
  Add_Message(
      "You drink the water. Its purity invigorates your mind and body. You have gained "
      "+2 Skill Points to use at your next level!",
      MSG_WHITE);
  Player->Available_Skill_Points += 2;
  return 1;
}

int Goblin_Curse() {
  SFX("gob_curse");
  Player->Catch_Disease(7);
  Add_Message("Infidel!", MSG_RED);
  // Thirty frames are drawn with the game held, so the message is on screen before the fire and
  // the creatures appear.
  for (int i = 0; i < 30; ++i) Draw_Frame();
  SFX("sfx_compress");
  ScatterFire(4235, 12);
  for (const int tile : {3732, 3837, 5139}) Spawn(9, tile);
  return 0;
}

int Lighthouse_Lever() {
  Map_Tile[10150].Obj = 121;
  Map_Tile[10051].Obj = 121;
  Player->Gain_Experience(500);
  Add_Message("Your actions have gained you experience.", MSG_WHITE);
  SFX("sfx_positive");
  SFX("sfx_torchon");
  Set_Script(10049,
             "message(This lever is locked. The lighthouse fire cannot be extinguished this way.)");
  // Written straight into the quest table; Lighthouse_Tale sets the same entry to 3.
  Sys.Quest[67] = 2;
  return 1;
}

int Hive_Larvae() {
  int taken = 0;
  // Slot 0 is left alone and the scan stops at ten: with twelve in the slots after it, the two in
  // the highest slots stay.
  for (int s = 1; s < INVENTORY_SLOTS && taken < 10; ++s) {
    if (Player_Inventory[s] && Player_Inventory[s]->Description == "Hive Larvae") {
      Script_Empty_Slot(s);
      ++taken;
    }
  }
  Add_Message("10 Hive Larvae removed from inventory.", MSG_WHITE);
  return 1;
}

int Lighthouse_Tale() {
  Sys.Quest[67] = 3;
  SFX("sfx_narration");
  Add_Message("There he is- the intruder who has relit the lighthouse fire! Kill him!", MSG_WHITE);
  for (const int tile : {10248, 10349, 10350, 9747}) Spawn(9, tile);
  for (const int tile : {11051, 10752, 9646}) Spawn(10, tile);
  Spawn(19, 9344);
  return 0;
}

int Ash_Island_Boat() {
  if (plat::FileType("data/ash.map") == plat::FILETYPE_FILE)
    Add_Message("You take the boat to Ash Island.", MSG_WHITE);
  else
    Add_Message(
        "The current appears to be pulling the boat to sea, but now is not a good time to "
        "take this voyage.",
        MSG_WHITE);
  return 0;
}

int Kill_All() {
  // Guard: death scripts remove and add creatures while the list is walked, and a dying
  // Gramuk leaves a Dirachnid behind that must die too. After each death the walk starts
  // again from the head of the list with the first creature whose death has not run, so
  // one removed meanwhile is skipped and one born meanwhile is reached, in list order.
  // A death script that makes a creature on every death stops after one death per cell.
  for (int deaths = 0; deaths < MAP_CELLS; ++deaths) {
    // A shared copy, not a reference into the list: Death may take the creature out of
    // Entity_List, and this keeps the object alive until the call is over.
    EntityPtr next;
    for (const EntityPtr& e : Entity_List)
      if (!e->Death_Done) {
        next = e;
        break;
      }
    if (!next) break;
    // Progress depends on Death marking the creature as Death_Done; one left unmarked would be
    // picked again until the cap is reached.
    next->Death();
  }
  return 0;
}
}  // namespace

int Special_Condition(int n) {
  switch (n) {
    case SPECIAL_POTION_CHESTS:
      return Potion_Chests();
    case SPECIAL_THUGS_TOLL:
      return Thugs_Toll();
    case SPECIAL_ASH_APPLE_PUZZLE:
      return Ash_Apple_Puzzle();
    case SPECIAL_GOBLIN_KEYS:
      return Goblin_Keys();
    case SPECIAL_WALL_LIGHTS:
      return Wall_Lights();
    case SPECIAL_BAD_ENDING:
      // No return or break is needed: Dark_Ending is marked noreturn, so control cannot fall into
      // the next case. The same holds for Good_Ending and for event 11.
      Dark_Ending(false);
    case SPECIAL_CRUX_PEDESTAL:
      return Crux_Pedestal();
    case SPECIAL_GOOD_ENDING:
      Good_Ending();
    case SPECIAL_CHANCELLOR_SLAIN:
      return Chancellor_Slain();
    case SPECIAL_EGG_CRADLES:
      return Egg_Cradles();
    case SPECIAL_DESTROYER_ENDING:
      SFX("SFX_Positive");
      MSGBox(
          "You have gone on a terrible rampage and have killed the Chancellor and all his elite "
          "guards. We at &Harrowel &Games didn't think this was possible! You have earned the "
          "title ^Destroyer. Please send us an email and tell us that you got this message!",
          "Awesome", "XXX");
      Dark_Ending(true);
    case SPECIAL_PURE_WATER:
      return Pure_Water();
    case SPECIAL_GOBLIN_CURSE:
      return Goblin_Curse();
    case SPECIAL_LIGHTHOUSE_LEVER:
      return Lighthouse_Lever();
    case SPECIAL_HIVE_LARVAE:
      return Hive_Larvae();
    case SPECIAL_LIGHTHOUSE_TALE:
      return Lighthouse_Tale();
    case SPECIAL_ASH_ISLAND_BOAT:
      return Ash_Island_Boat();
    case SPECIAL_KILL_ALL:
      return Kill_All();
    default:
      return 0;
  }
}
