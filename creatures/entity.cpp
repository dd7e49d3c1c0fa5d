#include "creatures/entity.h"

#include <limits>
#include <vector>

#include "core/sound.h"
#include "items/inventory.h"
#include "platform/filesys.h"

EntityPtr Player;
std::list<EntityPtr> Entity_List;

TSoundListener Player_As_Listener() {
  if (!Player) return {};
  return {Player->X, Player->Y, Player->Action};
}

// Guard: a creature's target is a strong link, and two creatures that fight each other
// (a person and a salamander, a charmed creature and its foe, a creature and the
// player) form a cycle; emptying the list without cutting it leaks both creatures, and
// at the end of the program the sanitizer reports it.
void Release_Entity_Links() {
  if (Player) Player->Attk_Entity.reset();
  for (const EntityPtr& e : Entity_List)
    if (e) e->Attk_Entity.reset();
}

std::list<EntityPtr>::iterator Drop_Entity(std::list<EntityPtr>::iterator it) {
  const TEntity* gone = it->get();
  if (gone) {
    (*it)->Attk_Entity.reset();
    if (Player && Player->Attk_Entity.get() == gone) Player->Attk_Entity.reset();
    for (const EntityPtr& e : Entity_List)
      if (e && e->Attk_Entity.get() == gone) e->Attk_Entity.reset();
  }
  return Entity_List.erase(it);
}

namespace {

// No name, map key or spell name of a character comes near this.
constexpr std::size_t kMaxCharLine = 4096;

// A text line of the character file: bytes up to LF, a zero byte or the end; CR dropped.
std::string ReadCharLine(plat::TStream& s) {
  std::string out;
  std::size_t taken = 0;
  uint8_t c;
  while (s.Read(&c, 1) == 1) {
    if (c == '\n' || c == 0) break;
    // Guard: a file without line ends (a large damaged one) was read whole into one line.
    if (++taken > kMaxCharLine) throw plat::TStreamReadException();
    if (c != '\r') out.push_back(static_cast<char>(c));
  }
  return out;
}

constexpr int kFileEffects = 34;     // effect entries 1..34 in the file
constexpr int kFileSpells = 36;      // spells 0..35 before the inventory
constexpr int kTailSpellFirst = 36;  // spells 36..39 after it
constexpr int kTailSpellLast = 39;

// Guard: attributes, skills, hit and mana points, effect levels and the modifiers of
// carried items are summed by the rules; the game never writes values anywhere near
// this bound, so a file that holds one is damaged (and would overflow those sums).
constexpr int kFileValueLimit = ENTITY_VALUE_LIMIT;

bool InFileRange(int v) {
  return v >= -kFileValueLimit && v <= kFileValueLimit;
}

bool Within(int v, int low, int high) {
  return v >= low && v <= high;
}

bool ValuesInRange(const TEntity& e, const std::array<ItemPtr, INVENTORY_SLOTS>& slots) {
  for (int i = 1; i < ATTRIBUTE_SLOTS; ++i)
    if (!InFileRange(e.ATTRIBUTE[i])) return false;
  for (int i = 1; i < SKILL_SLOTS; ++i)
    if (!InFileRange(e.SKILL[i])) return false;
  for (int v : {e.GROSS_HP, e.GROSS_MP, e.Current_HP, e.Current_MP})
    if (!InFileRange(v)) return false;
  for (int i = 1; i <= kFileEffects; ++i)
    if (!InFileRange(e.Effect_Level[i])) return false;
  // Guard: the end-of-turn step counts torches, burn time and effect turns by one, the
  // temple prices the poison turns, the purse and experience take sums and the level
  // screen subtracts the stored level; each is held to what play can reach. A torch
  // burns out at 300 turns; experience may fall below 0 through a negative award.
  for (int i = 1; i <= kFileEffects; ++i)
    if (!InFileRange(e.Effect[i])) return false;
  if (!Within(e.Torches, 0, kFileValueLimit) || !Within(e.Torch_Time, 0, 300)) return false;
  if (!Within(e.Gold, -GOLD_LIMIT, GOLD_LIMIT)) return false;
  if (!Within(e.Current_XP, -GOLD_LIMIT, std::numeric_limits<int>::max())) return false;
  if (!Within(e.Current_Level, 0, LEVEL_TOP)) return false;
  for (const ItemPtr& it : slots) {
    if (!it->Stored_Values_Sound()) return false;
    for (int v : {it->Base_Damage, it->Base_AR, it->Attribute_Mod, it->Skill_Mod, it->Max_HP_Mod,
                  it->Max_Mana_Mod, it->ToHit_Mod, it->Damage_Mod, it->AR_Mod}) {
      if (!InFileRange(v)) return false;
    }
  }
  return true;
}

}  // namespace

int TEntity::Load(const std::string& path, std::string* error) {
  plat::StreamPtr in = plat::ReadFile(path);
  if (!in) {
    if (error) *error = "Unable to open character file " + path;
    return -1;
  }
  // Guard: a short or damaged file used to leave the player half read; everything is
  // read into copies first and only a complete file replaces the player and the slots.
  TEntity e = *this;
  std::array<ItemPtr, INVENTORY_SLOTS> slots;
  try {
    plat::TStream& s = *in;
    e.ID = plat::ReadInt(s);
    e.Name = ReadCharLine(s);
    e.Sex = ReadCharLine(s);
    e.Origin = ReadCharLine(s);
    e.Axiom = ReadCharLine(s);
    e.Class = ReadCharLine(s);
    e.Alignment = plat::ReadInt(s);
    for (int i = 1; i <= 8; ++i) e.ATTRIBUTE[i] = plat::ReadInt(s);
    for (int i = 1; i <= 24; ++i) e.SKILL[i] = plat::ReadInt(s);
    for (int* f :
         {&e.GROSS_HP, &e.GROSS_MP, &e.Current_HP, &e.Current_MP, &e.Current_XP, &e.Current_Level,
          &e.Gold, &e.Available_Attribute_Points, &e.Available_Skill_Points}) {
      *f = plat::ReadInt(s);
    }
    for (int i = 1; i <= kFileEffects; ++i) {
      e.Effect[i] = plat::ReadInt(s);
      e.Effect_Level[i] = plat::ReadInt(s);
    }
    for (int i = 1; i < PORTAL_SLOTS; ++i) {
      e.Portal_Tile[i] = plat::ReadInt(s);
      e.Portal_MapFile[i] = ReadCharLine(s);
      e.Portal_MapName[i] = ReadCharLine(s);
    }
    e.Torches = plat::ReadInt(s);
    e.Torch_Time = plat::ReadInt(s);
    for (int i = 0; i < kFileSpells; ++i) e.Spell[i] = plat::ReadInt(s);
    for (int i = 0; i < READIED_SLOTS; ++i) {
      e.Readied_Spell[i] = ReadCharLine(s);
      e.Readied_Spell_Level[i] = plat::ReadInt(s);
    }
    e.Facing = plat::ReadInt(s);
    e.X = plat::ReadInt(s);
    e.Y = plat::ReadInt(s);
    e.Light = plat::ReadByte(s);
    e.Light_Falloff = plat::ReadFloat(s);
    for (int* f : {&e.LightR, &e.LightG, &e.LightB, &e.RoundsPerTurn, &e.Portrait}) {
      *f = plat::ReadInt(s);
    }
    e.FLAG_AILMENT = plat::ReadByte(s);
    for (ItemPtr& slot : slots) {
      slot = TItem::New();
      slot->Load_Item(s);
    }
    // Older files end here; the last spells then keep their values.
    if (!plat::Eof(s)) {
      for (int i = kTailSpellFirst; i <= kTailSpellLast; ++i) e.Spell[i] = plat::ReadInt(s);
    }
  } catch (const plat::TStreamReadException&) {
    if (error) *error = "Character file " + path + " is damaged or incomplete";
    plat::CloseFile(in);
    return -1;
  }
  plat::CloseFile(in);
  if (!ValuesInRange(e, slots)) {
    if (error) *error = "Character file " + path + " is damaged or incomplete";
    return -1;
  }

  *this = std::move(e);
  Player_Inventory = std::move(slots);
  Update_Stats();
  Alignment = ALIGN_PEACEFUL;
  Mobility = MOBILITY_WANDER;
  return 0;
}

void TEntity::Write_Character(plat::TStream& s) const {
  plat::WriteInt(s, ID);
  for (const std::string* t : {&Name, &Sex, &Origin, &Axiom, &Class}) plat::WriteLine(s, *t);
  plat::WriteInt(s, Alignment);
  for (int i = 1; i <= 8; ++i) plat::WriteInt(s, ATTRIBUTE[i]);
  for (int i = 1; i <= 24; ++i) plat::WriteInt(s, SKILL[i]);
  for (int v : {GROSS_HP, GROSS_MP, Current_HP, Current_MP, Current_XP, Current_Level, Gold,
                Available_Attribute_Points, Available_Skill_Points}) {
    plat::WriteInt(s, v);
  }
  for (int i = 1; i <= kFileEffects; ++i) {
    plat::WriteInt(s, Effect[i]);
    plat::WriteInt(s, Effect_Level[i]);
  }
  for (int i = 1; i < PORTAL_SLOTS; ++i) {
    plat::WriteInt(s, Portal_Tile[i]);
    plat::WriteLine(s, Portal_MapFile[i]);
    plat::WriteLine(s, Portal_MapName[i]);
  }
  plat::WriteInt(s, Torches);
  plat::WriteInt(s, Torch_Time);
  for (int i = 0; i < kFileSpells; ++i) plat::WriteInt(s, Spell[i]);
  for (int i = 0; i < READIED_SLOTS; ++i) {
    plat::WriteLine(s, Readied_Spell[i]);
    plat::WriteInt(s, Readied_Spell_Level[i]);
  }
  plat::WriteInt(s, Facing);
  plat::WriteInt(s, X);
  plat::WriteInt(s, Y);
  plat::WriteByte(s, Light);
  plat::WriteFloat(s, Light_Falloff);
  for (int v : {LightR, LightG, LightB, RoundsPerTurn, Portrait}) plat::WriteInt(s, v);
  plat::WriteByte(s, FLAG_AILMENT);
  const TItem empty;
  for (const ItemPtr& slot : Player_Inventory) (slot ? *slot : empty).Save_Item(s);
  for (int i = kTailSpellFirst; i <= kTailSpellLast; ++i) plat::WriteInt(s, Spell[i]);
}

bool Save_Character(const std::string& path, std::string* error) {
  if (!Player) {
    if (error) *error = "No character to save";
    return false;
  }
  const std::string staging = path + ".new";
  try {
    plat::StreamPtr out = plat::WriteFile(staging);
    if (!out) {
      if (error) *error = "Unable to write character file " + staging;
      return false;
    }
    Player->Write_Character(*out);
    out->Flush();
    plat::CloseFile(out);
    if (out->Failed()) throw plat::TStreamWriteException();
  } catch (const plat::TStreamWriteException&) {
    plat::DeleteFile(staging);
    if (error) *error = "Unable to write character file " + staging;
    return false;
  }
  if (!plat::RenameFile(staging, path)) {
    plat::DeleteFile(staging);
    if (error) *error = "Unable to replace character file " + path;
    return false;
  }
  return true;
}
