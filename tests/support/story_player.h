// A player for runs of the real program that last longer than one screen: the game runs
// headless in a child process, and a script, written as plain sequential steps, plays it
// by input alone, one frame at a time. The script chooses by what a player knows (the
// screen, the state report and the log: story_sight.h; the map: map_reading.h), plays
// with the hands of story_hands.cpp, and each class by its row of story_tactics.h; it
// never changes the game.
//
// The script runs on a thread of its own that takes turns with the game: the game shows
// a frame and waits, the script reads what it needs and queues the input for the next
// frame, then gives the turn back. So nothing is read while the game is writing it.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "creatures/entity.h"
#include "support/map_reading.h"
#include "support/story_tactics.h"

namespace qtest {

class TStoryPlayer;

// Someone of the story a player goes to speak with: the name the screen gives them, and
// the cell of their map where the texts say they keep, walked to until the screen shows
// them.
struct TPerson {
  const char* Name;
  int Home;
};

// The three ways the story ends.
enum class TEnding { Good, Dark, Destroyer };
using TStoryScript = std::function<void(TStoryPlayer&)>;

// A character a player makes in the editor by clicks: the rows named (as the editor
// names them), five attribute points into each of `Points`, each skill of `Skills` to
// its level (the class skill first), and a name typed. The dice are taken as they fall.
struct TMadeChoices {
  std::string Class, Origin, Axiom, Name;
  std::vector<int> Points;                   // attributes 1..8, five points each
  std::vector<std::pair<int, int>> Skills;   // skill 1..24, the level it ends at
};

// How one run starts and where it keeps what it leaves.
struct TStoryRun {
  std::string Name;        // for the screenshots and the report
  std::string Premade;     // a pre-made character's file (fighter, rogue, ...): a new game
                           // on the cairn by the fast launch, as that character
  TMadeChoices Made;       // or (Made.Class set): launcher, intro, New Game, the editor by
                           // clicks, the opening and the cairn; the facts "made_*" tell
                           // what the editor made
  std::string LoadFrom;    // or: a saves folder (as a step left it) whose QuickSave is loaded
                           // from the main menu
  std::string SaveTo;      // where the saves folder is copied when the script ends well
  int FrameLimit = 60000;  // frames the run may take before it counts as lost
  int Seed = 7;
};

// What a run came to: the failure ("" when the script ended well) and the facts the
// script recorded (key: values).
struct TStoryResult {
  std::string Failure;
  std::map<std::string, std::vector<std::string>> Facts;
  std::string All() const;  // everything, for a failure message
  std::string First(const std::string& key) const;
};

TStoryResult Play_Story(const TStoryRun& run, const TStoryScript& script);

class TStoryPlayer;
// A line typed at the developer console (Right Shift + K + F9 opens developer mode, the
// backquote the console), developer mode turned off again after, so the run goes on as a
// player sees it. For runs that start somewhere; the story's own steps never use it.
void Console(TStoryPlayer& p, const std::string& command);

// The script's side: every call here runs on the script's thread, in the game's pauses.
class TStoryPlayer {
 public:
  // ---- frames
  void Next();  // the game shows one more frame
  void Wait(int frames);
  // Frames until `done` holds; the run fails after `limit` frames with `what`.
  void Until(const std::function<bool()>& done, int limit, const std::string& what);
  [[noreturn]] void Fail(const std::string& why);
  void Fact(const std::string& key, const std::string& value);
  void Shot(const std::string& name);
  int Frame() const { return frame_; }

  // ---- plain input
  void Move(int x, int y);
  void Click(int x, int y, int button = 1, int hold = 1);
  void Key(int vk, int hold = 1);
  void Type(int ch);
  void Release();

  // ---- the game as a player sees it
  bool Ready() const;  // the player's round, nothing under way, no window open
  void Until_Ready(const std::string& what);
  // The creature named `name` that the last frame drew standing, the nearest to the hero,
  // or none: a player knows the story's foes by their pictures and by the names the
  // fight's lines give them, and knows of no creature the screen has not shown.
  EntityPtr Drawn(const std::string& name) const;
  // The cell where a creature named `name` was last seen standing on this map, or -1 when
  // none was, or the screen showed each one seen fall.
  int Last_Seen(const std::string& name) const;
  // The cell where the screen showed a creature named `name` fall on this map, or -1.
  int Seen_Fall(const std::string& name) const;
  // The drops the screen has shown on this map so far (a flare over a new pile).
  int Drops_Seen() const;
  // Forgets the sightings made on `cell` (a place reached and found empty).
  void Forget_Sighting(int cell);
  // The nearest creature the last frame drew within `cells` in a clear line that the hero
  // knows for a foe (map_reading::TSides), those he knows nothing of looked at first.
  EntityPtr Hostile_Near(int cells);
  bool Carries(const std::string& item) const;
  // The message log has shown `words` in this run (a narrative, a notice, a quest done).
  bool Logged(const std::string& words) const;
  // Quest `n` as the screen has told of it, by its text: 9 once the log has shown it
  // complete in this run, 1 while the journal lists it, 0 otherwise.
  int Quest(int n) const;
  // The status list under the portrait has an entry that begins with `entry`
  // ("Diseased", "Overburdened").
  bool Status_Shows(const std::string& entry) const;
  // The quick-travel panel, opened for a look, lights place `n` (1..8): its Wayfarer's
  // Stone is woken.
  bool Stone_Found(int n);
  // A spell the character has learned, as the spell book lists it.
  bool Knows(const std::string& spell) const;
  // How the hero's class fights, by the class the stats window names.
  const TTactics& Tactics() const;

  // ---- acts
  // Walks to the first cell `goal` accepts, by the roads and paths where they go and
  // over open ground where they do not, fighting what attacks on the way; doors on
  // the way are opened. Ends ready on that cell.
  void Walk(const std::function<bool(int)>& goal, const std::string& where);
  void Walk_To(int cell, int within, const std::string& where);
  // Walks to the map `key` through the cells of this map that lead there (an edge, a
  // door or a portal): `exit` accepts them.
  void Walk_Off(const std::function<bool(int)>& exit, const std::string& key,
                const std::string& where);
  // Fights until no hostile creature is within `cells`; drinks a healing potion when
  // hurt and rests when the fight is over and the hit points are low.
  void Fight(int cells);
  // A ranger's few steps back from a foe beside it, to shoot from out of its reach.
  bool Step_Back(const EntityPtr& foe);
  // While `when` holds, the hero breaks off: a fight ends at the start of its next round
  // and a walk neither stops for foes nor camps on the way (nullptr: fights to the end).
  void Break_Off(std::function<bool()> when);
  bool Breaking_Off() const;
  bool Drink_Healing();
  void Rest();
  // The person as the screen shows them: where it last did, else looked for where they
  // keep and a few steps round it. Fails when they are nowhere there.
  EntityPtr Look_For(const TPerson& who);
  // Speaks with `who` (walking up to them first); at each statement the first response
  // that contains one of `wanted`, in order of preference, is clicked, otherwise
  // "Farewell"-like endings; the talk ends at END or when nothing is wanted.
  void Talk(const TPerson& who, const std::vector<std::string>& wanted);
  // Clicks the object on `cell` (a container, a door, a lever, a sconce) from beside it.
  void Use_Object(int cell, const std::string& what);
  // With a container window open: takes everything.
  void Take_All();
  // Takes `item` from what a player sees fall: the piles under the flares that marked a
  // drop ("Something has been dropped!"), newest first, then the piles round `fell`, the
  // cell where the foe was last seen, nearest first. False when none held it.
  bool Take_Dropped(const std::string& item, int fell);
  void Quick_Save();
  // Takes every level the experience has earned, in the editor the flashing icon opens.
  void Level_Up();
  // From the main menu: New Game, and `made` made in the editor by clicks, the dice taken
  // as they fell; the roll goes into the fact "made_roll".
  void Make_Character(const TMadeChoices& made);
  // Opens the trade of the merchant `who` by the response `ask`, buys up to the count of
  // each named ware the gold pays for, closes the trade and takes leave.
  void Buy(const TPerson& who, const std::string& ask,
           const std::vector<std::pair<std::string, int>>& wares);
  // Drinks the first potion in the backpack whose name begins with `name`.
  bool Drink(const std::string& name);
  // Drinks a Detox Serum while the status list shows the hero poisoned and the poison
  // has taken his hit points below `1 - share` of the most (0: whenever poisoned), or
  // the log has warned of a mortal dose since the last serum.
  bool Cure_Poison(double share = 0);
  int Count(const std::string& item) const;  // the pieces carried
  // Rests, and when the day is far gone camps on until the morning: in the dark a blow
  // finds its mark half as often, so a player goes into a fight by day.
  void Wait_For_Day();
  // Takes `item` from the backpack into the weapon hand when the hand is empty.
  void Wield(const std::string& item);
  // The ranger's bow in hand while arrows last, the quiver filled from the backpack, and
  // the knife in hand when the last arrow is gone (the other classes keep what they hold).
  void Ready_Weapon();

  // ---- acts of the classes' own ways to fight
  // Uses an item of the backpack (reads a scroll, drinks a potion): a right click on it
  // in the inventory window.
  void Use_Item(const std::string& name);
  // Puts `item` from the backpack into the equipment slot `slot` (71..84) by the
  // equipment window; whatever was there goes back into the backpack.
  void Equip(const std::string& item, int slot);
  // Readies the highest level of the known spell `name` that the character's skill
  // allows, in the spell book, into the quick spell the fights cast with a right click
  // (quick slot `slot`, 0 for the key 1), and chooses that quick spell.
  void Ready_Spell(const std::string& name, int slot = 0);
  // Chooses by its key the quick slot that holds `spell`: one the hero knows holds it, or
  // else the first the label over the view names it in, the slots he does not know chosen
  // in turn. False when no slot holds it.
  bool Choose_Spell(const std::string& spell);
  // A healer who has readied `spell` (Divine Heal, Leatherskin) in a quick slot of its own
  // casts it on herself and chooses her attack spell again; false when she has not, or
  // lacks the mana.
  bool Cast_On_Self(const std::string& spell);

  // ---- acts added for the later steps
  // A box of the game has shown `words` in this run.
  bool Box_Shown(const std::string& words) const;
  // The ending screen of `ending` has begun: its own tune has started and the other's has
  // not; the Destroyer's comes after the box that gives him his title, the dark one's
  // without it.
  bool Ending_Shown(TEnding ending) const;
  // Waits for the ending screen of `ending` and keeps it showing for `frames` more frames;
  // fails when another ending's screen shows instead.
  void Watch_Ending(TEnding ending, int frames);
  // Clicks the object on `cell` once from where the player stands (a stone, a mirror whose
  // question box follows, a portal); false when the pointer never found it.
  bool Click_Cell(int cell);
  // Takes the portal on `cell` to the map `key`: from beside it, clicked until the map
  // has changed and the player stands ready on it.
  void Take_Portal(int cell, const std::string& key, const std::string& what);
  // Quick travel to the Wayfarer's Stone `n` (1..8) by the panel under the buttons; false
  // when that stone has not been found yet or the journey was refused.
  bool Quick_Travel(int n);
  // Plays `act` until it is over or `done` holds, whichever comes first (a fight that a
  // box of the game cuts short).
  void Until_Done(const std::function<void()>& act, const std::function<bool()>& done);
  // Strikes the person named `name` down, the one the screen shows (Left Shift held with
  // the click forces the blow), until the screen shows him fall.
  void Strike(const std::string& name);
  // One blow at `who` forced with Left Shift (a spell while the quick spell can be cast),
  // whatever the pointer shows over him: a foe the story names that the screen does not
  // tell for one. Out of a blow's reach a round is passed for him to come instead.
  void Force_Blow(const EntityPtr& who);
  // The screen has shown a drop (a flare over a new pile) within two cells of `cell`.
  bool Drop_Seen_Near(int cell) const;
  // Answers `who` in a talk the game opened by itself (a door or a step that calls them
  // out), as Talk does.
  void Answer(const std::string& who, const std::vector<std::string>& wanted);
  // Sets a torch into the sconce on `cell`: from a free cell beside it on a side the
  // sconce can be reached from, clicked until it burns.
  void Light_Sconce(int cell);
  // Answers the box of the game that is open (a trap's disarm question, a lock's
  // question): 'y' or 'n'.
  void Answer_Box(int ch);
  // Clicks the object on `cell` from beside it until `done` holds (an altar whose wall
  // falls, an urn whose window opens), answering a box of the game with `answer` when
  // it is not 0; only a foe beside the hero is fought meanwhile.
  void Use_Object_Until(int cell, const std::string& what, const std::function<bool()>& done,
                        int answer = 0);
  // Answers a talk the game opened by itself (a trigger on the road): waits for it to be
  // drawn after the `seen`-th frame of the talk log, then answers as Talk does.
  void Answer_Talk(std::size_t seen, const std::string& who, const std::vector<std::string>& wanted);

  // Clears a room as a player does before going on into the next: every hostile
  // creature in sight within `cells` is fought, walking up to those that have not
  // noticed the character, so that none joins the fight beyond the next door.
  void Clear(int cells, const std::string& where);

  // Where the player goes to camp when the place will not let him (foes in view): back out
  // by the way he came, rested there and in again. Unset: a quieter place near by.
  std::function<void()> Camp_Away;


 private:
  friend TStoryResult Play_Story(const TStoryRun&, const TStoryScript&);
  struct TShared;
  void Walk_Step(const std::vector<int>& path);
  // A round passed for someone standing on `cell`, the way on, when the hero's round has
  // come (`ready`).
  void Wait_Out(int cell, bool ready);
  std::vector<int> Way(int at, const std::function<bool(int)>& goal);
  void Aim_Click(int x, int y, const std::function<bool()>& under, int button = 1);
  // True when the pointer found it and the click was made.
  bool Click_On(const EntityPtr& e, int button = 1);
  void Clear_The_Line(const EntityPtr& e, std::size_t told);
  // Puts the pointer on each of `unknown` in turn for a frame or two, for the screen to
  // tell foe from friend by the shape it shows there; the hand is put back after.
  void Look_At(const std::vector<EntityPtr>& unknown);
  EntityPtr Bombthug_To_Stop();
  // Steps on toward the nearest cell `goal` holds, a cell a round, for at most `frames`
  // frames while `still` holds; the button is let go at the end.
  void Step_Toward(const std::function<bool(int)>& goal, int frames,
                   const std::function<bool()>& still);
  // A talk the game opened on the way (more frames of talk than `talks`), answered; the
  // talk frames seen so far go into `talks`.
  bool Stopped_To_Talk(std::size_t& talks);
  void Watch_Reading();
  // Raises `skill` to `level` in the new-character editor by the list of all skills,
  // scrolled with the wheel until its row shows.
  void Raise_In_Editor(int skill, int level);
  // Chooses quick slot `slot` (0 for the key 1, 9 for the key 0) and notes what the label
  // over the view then names in it.
  void Choose_Slot(int slot);
  // The quick slot the hero knows holds `spell`, or -1.
  int Known_Slot(const std::string& spell) const;
  // Chooses the quick slots the hero does not know in turn until the label names `spell`,
  // which stays chosen; -1 when none holds it.
  int Look_For_Spell(const std::string& spell);
  // The quick slot that holds `spell`, looked for as Look_For_Spell does when the hero does not
  // know, and the slot chosen before chosen again; -1 when none holds it.
  int Slot_Of(const std::string& spell);

  TShared* shared_ = nullptr;
  std::string name_, shots_;
  int frame_ = 0, frameLimit_ = 0;
  map_reading::TWalkHand hand_;
  int aim_ = 0;
  bool sidestep_ = false;  // the pointer found nothing but obstacles that way: round them
  int triedRest_ = -1000;  // the frame camping was last tried on a walk
  std::size_t reading_ = 0;
  std::size_t curedAt_ = 0;  // the log's length at the last serum drunk
  std::vector<int> way_;
  std::map<std::string, std::vector<std::string>> facts_;
  std::function<bool()> stop_;
  std::string restless_;  // the map left to camp elsewhere: no camp is tried on it meanwhile
  std::function<bool()> breakOff_;
  // What the hero knows a quick slot holds: what he readied there himself, or what the
  // label over the view named when he chose it. He knows none in a game just loaded.
  struct TSlotKnown {
    bool Known = false;
    std::string Spell;  // "" when the slot is empty
    int Level = 0;
  };
  std::array<TSlotKnown, READIED_SLOTS> slots_{};
  int chosen_ = -1;  // the quick slot his last digit key chose; -1 before his first
};

}  // namespace qtest
