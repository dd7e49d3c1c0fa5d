// The character editor: rolling a new character and spending the points of a level.
#include "ui/char_editor.h"

#include <memory>

#include "core/sound.h"
#include "core/system.h"
#include "core/text_tables.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "items/item.h"
#include "platform/filesys.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "ui/messages.h"
#include "ui/msgbox.h"
#include "ui/pointer.h"
#include "view/assets.h"
#include "view/render.h"
#include "view/screen_fx.h"

// Runs the screen where a new character is rolled (mode 1) or gained levels are spent (mode 2),
// with Player as the character being edited. Set_Up loads assets and starting values, then
// Character_Creator calls Editor_Frame until ExitState leaves 0..2. Within a frame Draw_Frame
// draws and also works out what the mouse is over, the click methods act on that, and a changed
// origin or class takes effect through the two update methods on the next frame. Attribute points
// spent stay in AttShown and reach Player only when the editor is accepted, while skill purchases
// change Player at once.
TEditor Editor;

// Row 0 is blank so that rows count from 1, as in the hotspot arithmetic. The chosen text itself
// is stored in Player and compared by Origin_Bonus, so a spelling changed here must change there
// too.
const char* const Editor_Origins[6] = {"", "Nor'lander", "Barrean", "Rifter", "Therish", "Kessian"};
const char* const Editor_Axioms[6] = {"",         "Atheistic", "Druidic",
                                      "Virtuous", "Nefarious", "Agnostic"};
// Class_Skill and Level_Gains compare these exact texts; a class they do not recognise would get
// no granted skill and no mana gain.
const char* const Editor_Classes[6] = {"", "Fighter", "Rogue", "Magick User", "Healer", "Ranger"};

const char* const Panel_Help[34] = {
    "",
    "The Nor'landers come from the frozen north, a hardy folk raised to outlast the long ice. "
    "They receive &+2 &Endurance and &+1 &Concentration.",
    "Barreans are lean, swift wanderers of the western desert. They receive &+2 &Speed and &+1 "
    "&Strength.",
    "Rifters are a slight forest people of the southern rift, drawn to the study of magick. They "
    "receive &+2 &Perception and &+1 &Wisdom.",
    "The Therish of the woodlands and plains are craftsmen, merchants and horse soldiers. They "
    "receive &+2 &Concentration and &+1 &Dexterity.",
    "Kessians are the sailors, navigators and tacticians of the north-east coast. They receive "
    "&+2 &Wisdom and &+1 &Intelligence.",
    "An atheist trusts in no higher power. Curses cannot touch him, but neither can blessings, "
    "nor the healing of a cleric.",
    "A druid keeps faith with the living world. Outdoors he regenerates ^Hit ^Points and ^Mana "
    "^Points much faster; in dungeons and underground, much slower.",
    "The virtuous live for others. They are granted the spell 'Bless' and can cast it at level "
    "one without any *Divination skill, but great evil nearby curses them more easily.",
    "The nefarious serve only themselves. Any attack has a 5% chance of adding 'Malice Damage', "
    "but no altruistic cleric or priest will heal them.",
    "The agnostic holds a balanced belief and earns neither bonuses nor penalties.",
    "A Fighter is an expert of hand-to-hand combat and begins with the *Swords skill.",
    "A Rogue picks locks, disarms traps and moves unseen, and begins with the *Pick *Lock skill.",
    "A Magick User practises the magickal arts and begins with the *Elemental skill.",
    "A Healer restores life through faith, or ends it by the sword, and begins with the "
    "*Divination skill.",
    "A Ranger is a scout, hunter and survivalist who prefers ranged weapons, and begins with the "
    "*Bows skill.",
    "&Strength is raw physical power: how much you can carry and how hard you hit. &Strength "
    "also adds to your ^Toxin ^Resistance.",
    "&Dexterity is a steady hand and a sure aim. It is vital to your ^ToHit chance and base "
    "^Armor ^Rating, and to *Bows, *Thrown *Weapons and *Picking *Locks, which all lean on "
    "&Dexterity.",
    "&Endurance is the foundation of your ^Maximum ^Hit ^Points, of every ^Resistance score and "
    "of how quickly lost ^Hit ^Point regenerate.",
    "&Speed sets how quickly you act: faster melee swings land more damage, and &Speed also "
    "lowers your base ^Armor ^Rating.",
    "&Intelligence is the capacity to learn. It augments your ^Element ^Resistance and your "
    "identifying of items, and for Magick Users &Intelligence adds to the ^Mana ^Point gain of "
    "every level.",
    "&Wisdom is sound judgement. &Wisdom augments *Divination, ^Disease ^Resistance and your "
    "defences, and &Wisdom alone guards against cursing. For Healers &Wisdom adds to the ^Mana "
    "^Point gain of every level.",
    "&Perception is the sense for arcane energies. &Perception is the basis of your maximum "
    "^Mana ^Points, your ^Magick ^Resistance and your ^Mana ^Point regeneration, and "
    "&Perception spots what is hidden.",
    "&Concentration is mental focus under distress, the mind's counterpart of &Endurance. It "
    "augments many skills.",
    "The main character of this story is a man, so this trait cannot be changed.",
    "Your remaining ^Attribute ^Points. The arrow buttons add or remove points; no attribute "
    "drops below its rolled base.",
    "Your remaining ^Skill ^Points. A new skill costs #3 #points; each further level of a known "
    "skill costs #1 #point.",
    "Your ^Origin is the region you hail from; it grants bonuses to certain attributes.",
    "Your ^Axiom is your system of belief, with its own advantages and disadvantages.",
    "Your ^Class sets your starting proficiency and grants one skill. It limits nothing later "
    "on.",
    "Your ^Title follows from your ^Axiom and ^Class and has no effect on play.",
    "$Click the dice to roll your attributes again, each between 7 and 14. #Note: a new roll "
    "resets the whole character.",
    "$Press the NEXT button to cycle through the portraits. For a portrait of your own, put a $60 "
    "$x $60 $pixel PNG named $mypic.png in the installation folder.",
    "$Left-click a skill to apply points to it. $Right-click takes back points applied in this "
    "session.",
};

// Indexed by skill number with entry 0 blank. Draw_Help_Text reads it up to SKILL_TOTAL, so a new
// skill needs its text here at the matching position.
const char* const Skill_Help[25] = {
    "",
    "*Alchemy is the arcane skill of mixing potions and elixirs. The higher the skill, the "
    "stronger the mixtures; masters can even apply them to weapons and armour.",
    "*Divination is the arcane magick of the spiritual and organic realms. More skill gives "
    "stronger spells and fewer failures in combat. &Wisdom complements it.",
    "*Elemental magick commands fire, earth, air and water. More skill gives stronger spells and "
    "fewer failures in combat. &Intelligence complements it.",
    "*Light *Armor covers leather armours: more skill, less injury from physical blows. Light "
    "armour on torso, legs or feet #increases #the #noise #of #your #movement #by #15%.",
    "*Heavy *Armor covers metal armours: more skill, less injury. Heavy armour on torso, legs or "
    "feet #increases #the #noise #of #your #movement #by #30%.",
    "*Shield is the effective use of hand-held shields in combat.",
    "*Cartography is mapping as you explore. The automap #does #not #work without at least one "
    "point, and grows more accurate with the skill.",
    "*Dodge is passive evasion, tested every combat round at 1% per skill point. A successful "
    "dodge gives ^+10% ^ToHit on the follow-up attack.",
    "*Hide *in *Shadows is always active: in darkness it grants the effect 'Hidden in Shadow'. "
    "More skill needs less darkness, and a nearby wall or large object helps. &Dexterity "
    "complements it.",
    "*Lore is the art of identifying strange items. &Intelligence and &Wisdom complement it.",
    "*Meditation strengthens resistance to magickal attacks and to extreme heat and cold, and "
    "speeds the regeneration of ^Mana ^Points.",
    "*Mercantile earns better prices when buying from and selling to merchants.",
    "*Move *Silently lets you move without a sound. It offsets the #penalty #imposed #by "
    "#wearing #armor and lets you come closer unnoticed; the effect 'Silent' shows while no "
    "enemy hears you. &Dexterity complements it.",
    "*Pick *Locks opens the locks of doors and chests with lockpicks. &Intelligence and "
    "&Dexterity complement it.",
    "*Skullduggery is the understanding and disarming of traps. &Concentration and &Dexterity "
    "complement it.",
    "*Spot *Hidden passively finds hidden items, doors and traps. &Perception complements it.",
    "*Survival covers dressing wounds and using herbs: faster recovery of ^Hit ^Points and more "
    "resistance to ^Toxins and ^Disease.",
    "*Unarmed *Combat lets you fight with hands and feet as hard as with a blunt weapon. "
    "&Strength and &Speed complement it.",
    "*Bludgeoning *Weapons covers staves, maces, hammers and clubs, also good for bashing "
    "chests. They are melee weapons, so &Strength and &Speed complement them.",
    "*Bow *Weapons is archery with arrows. &Concentration and &Dexterity complement it.",
    "*Cleaving *Weapons covers axes and machetes: melee weapons that &Strength and &Speed "
    "complement.",
    "*Short *Bladed *Weapons covers knives and daggers (short swords count as swords): melee "
    "weapons that &Strength and &Speed complement.",
    "*Swords covers medium to long blades, one- or two-handed, short swords included: melee "
    "weapons that &Strength and &Speed complement.",
    "*Thrown *Weapons covers thrown knives, hatchets and spears. They deal more damage than "
    "arrows and work while holding a torch or shield, but weigh and cost more per unit. "
    "&Strength and &Dexterity complement them.",
};

// Returns 0 for a blank or unknown class, which Editor_Update_Class_Skill takes as no granted
// skill.
int Class_Skill(const std::string& cls) {
  if (cls == "Fighter") return SKILL_WEAPON_SWORD;
  if (cls == "Rogue") return SKILL_PICK_LOCKS;
  if (cls == "Magick User") return SKILL_ARCANE_ELEMENTAL;
  if (cls == "Healer") return SKILL_ARCANE_DIVINATION;
  if (cls == "Ranger") return SKILL_WEAPON_BOW;
  return 0;
}

namespace {

// Note the order: both X edges come before both Y edges. The edges are inclusive and relative to
// the panel, whose corner is drawn at screen position 80, 60.
struct TBox {
  int X1, X2, Y1, Y2;
};
// Top and bottom of the five choice rows, shared by the three columns; entry 0 is filler. Each row
// begins one pixel after the previous one ends, so no height between 77 and 160 falls between
// rows.
constexpr int kRowY[6][2] = {{0, 0}, {77, 93}, {94, 109}, {110, 126}, {127, 143}, {144, 160}};
// Box i belongs to attribute i and gives hotspot 15 + i. Entry 0 is skipped by the loops that
// start at 1.
constexpr TBox kAttrBox[9] = {{},
                              {502, 569, 79, 102},
                              {502, 569, 103, 126},
                              {502, 569, 127, 149},
                              {502, 569, 150, 173},
                              {502, 569, 175, 197},
                              {502, 569, 198, 222},
                              {502, 569, 223, 246},
                              {502, 569, 247, 270}};
// Hotspots 24..33 in that order.
constexpr TBox kOther[10] = {{527, 639, 2, 46},  {410, 607, 54, 73},  {399, 506, 293, 315},
                             {21, 103, 53, 74},  {121, 203, 53, 74},  {221, 303, 53, 74},
                             {357, 526, 2, 46},  {577, 625, 89, 123}, {320, 399, 53, 129},
                             {57, 372, 179, 204}};
// Left and right edges of the origin, axiom and class columns, relative to the panel. The gaps,
// such as 106 to 121, belong to no column.
constexpr int kColumnX[3][2] = {{23, 105}, {122, 205}, {223, 305}};
// Unlike the boxes above, these are screen positions: 101 is panel position 21, just left of the
// first column's edge at 23. kBurstX, which feeds SparkX, is in screen positions as well.
constexpr int kMarkerX[3] = {101, 201, 301};
constexpr int kBurstX[3] = {147, 246, 345};

bool In(const TBox& b, int x, int y) {
  return x >= b.X1 && x <= b.X2 && y >= b.Y1 && y <= b.Y2;
}

// The origin bonus as (attribute, points) pairs.
void Origin_Bonus(const std::string& origin, int sign) {
  // Attributes are numbered from 1, so a1 still being 0 after the comparisons means a blank or
  // unknown origin, and nothing is changed.
  int a1 = 0, p1 = 0, a2 = 0, p2 = 0;
  if (origin == "Nor'lander") a1 = 3, p1 = 2, a2 = 8, p2 = 1;
  if (origin == "Barrean") a1 = 4, p1 = 2, a2 = 1, p2 = 1;
  if (origin == "Rifter") a1 = 7, p1 = 2, a2 = 6, p2 = 1;
  if (origin == "Therish") a1 = 8, p1 = 2, a2 = 2, p2 = 1;
  if (origin == "Kessian") a1 = 6, p1 = 2, a2 = 5, p2 = 1;
  if (a1 == 0) return;
  // Base and shown value move together so that the difference between them, the points the player
  // has spent, survives a change of origin. With base 10 and shown 13, choosing Nor'lander gives
  // 12 and 15: still 3 spent, and still 3 that can be taken back.
  Player->ATTRIBUTE[a1] += sign * p1;
  Editor.AttShown[a1] += sign * p1;
  Player->ATTRIBUTE[a2] += sign * p2;
  Editor.AttShown[a2] += sign * p2;
}

// Returns a reference into Player, so the result follows a later change of the choice and must not
// outlive that Player.
const std::string& Current_Choice(int column) {
  return column == 0 ? Player->Origin : column == 1 ? Player->Axiom : Player->Class;
}
const char* Choice_Text(int column, int row) {
  return column == 0 ? Editor_Origins[row] : column == 1 ? Editor_Axioms[row] : Editor_Classes[row];
}

// The sound of a refused action; Accepted is its counterpart for a step that went through.
void Notice() {
  plat::PlaySound(SFX_Notice);
}
void Accepted() {
  plat::PlaySound(SFX_Mouse_Hover);
}

// Set_Up replaces the whole set on each opening. Thunder, DieRoll and the two scribbles are loaded
// only in mode 1, so code that plays them has to stay on the new-character path.
struct TEditorAssets {
  plat::ImagePtr Panel, Top, Cursor, Gembar, DiceGlow, Plaque, Help;
  plat::FontPtr Font, SmallFont, TitleFont;
  plat::SoundPtr Music, Stat, Skill, Thunder, DieRoll, Scribble1, Scribble2;
};
TEditorAssets A;

plat::SoundPtr Editor_Sound(const std::string& file, int flags = 0) {
  return plat::LoadSound(Sound_File(file), flags);
}

// Portrait 7 stands for the player's own mypic.png, and lower numbers name the files in GFXpath. A
// number above 7 falls back to picture 0.
void Load_Portrait() {
  if (Player->Portrait == 7)
    Editor.PortraitImage = plat::LoadImage("mypic.png");
  else
    Editor.PortraitImage = plat::LoadImage(
        GFXpath + std::to_string(Player->Portrait < 7 ? Player->Portrait : 0) + ".png");
}

// Measures with the font currently set, so the caller must select the font before calling.
void Centred_Text(const std::string& text, int x, int y) {
  plat::DrawText(text, float(x - plat::TextWidth(text) / 2), float(y));
}

}  // namespace

// Takes panel-relative coordinates and returns the first match, or 0 for none. At 130, 100 the
// column is 1 (122..205) and the row is 2 (94..109), giving 1 * 5 + 2 = 7, the druid's entry in
// Panel_Help. Draw_Frame makes the same tests while drawing, so a change to the numbering has to
// be made in both.
int Editor_Hotspot(int mx, int my) {
  for (int column = 0; column < 3; ++column)
    if (mx >= kColumnX[column][0] && mx <= kColumnX[column][1])
      for (int row = 1; row <= 5; ++row)
        if (my >= kRowY[row][0] && my <= kRowY[row][1]) return column * 5 + row;
  for (int i = 1; i <= 8; ++i)
    if (In(kAttrBox[i], mx, my)) return 15 + i;
  for (int i = 0; i < 10; ++i)
    if (In(kOther[i], mx, my)) return 24 + i;
  return 0;
}

// Makes at most one throw per call. DiceStart stays fixed during a roll, so DiceInterval is the
// time since the roll began at which the next throw is due, not the gap between throws.
void Editor_Dice_Step() {
  TEditor& e = Editor;
  if (plat::MilliSecs() - e.DiceInterval <= float(e.DiceStart)) return;
  // Every throw gives 6 plus 1..8, so 7..14. Base and shown value are both overwritten, which
  // discards spent attribute points; that is why the two pools and the per-run skill counts are
  // reset alongside.
  for (int i = 1; i <= 8; ++i) {
    Player->ATTRIBUTE[i] = plat::Rand(1, 8) + 6;
    e.AttShown[i] = Player->ATTRIBUTE[i];
  }
  Player->Available_Attribute_Points = 15;
  Player->Available_Skill_Points = 20;
  e.SkillAdded.fill(0);
  // The due time grows by a third per throw: 1, 1.33, 1.78 and so on. It is still just under 1000
  // after 24 throws and passes it on the 25th, so the dice visibly slow down and settle after
  // about a second.
  e.DiceInterval += e.DiceInterval / 3.0f;
  ++e.DiceSteps;
  if (e.DiceInterval > 1000.0f) e.Rolling = 0;
}

// Moves the free class level from the skill that last received it to the one now due.
// AppliedGrantedSkill records what was really given, so calling this each frame changes nothing
// until the class changes.
void Editor_Update_Class_Skill() {
  TEditor& e = Editor;
  if (e.GrantedSkill == e.AppliedGrantedSkill) return;
  if (e.AppliedGrantedSkill != 0) {
    // Levels left behind must now be paid for as an ordinary skill, whose first level costs 3
    // instead of 1. A Fighter who raised a granted skill from 1 to 3 paid 2; after a class change
    // level 2 remains, worth 3 + 1 = 4, so 2 more are charged. This can push the pool below zero,
    // which Editor_Exit_Checks stops at the exit.
    if (Player->SKILL[e.AppliedGrantedSkill] > 1) Player->Available_Skill_Points -= 2;
    Player->SKILL[e.AppliedGrantedSkill] -= 1;
  }
  if (e.GrantedSkill != 0) {
    // The mirror case: the skill had already been bought, its first level for 3. The free level
    // now takes that place and the bought one counts as a further level costing 1, so 2 points
    // come back.
    if (Player->SKILL[e.GrantedSkill] > 0) Player->Available_Skill_Points += 2;
    Player->SKILL[e.GrantedSkill] += 1;
  }
  e.AppliedGrantedSkill = e.GrantedSkill;
}

// Takes off the bonus of the origin last applied before adding the new one, so trying several
// origins never stacks bonuses. Set_Up copies the player's origin into AppliedOrigin, so an
// established character does not receive the bonus again.
void Editor_Update_Origin() {
  TEditor& e = Editor;
  if (Player->Origin == e.AppliedOrigin) return;
  Origin_Bonus(e.AppliedOrigin, -1);
  Origin_Bonus(Player->Origin, +1);
  e.AppliedOrigin = Player->Origin;
}

// Only records the choice, plus the due skill for a class. The bonus and the free level are
// applied by the update methods on the next frame, because clicks are handled after them.
void Editor_Choose(int hotspot) {
  if (hotspot < 1 || hotspot > 15) return;
  // Reverses the hotspot numbering: 12 gives column 11 / 5 = 2 and row 11 % 5 + 1 = 2, the Rogue.
  const int column = (hotspot - 1) / 5, row = (hotspot - 1) % 5 + 1;
  // SparkX and SparkY were left by Draw_Frame when it drew the hover marker, so the burst appears
  // on the row under the mouse.
  TScreenFX::Create(5, float(Editor.SparkX), float(Editor.SparkY), 0);
  const std::string choice = Choice_Text(column, row);
  if (column == 0) Player->Origin = choice;
  if (column == 1) Player->Axiom = choice;
  if (column == 2) {
    Player->Class = choice;
    Editor.GrantedSkill = Class_Skill(choice);
  }
  plat::PlaySound(A.Stat);
}

// Starts over completely apart from name and portrait. The point pools are not touched here; the
// first throw in Editor_Dice_Step refills them.
void Editor_New_Roll() {
  TEditor& e = Editor;
  // AppliedOrigin is deliberately not cleared with these: the next Editor_Update_Origin sees the
  // difference and takes the old bonus off.
  Player->Origin.clear();
  Player->Axiom.clear();
  Player->Class.clear();
  // Both must be zeroed together because the skill levels are wiped below. Otherwise
  // Editor_Update_Class_Skill would take the free level from a skill already at 0 and leave it at
  // -1.
  e.GrantedSkill = e.AppliedGrantedSkill = 0;
  for (int s = 1; s <= SKILL_TOTAL; ++s) {
    Player->SKILL[s] = 0;
    e.KnownList[s] = 0;
  }
  e.Rolling = 1;
  // Exactly 1.0 also marks a roll that has not thrown yet; Editor_Frame tests for it to play the
  // die sound once.
  e.DiceInterval = 1.0f;
  e.DiceStart = plat::MilliSecs();
}

// Works on the shown value alone. ATTRIBUTE holds the rolled or earlier value and serves as the
// floor, so only points placed in this session can be taken back. Character_Creator copies the
// shown values over when the player accepts.
void Editor_Attribute(int i, int plus) {
  if (i < 1 || i > 8) return;
  int& shown = Editor.AttShown[i];
  int& points = Player->Available_Attribute_Points;
  if (plus) {
    if (points > 0) {
      ++shown;
      --points;
      Accepted();
    } else {
      Notice();
    }
  } else if (shown > Player->ATTRIBUTE[i]) {
    --shown;
    ++points;
    Accepted();
  } else {
    Notice();
  }
}

namespace {

// One more level of a known skill, at most five in one run.
void Raise(int s) {
  TEditor& e = Editor;
  // The count goes up before the test and is put back to 5 on refusal. A newly bought skill
  // already counts as 1, so it can rise by four more levels in the same run. The callers have
  // checked that a point is available.
  if (++e.SkillAdded[s] <= 5) {
    --Player->Available_Skill_Points;
    ++Player->SKILL[s];
    Accepted();
  } else {
    e.SkillAdded[s] = 5;
    Notice();
  }
}

}  // namespace

// A click in the list of all skills: 1 point raises a known skill, 3 points buy a new one. Raise
// never leaves a skill at 0, so the second branch cannot follow the first in the same call.
void Editor_Buy_Skill(int s) {
  if (s < 1 || s > SKILL_TOTAL) return;
  TEditor& e = Editor;
  int& points = Player->Available_Skill_Points;
  if (points == 0) Notice();
  if (Player->SKILL[s] > 0 && points >= 1) Raise(s);
  if (Player->SKILL[s] == 0) {
    if (points >= 3) {
      points -= 3;
      Player->SKILL[s] = 1;
      e.SkillAdded[s] = 1;
      // Finds the row the new skill will take once Editor_Frame rebuilds the ascending list, so
      // the burst lands there. With 3 and 8 known, buying 5 stops at entry 2 because 8 > 5; with
      // KnownTop at 1 the height is 272 + 14 = 286. If none of the first ten entries fits, row 10
      // is used.
      int k = 10;
      for (int i = 1; i <= 10; ++i)
        if (e.KnownList[i] > s || e.KnownList[i] == 0) {
          k = i;
          break;
        }
      TScreenFX::Create(6, 116, float(272 + 14 * (k - e.KnownTop)), 0);
      plat::PlaySound(A.Skill);
    } else {
      Notice();
    }
  }
}

void Editor_Raise_Known(int s) {
  if (s < 1 || s > SKILL_TOTAL) return;
  if (Player->Available_Skill_Points >= 1)
    Raise(s);
  else
    Notice();
}

// Undoes one level at the price paid for it: 1 point above level 1, 3 points for the first level.
// SkillStart holds the levels from when the editor opened, and a skill at or below that is left
// alone without a sound.
void Editor_Take_Back(int s) {
  if (s < 1 || s > SKILL_TOTAL) return;
  TEditor& e = Editor;
  if (Player->SKILL[s] <= e.SkillStart[s]) return;
  if (Player->SKILL[s] > 1) {
    --Player->SKILL[s];
    ++Player->Available_Skill_Points;
    Accepted();
    --e.SkillAdded[s];
  } else if (s == e.GrantedSkill) {
    e.MessageText =
        "You cannot remove this Class Granted Skill unless you change your Character's "
        "Classification.";
    Notice();
  } else {
    --e.SkillAdded[s];
    Player->SKILL[s] = 0;
    Player->Available_Skill_Points += 3;
    Accepted();
  }
}

// Accepts codes 32 to 122, space to z, up to 13 characters. Code 8 is backspace, and on an empty
// name it does nothing.
void Editor_Name_Char(int c) {
  std::string& name = Player->Name;
  if (c >= 32 && c <= 122) {
    if (name.size() < 13) {
      name += char(c);
      plat::PlaySound(plat::Rand(1, 2) == 1 ? A.Scribble1 : A.Scribble2);
    } else {
      Notice();
    }
  } else if (c == 8 && !name.empty()) {
    name.pop_back();
    SFX("SFX_Pickup");
  }
}

// Acts only on a requested exit (ExitState 1). Any failed test puts the state back to 0, and
// passing them all gives 2, which makes Editor_Frame ask the final question. An overdrawn pool is
// tested first, then the missing choices and the name, and leftover points last because those may
// be kept.
void Editor_Exit_Checks() {
  TEditor& e = Editor;
  if (e.ExitState != 1) return;
  auto fail = [&](const std::string& text) {
    MSGBox(text, "Ok", "XXX");
    e.ExitState = 0;
  };
  const TEntity& p = *Player;
  if (p.Available_Skill_Points < 0)
    return fail(
        "Because you changed your Character's Class ^after placing additional Skill Points in "
        "his Class Granted Skill, you have overdrawn your Available Skill Points. Before you can "
        "continue, you must ^sell ^back Skills so that your Available Skill Points equals 0");
  if (p.Origin.empty()) return fail("You must choose your Character's ^Origin before Continuing.");
  if (p.Axiom.empty()) return fail("You must choose your Character's ^Axiom before Continuing.");
  if (p.Class.empty())
    return fail("You must choose your Character's ^Classification before Continuing.");
  if (p.Name.empty()) return fail("You must enter your Character's ^Name before Continuing.");
  // Button 1 goes back to editing, button 2 keeps the points. Returning false lets the caller stop
  // at once, so after going back over skill points the player is not also asked about attribute
  // points.
  auto keep = [&](const char* what) {
    const int answer = MSGBox(std::string("You still have ^") + what +
                                  " ^Points to distibute. Press &Back to return to the Character "
                                  "Editor or &Save &'em to save the points for your Character's "
                                  "next level-up.",
                              "Back", "Save 'em");
    if (answer < 2) e.ExitState = 0;
    return answer >= 2;
  };
  if (p.Available_Skill_Points > 0 && !keep("Skill")) return;
  if (Player->Available_Attribute_Points > 0 && !keep("Attribute")) return;
  e.ExitState = 2;
}

// Each call of set replaces the hint before it, so the order of the tests is the priority: the
// last one that applies wins. The default therefore comes first.
void Editor_Choose_Hint() {
  TEditor& e = Editor;
  const TEntity& p = *Player;
  auto set = [&](const std::string& text, int r, int g, int b) {
    e.Hint = text;
    e.HintR = r, e.HintG = g, e.HintB = b;
  };
  // Guard: the level-up editor drew this hint in the black left by its shading, black on
  // a black shade, where no player could read it; it is white in both modes.
  set("Press F12 to toggle the Help screen", 255, 255, 255);
  if (e.Hotspot == 31 && e.Mode == 2)
    set("You cannot reroll an established character.", 255, 80, 80);
  // Hotspots 11..15 are the class rows, so subtracting 10 gives the function key: 12 yields F2 and
  // quick[1], the Rogue. In mode 2 the next test replaces this hint.
  static const char* const quick[5] = {"Fighter", "Rogue", "Magick-User", "Healer", "Ranger"};
  if (e.Hotspot >= 11 && e.Hotspot <= 15)
    set("Press F" + std::to_string(e.Hotspot - 10) + " to quick start with a pre-made " +
            quick[e.Hotspot - 11] + " character",
        85, 230, 85);
  if (e.Hotspot >= 1 && e.Hotspot <= 15 && e.Mode == 2)
    set("You cannot alter these character traits after the character has been created", 255, 80,
        80);
  auto known_hint = [&](int s) {
    if (e.SkillAdded[s] == 5)
      set("You cannot raise any skill more than 5 points per character level.", 220, 160, 0);
    else
      set("Upgrade this Skill to level " + std::to_string(p.SKILL[s] + 1) + " for 1 point", 85, 110,
          240);
  };
  // Skill numbers start at 1, so 0 means the mouse is over no row and the block is skipped. The
  // test for an empty pool stands last and overrides both the upgrade and the purchase hint.
  if (const int s = e.HoverSkillRight) {
    if (p.SKILL[s] > 0)
      known_hint(s);
    else if (p.Available_Skill_Points < 3)
      set("You do not have enough available Skill Points to purchase this Skill", 220, 160, 0);
    else
      set("Purchase this Skill for 3 points", 85, 230, 85);
    if (p.Available_Skill_Points == 0)
      set("You have no remaining Skill Points to use", 220, 160, 0);
  }
  if (const int s = e.HoverSkillLeft) {
    if (p.SKILL[s] > 0) known_hint(s);
    if (p.Available_Skill_Points == 0)
      set("You have no remaining Skill Points to use", 220, 160, 0);
  }
}

// Returns the hit point and mana gains. The divisions drop fractions before multiplying by the
// levels, and the class adjustment of 1 is applied once per call, not per level. A Fighter with
// Endurance 13 and Strength 14 gaining 2 levels gets (2 + 1) * 2 + 1 = 7 hit points. It reads
// ATTRIBUTE, so the shown values must have been copied there first.
std::pair<int, int> Level_Gains(const std::string& cls, int levels) {
  const auto& a = Player->ATTRIBUTE;
  const int hp = (a[3] / 5 + a[1] / 10) * levels;
  const int mpInt = (a[7] / 5 + a[5] / 10) * levels;
  // Rangers and Healers draw mana from attribute 6 where the other classes use attribute 5.
  const int mpWis = (a[7] / 5 + a[6] / 10) * levels;
  if (cls == "Fighter" || cls == "Rogue") return {hp + 1, mpInt - 1};
  if (cls == "Ranger") return {hp + 1, mpWis - 1};
  if (cls == "Magick User") return {hp - 1, mpInt + 1};
  if (cls == "Healer") return {hp - 1, mpWis + 1};
  return {hp, 0};
}

std::vector<THelpWord> Help_Layout(const std::string& text) {
  std::vector<THelpWord> out;
  std::string line, word;
  int n = 0, r = 255, g = 255, b = 255;
  // Places the collected word and returns the colour to white, so a mark never reaches the next
  // word. The word keeps its trailing space, which counts in the width and spaces the next word.
  // When it does not fit, it opens the new line by itself.
  auto place = [&]() {
    if (word.empty()) return;
    int x;
    if (plat::TextWidth(line + word) > 580) {
      ++n;
      x = 110;
      line = word;
    } else {
      x = 110 + plat::TextWidth(line);
      line += word;
    }
    out.push_back({word, x, 421 + 16 * n, r, g, b});
    word.clear();
    r = g = b = 255;
  };
  // A mark sets the colour and is dropped by continue, so it never adds to the width. "#Note: a"
  // thus gives "Note: " in 255, 100, 100 at x 110, then "a" in white directly after it.
  for (char c : text) {
    switch (c) {
      case '#':
        r = 255, g = 100, b = 100;
        continue;
      case '^':
        r = 255, g = 200, b = 10;
        continue;
      case '&':
        r = 10, g = 255, b = 80;
        continue;
      case '*':
        r = 140, g = 180, b = 255;
        continue;
      case '$':
        r = 255, g = 180, b = 255;
        continue;
      default:
        break;
    }
    word += c;
    if (c == ' ') place();
  }
  // The last word has no space behind it to trigger placing, so it is placed here.
  place();
  return out;
}

namespace {

// Prepares one run: silences the game's sounds, loads the assets, resets Editor, then fills it for
// a new or an established character. The sounds paused here are taken up again at the end of
// Character_Creator.
void Set_Up(int mode) {
  TEditor& e = Editor;
  if (plat::ChannelPlaying(HeartBeat)) plat::PauseChannel(HeartBeat);
  if (Sys.Combat_Channel) plat::PauseChannel(Sys.Combat_Channel);
  Sys.Pause_Sound();
  Sys.WINDOW_CHARED = 1;

  A = TEditorAssets{};
  A.Panel = plat::LoadImage(GFXpath + "ChEd.png");
  A.Top = plat::LoadImage(GFXpath + "ChEd_Top.png");
  A.Cursor = plat::LoadImage(GFXpath + "cursor.png");
  A.Gembar = plat::LoadAnimImage(GFXpath + "gembar.png", 90, 21, 0, 2);
  A.DiceGlow = plat::LoadImage(GFXpath + "GLW_Dice.png");
  A.Plaque = plat::LoadImage(GFXpath + "ChEd_Skill_Plq.png");
  A.Help = plat::LoadImage(GFXpath + "ChEd_Help.png");
  A.Font = plat::LoadImageFont("incbin::incbin/f1.ttf", 16);
  A.SmallFont = plat::LoadImageFont("incbin::incbin/f1.ttf", 13);
  A.TitleFont = plat::LoadImageFont("incbin::incbin/celtic.ttf", 22);
  A.Stat = Editor_Sound("sound/ched_stat.wav");
  A.Skill = Editor_Sound("sound/ched_skill.wav");
  A.Music = plat::LoadStreamedSound(Sound_File("music/forge_thy_destiny.ogg"), plat::SOUND_LOOP);

  // The reset has to come before anything below writes to Editor, and it clears choices, skill
  // counts and exit state left from an earlier run.
  e = TEditor{};
  e.Mode = mode;
  e.MusicChannel = plat::PlaySound(A.Music);
  if (mode == 1) {
    Player = TEntity::New();
    e.PortraitImage = plat::LoadImage(GFXpath + "0.png");
    // A custom picture is used only at exactly 60 x 60 pixels. CustomPortrait then lets the
    // portrait button cycle on to number 7.
    if (plat::FileType("mypic.png") == plat::FILETYPE_FILE) {
      const plat::ImagePtr mine = plat::LoadImage("mypic.png");
      if (mine && plat::ImageWidth(mine) == 60 && plat::ImageHeight(mine) == 60) {
        e.PortraitImage = mine;
        Player->Portrait = 7;
        e.CustomPortrait = 1;
      } else {
        MSGBox(
            "A custom character portrait ^mypic.png was found but cannot be used because the "
            "size of the image is wrong. Custom portraits must be 60 x 60 pixels in size.",
            "OK", "XXX");
      }
    }
    Player->Alignment = 1;
    Player->Mobility = 1;
    // Each slot gets a blank item first, so if forging the shirt or the pants yields nothing, that
    // slot still holds an item.
    for (ItemPtr& slot : Player_Inventory) slot = TItem::New();
    if (ItemPtr shirt = TItem::Forge_Item("Traveler's Shirt", 0))
      Player_Inventory[SLOT_TORSO] = shirt;
    if (ItemPtr pants = TItem::Forge_Item("Commoner's Pants", 0))
      Player_Inventory[SLOT_LEGS] = pants;
    A.Thunder = Editor_Sound("sound/thunder2.wav");
    e.ThunderChannel = plat::PlaySound(A.Thunder);
    A.DieRoll = Editor_Sound("sound/sfx_die_roll.wav");
    A.Scribble1 = Editor_Sound("sound/sfx_scribble1.wav");
    A.Scribble2 = Editor_Sound("sound/sfx_scribble2.wav");
  } else {
    Load_Portrait();
    e.HeaderText = "Level " + std::to_string(Player->Level()) + " - " + Player->Level_Title;
    // Current_Level is the level at the end of the last run of the editor, so several levels can
    // be spent at once.
    e.LevelsGained = Player->Level() - Player->Current_Level;
  }
  // The snapshot that Editor_Take_Back uses as its floor: levels known before this run cannot be
  // sold back.
  for (int s = 0; s <= SKILL_TOTAL; ++s) e.SkillStart[s] = Player->SKILL[s];
  for (int i = 1; i <= 8; ++i) e.AttShown[i] = Player->ATTRIBUTE[i];
  e.AppliedOrigin = Player->Origin;
  e.DiceStart = plat::MilliSecs();
  // Added to what was saved from earlier levels, not set. A character at level 5 with
  // Current_Level 3 gains 2 levels and so 6 points in each pool.
  Player->Available_Attribute_Points += 3 * e.LevelsGained;
  Player->Available_Skill_Points += 3 * e.LevelsGained;
}

// Draws the panel and also sets Hotspot, the two hovered skills and the spark position, which
// clicks, help and hints use later in the frame. The mouse arguments are panel-relative while the
// drawing uses screen positions, hence the differences of 80 and 60 between tests and draws.
void Draw_Frame(int mx, int my) {
  TEditor& e = Editor;
  TEntity& p = *Player;
  // The game stays visible under a shade that deepens by 0.025 a frame to about 0.9, while the
  // header slides down as HeaderDrop shrinks by 5 percent a frame until it is no more than 1.
  if (e.Mode == 2) {
    Draw_Game_Screen();
    plat::SetColor(0, 0, 0);
    plat::SetAlpha(e.ShadeAlpha);
    plat::DrawRect(0, 0, 800, 600);
    plat::SetAlpha(1);
    plat::SetImageFont(A.TitleFont);
    plat::SetColor(0, 0, 255);
    Centred_Text(e.HeaderText, 400, int(30 - e.HeaderDrop));
    plat::SetColor(245, 245, 245);
    Centred_Text(e.HeaderText, 399, int(29 - e.HeaderDrop));
    plat::SetColor(255, 255, 255);
    if (e.HeaderDrop > 1) e.HeaderDrop *= 0.95f;
    if (e.ShadeAlpha < 0.9f) e.ShadeAlpha += 0.025f;
  }
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1);
  if (A.Panel) plat::DrawImage(A.Panel, 80, 60);
  if (e.PortraitImage) plat::DrawImage(e.PortraitImage, 414, 128);
  if (e.HelpOn == 1) {
    if (e.Mode == 1 && e.HelpAlpha < 1) e.HelpAlpha += 0.05;
    if (e.Mode == 2) {
      plat::SetImageFont(A.SmallFont);
      plat::DrawText(
          "1) You cannot make any changes to your Character's Name, Origin, Axiom or "
          "Classification while Leveling Up.",
          65, 5);
      plat::DrawText(
          "2) Distibute your available Attribute and Skill points, or save some for your next "
          "level  3) Press the green arrow to continue.",
          40, 25);
    }
  } else if (e.HelpAlpha > 0) {
    e.HelpAlpha -= 0.05;
  }
  // The last fade step can leave HelpAlpha slightly below zero, so it is clamped for drawing.
  plat::SetAlpha(float(e.HelpAlpha < 0 ? 0 : e.HelpAlpha));
  if (A.Help) plat::DrawImage(A.Help, 0, 0);

  // Hover bars of the two lists; the wheel scrolls the list of all skills.
  plat::SetColor(0, 60, 220);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);
  // Heights 206 to 344 give rows 0 to 9, since 139 / 14 is 9. SkillTop stops at 15, which puts
  // skill 24 on the last row. The hovered skill is taken before the wheel moves the list, so it
  // matches the row as it was under the mouse.
  if (mx >= 233 && mx <= 382 && my >= 206 && my <= 344) {
    const int r = (my - 205) / 14;
    plat::DrawRect(314, float(266 + 14 * r), 148, 14);
    e.HoverSkillRight = r + e.SkillTop;
    if (Pointer->Wheel == 1 && e.SkillTop > 1) --e.SkillTop;
    if (Pointer->Wheel == -1 && e.SkillTop < 15) ++e.SkillTop;
  }
  if (mx >= 26 && mx <= 191 && my >= 206 && my <= 344) {
    const int r = (my - 205) / 14;
    // The first test ignores rows beyond the number of known skills, and the second keeps the
    // index inside KnownList.
    if (r < e.KnownCount && r + e.KnownTop <= SKILL_TOTAL) {
      plat::DrawRect(129, float(266 + 14 * r), 144, 14);
      e.HoverSkillLeft = e.KnownList[r + e.KnownTop];
    }
  }

  // Choice rows: the hover marker, seen only while making a new character.
  plat::SetColor(255, 255, 255);
  // In mode 2 the marker is drawn fully transparent rather than skipped, so the hotspot is still
  // set and the help text and the hint about fixed traits still appear.
  plat::SetAlpha(e.Mode == 1 ? 1.0f : 0.0f);
  for (int column = 0; column < 3; ++column) {
    if (mx < kColumnX[column][0] || mx > kColumnX[column][1]) continue;
    e.SparkX = kBurstX[column];
    for (int row = 1; row <= 5; ++row) {
      if (my < kRowY[row][0] || my > kRowY[row][1]) continue;
      e.Hotspot = column * 5 + row;
      // A row already chosen gets no hover marker, as it carries the chosen one, which is frame 0
      // of the same image. SparkY is then left as it was.
      if (Current_Choice(column) != Choice_Text(column, row)) {
        if (A.Gembar)
          plat::DrawImage(A.Gembar, float(kMarkerX[column]), float(137 + 17 * (row - 1)), 1);
        e.SparkY = 145 + 17 * (row - 1);
      }
    }
  }

  plat::SetAlpha(1);
  plat::SetImageFont(GameFont);
  for (int r = 0; r <= 9; ++r) {
    const int s = r + e.SkillTop;
    if (s > SKILL_TOTAL) break;
    const float y = float(266 + 14 * r);
    plat::SetColor(0, 0, 0);
    plat::DrawText(Skill_TechName[s], 320, y);
    plat::SetColor(255, 255, 255);
    plat::DrawText(Skill_TechName[s], 319, y);
  }
  for (int r = 0; r <= 9; ++r) {
    const int index = r + e.KnownTop;
    if (index > SKILL_TOTAL) break;
    const int k = e.KnownList[index];
    if (k <= 0) continue;
    const int y = 266 + 14 * r;
    plat::SetColor(255, 255, 255);
    if (A.Plaque) plat::DrawImage(A.Plaque, 107, float(y));
    const std::string level = std::to_string(p.SKILL[k]);
    plat::SetColor(0, 0, 0);
    Centred_Text(level, 117, y);
    plat::SetColor(255, 255, 255);
    Centred_Text(level, 116, y);
    plat::SetColor(0, 0, 0);
    plat::DrawText(Skill_TechName[k], 131, float(y));
    plat::SetColor(255, 255, 255);
    plat::DrawText(Skill_TechName[k], 130, float(y));
  }

  plat::SetColor(255, 255, 255);
  for (int column = 0; column < 3; ++column)
    for (int row = 1; row <= 5; ++row)
      if (!Current_Choice(column).empty() && Current_Choice(column) == Choice_Text(column, row) &&
          A.Gembar)
        plat::DrawImage(A.Gembar, float(kMarkerX[column]), float(137 + 17 * (row - 1)), 0);

  for (int i = 1; i <= 8; ++i)
    if (In(kAttrBox[i], mx, my)) e.Hotspot = 15 + i;
  // The dice are tested apart from the loop below because they also glow, though only when a roll
  // is possible; the order table therefore omits 31.
  if (In(kOther[7], mx, my)) {
    e.Hotspot = 31;
    if (e.Mode == 1 && A.DiceGlow) plat::DrawImage(A.DiceGlow, 654, 146);
  }
  const int order[] = {24, 25, 26, 27, 28, 29, 30, 32, 33};
  for (int id : order)
    if (In(kOther[id - 24], mx, my)) e.Hotspot = id;
}

// Runs after the class skill and origin updates, so the title, the pools and the attributes show a
// changed choice without a frame of delay.
void Draw_Values() {
  TEditor& e = Editor;
  TEntity& p = *Player;
  plat::SetImageFont(A.Font);
  plat::SetAlpha(1);
  const std::string title = p.Class_Title();
  plat::SetColor(5, 5, 5);
  Centred_Text(title, 526, 84);
  plat::SetColor(255, 255, 255);
  Centred_Text(title, 525, 83);
  plat::DrawText(p.Name, 170, 78);
  if (e.Mode == 1) {
    // The caret flips about every 300 ms and sits at the measured end of the name, which can be
    // typed only in mode 1.
    if (plat::MilliSecs() - e.CaretTime > 300) {
      e.CaretTime = plat::MilliSecs();
      e.CaretOn = e.CaretOn ? 0 : 1;
    }
    if (e.CaretOn == 1 && A.Cursor)
      plat::DrawImage(A.Cursor, float(170 + plat::TextWidth(p.Name)), 42);
  }
  plat::SetColor(100, 255, 100);
  Centred_Text(std::to_string(p.Available_Skill_Points), 537, 380);
  Centred_Text(std::to_string(p.Available_Attribute_Points), 670, 114);
  for (int i = 1; i <= 8; ++i) Centred_Text(std::to_string(e.AttShown[i]), 566, 140 + 24 * (i - 1));
}

// Relies on Hotspot and the hovered skills that Draw_Frame set earlier in the same frame. The
// choices, the dice and the portrait respond only in mode 1; skills, attributes and the exit
// button work in both.
void Left_Clicks(int mx, int my) {
  TEditor& e = Editor;
  if (e.Mode == 1) {
    if (e.Hotspot >= 1 && e.Hotspot <= 15) Editor_Choose(e.Hotspot);
    if (e.Hotspot == 31) Editor_New_Roll();
    const int px = Pointer->X, py = Pointer->Y;
    if (px >= 411 && px <= 474 && py >= 196 && py <= 217) {
      // Without a custom picture the cycle runs 0 to 6 and back to 0; with one it includes 7.
      const int last = e.CustomPortrait == 1 ? 7 : 6;
      Player->Portrait = Player->Portrait >= last ? 0 : Player->Portrait + 1;
      Load_Portrait();
      plat::PlaySound(MouseClick);
    }
  }
  if (mx >= 550 && mx <= 609 && my >= 301 && my <= 338) e.ExitState = 1;
  if (e.HoverSkillRight != 0) Editor_Buy_Skill(e.HoverSkillRight);
  if (e.HoverSkillLeft > 0) Editor_Raise_Known(e.HoverSkillLeft);
  // Rows are 24 high and the two arrows 17 wide: 78 gives attribute 1 and 268 gives 190 / 24 + 1 =
  // 8. Positions 430 to 446 give 0, take a point back, and 447 to 463 give 1, spend one.
  if (mx >= 430 && mx <= 463 && my >= 78 && my <= 268)
    Editor_Attribute((my - 78) / 24 + 1, (mx - 430) / 17);
}

void Scroll_Buttons(int mx, int my) {
  TEditor& e = Editor;
  // Guard: the arrows step only while the button is held, from the second frame of the
  // press; a press let go before then (a tap, a quick click) is never held, so such a
  // click on an arrow did nothing. It steps as one held frame, within the same 80 ms rule.
  if (!Pointer->Held_Or_Tapped() || plat::MilliSecs() <= e.LastScroll + 80) return;
  const int now = plat::MilliSecs();
  if (mx >= 217 && mx <= 231 && my >= 206 && my <= 220 && e.SkillTop > 1) {
    --e.SkillTop;
    e.LastScroll = now;
  }
  if (mx >= 217 && mx <= 231 && my >= 330 && my <= 343 && e.SkillTop < 15) {
    ++e.SkillTop;
    e.LastScroll = now;
  }
  if (mx >= 192 && mx <= 208 && my >= 206 && my <= 220 && e.KnownTop > 1) {
    --e.KnownTop;
    e.LastScroll = now;
  }
  // The top may go no further than KnownCount - 9, so that the last row shows the last known
  // skill. With 12 known it stops at 3, showing entries 3 to 12; with ten or fewer the list does
  // not move.
  if (mx >= 192 && mx <= 208 && my >= 330 && my <= 343 && e.KnownTop < e.KnownCount - 9) {
    ++e.KnownTop;
    e.LastScroll = now;
  }
}

void Draw_Help_Text() {
  TEditor& e = Editor;
  // Later assignments win, so a hovered skill's text replaces that of a hotspot. With neither,
  // HintText stays empty from the start of the frame and no words are drawn.
  if (e.Hotspot != 0) e.HintText = Panel_Help[e.Hotspot];
  if (e.HoverSkillRight >= 1 && e.HoverSkillRight <= SKILL_TOTAL)
    e.HintText = Skill_Help[e.HoverSkillRight];
  if (e.HoverSkillLeft >= 1 && e.HoverSkillLeft <= SKILL_TOTAL)
    e.HintText = Skill_Help[e.HoverSkillLeft];
  plat::SetImageFont(A.SmallFont);
  for (const THelpWord& w : Help_Layout(e.HintText)) {
    plat::SetColor(w.R, w.G, w.B);
    plat::DrawText(w.Text, float(w.X), float(w.Y));
  }
  plat::SetColor(255, 255, 255);
}

// One frame of the editor, in the order of its steps.
void Editor_Frame() {
  TEditor& e = Editor;
  // Thunder repeats only if a frame happens to fall on one exact millisecond of a minute and the
  // last clap is over, so it comes at irregular intervals.
  if (e.Mode == 1 && plat::MilliSecs() % 60000 == 1 && !plat::ChannelPlaying(e.ThunderChannel))
    e.ThunderChannel = plat::PlaySound(A.Thunder, e.ThunderChannel);
  const int mx = Pointer->X - 80, my = Pointer->Y - 60;
  // Cleared before Draw_Frame sets them again; otherwise a click on empty space would act on what
  // was hovered in an earlier frame.
  e.Hotspot = e.HoverSkillRight = e.HoverSkillLeft = 0;
  e.HintText.clear();
  plat::Cls();
  plat::SetScale(1, 1);
  if (e.Mode == 1 && e.Rolling == 1) {
    // True only until the first throw changes the interval. The wait of 10 ms carries the clock
    // past that first 1 ms, so the throw below can happen at once and the sound is not started
    // again on the next frame.
    if (e.DiceInterval == 1.0f) {
      plat::PlaySound(A.DieRoll);
      plat::Delay(10);
    }
    Editor_Dice_Step();
  }
  // Rebuilt from the player's skills each frame, in ascending order from index 1 with zeros
  // behind, which the search in Editor_Buy_Skill depends on. It has to precede Draw_Frame, which
  // reads both the list and the count.
  e.KnownList.fill(0);
  e.KnownCount = 0;
  for (int k = 1; k <= SKILL_TOTAL; ++k)
    if (Player->SKILL[k] > 0) e.KnownList[++e.KnownCount] = k;
  Draw_Frame(mx, my);
  Editor_Update_Class_Skill();
  Editor_Update_Origin();
  Draw_Values();

  Pointer->UpdatePointer();
  if (Pointer->M1 == MOUSE_HIT) Left_Clicks(mx, my);
  Scroll_Buttons(mx, my);
  // The two lists lie side by side without overlapping, so one right click takes back from one
  // skill at most.
  if (Pointer->M2 == MOUSE_HIT) {
    if (e.HoverSkillLeft != 0) Editor_Take_Back(e.HoverSkillLeft);
    if (e.HoverSkillRight != 0) Editor_Take_Back(e.HoverSkillRight);
  }
  Draw_Help_Text();
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1);
  if (A.Top) plat::DrawImage(A.Top, 106, 136);
  if (!e.MessageText.empty()) {
    MSGBox(e.MessageText, "Ok", "Cancel");
    e.MessageText.clear();
  }
  // Darkens the name line and the choice area, which cannot be changed while levelling up. It is
  // drawn after those parts so that it covers them.
  if (e.Mode == 2) {
    plat::SetColor(0, 0, 0);
    plat::SetAlpha(0.5f);
    plat::SetRotation(0);
    plat::DrawRect(82, 106, 400, 123);
    plat::DrawRect(82, 62, 636, 43);
    plat::SetAlpha(1);
  }
  // Chosen after the clicks have been handled, so prices and levels in the hint already include
  // them.
  Editor_Choose_Hint();
  plat::SetImageFont(A.Font);
  plat::SetColor(e.HintR, e.HintG, e.HintB);
  Centred_Text(e.Hint, 400, 570);

  // Guard: in the level-up editor these keys threw the established player away for a
  // pre-made one; they are taken only while making a new character.
  if (e.Mode == 1) {
    static const char* const presets[5] = {"data/fighter", "data/rogue", "data/magick",
                                           "data/healer", "data/ranger"};
    for (int k = 0; k < 5; ++k)
      if (plat::KeyDown(plat::VK_F1 + k)) {
        // Only notes the file and sets state 4; the loading is done in Character_Creator once this
        // frame has ended.
        e.PresetFile = presets[k];
        e.ExitState = 4;
      }
  }
  if (plat::KeyDown(plat::VK_F12)) {
    e.HelpOn = e.HelpOn ? 0 : 1;
    plat::FlushKeys();
  }
  Editor_Exit_Checks();
  // Turns state 2 into 3, accepted, or 0, back to editing. As it follows Editor_Exit_Checks, an
  // approved exit is put to the player in the same frame.
  if (e.ExitState == 2)
    e.ExitState = MSGBox("Ready to exit the Character Editor?", "Yes", "No") == 1 ? 3 : 0;
  // The character is read once and kept, since both the Escape test and the name entry need it.
  const int c = plat::GetChar();
  if (c == 27) {
    if (e.Mode == 1) {
      if (MSGBox("Abort character and return to main menu?", "Yes", "No") == 1) {
        e.ExitState = -1;
        return;
      }
    } else {
      // Escape while levelling up leads to the closing question on the next frame, without passing
      // through state 1 and its checks.
      e.ExitState = 2;
    }
  }
  if (e.Mode == 1) Editor_Name_Char(c);
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1);
  // The picture changes over hotspots above 15. The pointer is drawn last so that nothing covers
  // it.
  const int arrow = e.Hotspot > 15 ? 11 : 9;
  if (Pointer->GFX[arrow])
    plat::DrawImage(Pointer->GFX[arrow], float(Pointer->X), float(Pointer->Y));
  Sys.Xflip();
}

}  // namespace

// Runs the editor to its end and returns 0 however it ends, so the return value does not tell an
// abort from a finished character; in mode 1, Sys.Game_Prepared is set only on completion.
int Character_Creator(int mode) {
  Set_Up(mode);
  TEditor& e = Editor;
  for (;;) {
    while (e.ExitState >= 0 && e.ExitState <= 2) Editor_Frame();
    // An abort leaves before stats are computed, the level is recorded or the game clock is
    // started.
    if (e.ExitState < 0) {
      Sys.WINDOW_CHARED = 0;
      plat::StopChannel(e.MusicChannel);
      plat::ResetDrawState();
      return 0;
    }
    if (e.ExitState != 4) break;
    // Guard: a pre-made file that cannot be read left the blank character, and the game
    // started with it; the player is told which file failed and goes on editing.
    const EntityPtr preset = std::make_shared<TEntity>(*Player);
    std::string error;
    if (preset->Load(e.PresetFile, &error) == 0) {
      Player = preset;
      break;
    }
    MSGBox("The pre-made character ^" + e.PresetFile + " could not be read.", "OK", "XXX");
    e.ExitState = 0;
    e.PresetFile.clear();
  }

  TEntity& p = *Player;
  if (e.ExitState == 3) {
    // Must come first: the starting totals and Level_Gains below both read ATTRIBUTE and would
    // otherwise miss the points just spent.
    for (int i = 1; i <= 8; ++i) p.ATTRIBUTE[i] = e.AttShown[i];
    if (mode == 1) {
      // Starting totals weigh the main attribute double: Endurance 12 and Strength 11 give 2 * 12
      // + 11 = 35 hit points. Levelling up adds to the totals instead of computing them afresh.
      p.GROSS_HP = 2 * p.ATTRIBUTE[3] + p.ATTRIBUTE[1];
      p.GROSS_MP = 2 * p.ATTRIBUTE[7] + p.ATTRIBUTE[5];
    } else {
      const auto [hp, mp] = Level_Gains(p.Class, e.LevelsGained);
      p.GROSS_HP += hp;
      p.GROSS_MP += mp;
      Add_Message(p.Name + "'s maximum Hit Points have increased by " + std::to_string(hp) +
                      ". Maximum Mana Points have increased by " + std::to_string(mp),
                  MSG_WHITE);
    }
  } else {
    Sys.Narrative_Exp[2] = 0;
  }
  // The stats are updated before the current values are filled from the maximums, so the character
  // leaves the editor at full hit points and mana.
  p.Update_Stats();
  p.Current_HP = p.MAX_HP;
  p.Current_MP = p.MAX_MP;
  // Marks these levels as spent; the next run counts LevelsGained from here and would otherwise
  // hand out the same points again.
  p.Current_Level = p.Level();
  Sys.Adjust_Atmosphere_Volume();
  plat::StopChannel(e.MusicChannel);
  if (mode == 1) {
    e.ThunderChannel = plat::PlaySound(A.Thunder, e.ThunderChannel);
    Sys.Game_Prepared = 1;
    // Play time starts from zero when the new character is finished, so time spent in the editor
    // is not counted.
    Sys.TotalSecs = 0;
    Sys.MilliStart = plat::MilliSecs();
  } else if (Sys.Combat_Channel) {
    // In combat only the combat channel that Set_Up paused is resumed; otherwise Resume_Sound
    // answers the earlier Pause_Sound.
    plat::ResumeChannel(Sys.Combat_Channel);
  } else {
    Sys.Resume_Sound();
  }
  Sys.Level_Notify = 0;
  Sys.WINDOW_CHARED = 0;
  plat::ResetDrawState();
  return 0;
}
