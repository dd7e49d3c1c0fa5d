// TEntity: the one record of every acting being - the player character (the global
// Player, never in Entity_List) and every creature and person of the current map.
#pragma once
#include <array>
#include <list>
#include <memory>
#include <string>

#include "core/sound.h"  // TSoundListener
#include "core/text_tables.h"  // effect, skill and ailment numbers
#include "platform/stream.h"

class TEntity;
using EntityPtr = std::shared_ptr<TEntity>;

// Action codes of TEntity.Action.
enum : int {
  ACTION_INACTIVE = 0,
  ACTION_READY = 1,
  ACTION_WALK = 2,
  ACTION_MELEE = 3,
  ACTION_RANGED = 4,
  ACTION_BOW = 5,
  ACTION_HURT = 6,
  ACTION_CAST = 7,
  ACTION_HELD = 9,
  ACTION_STUNNED = 11,
  ACTION_RESTING = 13,
  ACTION_DEAD = 14,
};

enum : int { ALIGN_HOSTILE = 0, ALIGN_PEACEFUL = 1, ALIGN_ANGERED = 2 };
enum : int { MOBILITY_NONE = 0, MOBILITY_WANDER = 1, MOBILITY_STATIONARY = 2 };
enum : int { ABIL_POISON = 1, ABIL_PARALYZE = 2, ABIL_CURSE = 3, ABIL_VENOM = 4, ABIL_DISEASE = 5 };

// Bit numbers (value 1 << n) of TEntity.Light.
enum : int { LIGHT_TORCH = 1, LIGHT_FLAME = 2, LIGHT_CATS_EYES = 3, LIGHT_LANTERN = 4 };

// Damage types of Trauma.
enum : int {
  DMG_PHYSICAL = 0,
  DMG_FIRE = 1,
  DMG_COLD = 2,
  DMG_ELECTRIC = 3,
  DMG_MAGICK = 4,
  DMG_POISON = 5,
};

constexpr int ATTRIBUTE_SLOTS = 9;  // attributes 1..8
constexpr int SKILL_SLOTS = 25;     // skills 1..24
// Guard: the character file carries 34 effect entries (1..34), more than the 26
// effects in use; arrays sized for 26 would be overrun by every load.
constexpr int EFFECT_SLOTS = 35;   // effects 1..26 in use, 27..34 spare
constexpr int PORTAL_SLOTS = 7;    // portals 1..6
constexpr int SPELL_SLOTS = 41;    // spells 1..39 (40 never stored)
constexpr int READIED_SLOTS = 10;  // quick spells 0..9
constexpr int LEVEL_TOP = 21;      // the last level

// Guard: numbers read from a character file feed sums and products of the rules; a
// file holding one beyond these bounds is damaged. Play keeps within them (it stops a
// value that grows at its bound), so every file the game writes reads back.
constexpr int ENTITY_VALUE_LIMIT = 1000000;  // statistics, effect turns and levels, torches
constexpr int GOLD_LIMIT = 1000000000;       // a purse, the player's or a merchant's

class TEntity {
 public:
  // Identity
  int ID = 0;  // 0 the player; creature-table ID otherwise
  std::string Name;
  std::string Sex;
  std::string Origin;
  std::string Axiom;
  std::string Class;
  int Alignment = 0;  // ALIGN_*
  int Species = 0;

  // Base statistics
  std::array<int, ATTRIBUTE_SLOTS> ATTRIBUTE{};  // Strength, Dexterity, Endurance, Speed,
                                                 // Intelligence, Wisdom, Perception, Concentration
  std::array<int, SKILL_SLOTS> SKILL{};
  int GROSS_HP = 0;
  int GROSS_MP = 0;
  int Current_HP = 0;
  int Current_MP = 0;
  int Current_XP = 0;
  int Current_Level = 0;
  int Gold = 0;
  int Available_Attribute_Points = 0;
  int Available_Skill_Points = 0;

  // Magic, portals and torches
  std::array<int, EFFECT_SLOTS> Effect{};        // turns left (negative: lasts while worn)
  std::array<int, EFFECT_SLOTS> Effect_Level{};  // strength of each effect
  std::array<int, PORTAL_SLOTS> Portal_Tile{};
  std::array<std::string, PORTAL_SLOTS> Portal_MapFile{};
  std::array<std::string, PORTAL_SLOTS> Portal_MapName{};
  int Torches = 0;
  int Torch_Time = 0;                    // turns the lit torch has burned
  std::array<int, SPELL_SLOTS> Spell{};  // 1 when spell n is known
  std::array<std::string, READIED_SLOTS> Readied_Spell{};
  std::array<int, READIED_SLOTS> Readied_Spell_Level{};

  // Position, light and turn
  int Facing = 0;
  int X = 0;
  int Y = 0;
  int Light = 0;  // LIGHT_* bits
  float Light_Falloff = 0.0f;
  int LightR = 0;
  int LightG = 0;
  int LightB = 0;
  int RoundsPerTurn = 1;
  int Portrait = 0;
  int FLAG_AILMENT = 0;  // bit d set while ailment DISEASE_* d is caught

  // Derived values
  std::array<int, ATTRIBUTE_SLOTS> NET_ATT{};
  std::array<int, SKILL_SLOTS> NET_SKILL{};
  int MAX_HP = 0;
  int MAX_MP = 0;
  int NET_ELM_RESIST = 0;
  int NET_TOX_RESIST = 0;
  int NET_MAG_RESIST = 0;
  int NET_DIS_RESIST = 0;
  int NET_AR = 0;
  int NET_ToHit = 0;
  float Current_Weight = 0.0f;
  int Maximum_Weight = 0;
  int BaseLum = 0;
  int DamageRed = 0;
  int Base_Damage = 0;
  int Bonus_Damage = 0;
  std::string Level_Title;
  int FLAG_WEAPON_PEN = 0;
  int FLAG_ARMOR_PEN = 0;
  int FLAG_ENCUMB = 0;
  int FLAG_OVERBURD = 0;
  int FLAG_HIDDEN = 0;
  int FLAG_SILENT = 0;
  int FLAG_SCRAMBLE = 0;
  int FLAG_BONUS_R1 = 0;
  int FLAG_BONUS_R2 = 0;
  int FLAG_BONUS_R3 = 0;
  int FLAG_BONUS_R4 = 0;

  // Sprite and animation
  int GFX = 0;
  int Directions = 0;
  int FrameCount = 0;
  int XoFF = 0;
  int YoFF = 0;
  int Pixel_X = 0;
  int Pixel_Y = 0;
  int Frame = 0;
  int Lum = 0;

  // Movement and action
  int RevDir = 0;
  int Travel_Dir = 0;
  int Tile = 0;
  int HomeTile = 0;
  int IsTrackingHome = 0;
  std::array<int, 9> AreaTile{};  // own cell [0], neighbours [1..8] by direction
  int Event_Point = 0;
  int StepSFX = 0;
  int Bash_Mode = 0;
  int ActionLastTurn = 0;
  int Action = 0;  // ACTION_*
  int CommitedCrime = 0;
  int NoiseRange = 0;
  int Attk_Range = 0;
  EntityPtr Attk_Entity;  // target of the current attack, or none
  int Attk_Tile = 0;
  int Hit_RecoveryTime = 0;
  int IsTargeted = 0;
  int Proj_Impact = 0;
  int Proj_Impact_Time = 0;
  // Bookkeeping of the action animation, never saved: the Event_Point and action the
  // step events count from, the last tick whose events ran, and the creature a
  // projectile in flight was launched at (and whether it carries a spell).
  int Event_Start = 0;
  int Event_Action = 0;
  int Event_Done = 0;
  std::weak_ptr<TEntity> Proj_Target;
  int Proj_Spell = 0;
  int Death_Done = 0;  // 1 once Death or Crushed ran: neither runs twice
  int Award_XP = 0;
  int Mobility = 0;  // MOBILITY_*
  float MoveSpeed = 0.0f;
  int AnimRate = 0;
  int Ability = 0;  // ABIL_*
  int Range = 0;
  int AttackMethod = 0;

  // Sounds, script and flags
  std::string SND_IDLE;
  std::string SND_WALK;
  std::string SND_ATTACK;
  std::string SND_HURT;
  std::string SND_WEAPON;
  int SND_HITMISS = 0;
  std::string SND_DIE;
  float Ent_Slide_X = 0.0f;
  float Ent_Slide_Y = 0.0f;
  int ToX = 0;
  int ToY = 0;
  int LoseInterest = 0;
  std::string Script;
  int OpenDoors = 0;
  int IsFlying = 0;
  int CanHearPlayer = 0;

  static EntityPtr New() { return std::make_shared<TEntity>(); }

  // Operations, in the order the record's other users expect them.
  int Move_From_Fire();
  int Clear_To_Walk(int direction);
  int Catch_Disease(int id);
  int Find_Target();
  int Face(int tile);
  int UpdateZones();
  int AreaCheck();
  int Adjust_Light();
  int TorchOn();
  int TorchOff();
  int Ability_Disarm(int level) const;
  int Ability_ID(int rarity) const;
  int Ability_PickLock(int difficulty) const;
  int Ability_Spot() const;
  int Apply_Effect(int id, int duration);
  int Remove_Effect(int id);
  int Attack_INIT(const EntityPtr& target);
  int Bash_INIT();
  int GoldTransaction(int amount);
  int Update_Stats();
  std::string Class_Title() const;
  int Level();
  int Experience_Levels(int level) const;
  int Gain_Experience(int points);
  int Heal(int amount, int quiet);
  int AdjHeartBeat();
  // Reads a character file (this entity, then the 93 inventory slots). A file that
  // cannot be opened or is cut short changes nothing and returns -1 with the reason.
  int Load(const std::string& path, std::string* error = nullptr);
  int Restore(int amount);
  int Trauma(int damage, int type, int byPlayer);
  // Whether no blow reaches this creature any more: its death ran, or the story laid it
  // to rest (npc_die, or a map that kept it with no hit points) and left its body.
  bool Beyond_Blows() const;
  // Whether this is a body rather than a creature a spell can bend or harm: dying, dead,
  // laid to rest, or without hit points.
  bool Lifeless() const;
  int Death();
  int Crushed();
  int FindPath(int tile);
  int MoveRandom();
  int MoveAway(int tile);
  int MoveTowards(int tile);
  int Check_HideInShadow();
  int Cure_Poison(int level);
  int Remove_Curse();
  int Cure_Disease(int strength);

  // Writes this entity and the player's 93 inventory slots as a character file.
  void Write_Character(plat::TStream& s) const;
};

extern EntityPtr Player;                  // the player character
extern std::list<EntityPtr> Entity_List;  // every creature of the current map

// Where positional sounds are heard from: the player's column, row and action (all 0
// without a player). The core's Sound_Listener_Hook (Wire_Core_Hooks).
TSoundListener Player_As_Listener();

// Cuts the player's and every listed creature's hold on its target. Two creatures
// fighting each other hold each other, so whatever drops the map's creatures (a map
// change, the end of a game, the end of the program) calls this first.
void Release_Entity_Links();
// Takes one creature off the map's list, cutting its hold on its target and every
// other creature's hold on it, so that nothing goes on fighting it or keeps it alive.
std::list<EntityPtr>::iterator Drop_Entity(std::list<EntityPtr>::iterator it);

// The most a character file can hold: 93 item records and 27 texts, every text at the
// readers' bound of 4096 bytes, come to under 1.3 MB.
constexpr int64_t CHARACTER_FILE_MAX_BYTES = 2 << 20;

// Writes the player's character file through a staging file renamed into place;
// returns false (and the reason) when it could not be written, leaving any earlier
// file at path as it was.
bool Save_Character(const std::string& path, std::string* error = nullptr);
