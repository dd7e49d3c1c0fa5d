// Opening a conversation on a 66-record tree (the tree read, six images, the first
// statement built, broken into lines and drawn) and a reading window on a book of
// 3,922 characters (the file scanned, the text wrapped, the images and the first
// page drawn): each until its first frame is shown, into the offscreen frame.
#include "script/dialogue.h"

#include <benchmark/benchmark.h>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/harness.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "script/narrative.h"
#include "script/tree.h"
#include "ui/pointer.h"
#include "view/assets.h"
#include "world/tile.h"

namespace {

std::string Held_Tree, Held_Books;

// 66 records: the two entries, 32 responses with statements of some 400 characters,
// and their placeholders; five responses under the first statement.
std::string Tree_Of_66() {
  std::vector<TBranch> tree;
  const std::string words =
      "The ferry has not crossed since the spring floods took the eastern landing, and "
      "the men who work the ropes have gone north to the mines where the pay is better. ";
  TBranch b0;
  b0.Child_Node = 1;
  b0.Statement = words + words + "\n\n" + words + "What brings you here, $?";
  tree.push_back(b0);
  TBranch b1 = b0;
  b1.BRANCH_ID = 1;
  tree.push_back(b1);
  for (int i = 0; i < 32; ++i) {
    TBranch r;
    r.BRANCH_ID = 2 + i;
    r.NODE_ID = 1 + i / 5;
    r.Child_Node = 40 + i;
    r.Response =
        "Tell me more about the crossing, the ropes and the men, number " + std::to_string(i) + ".";
    r.Statement = words + words;
    r.QuestNum_Req = i % 3 == 0 ? 0 : 12;
    r.Script = i % 4 == 0 ? "quest 12 1" : "";
    tree.push_back(r);
    TBranch placeholder;
    placeholder.BRANCH_ID = 40 + i;
    tree.push_back(placeholder);
  }
  std::string bytes, why;
  Tree_Bytes(tree, bytes, why);
  return bytes;
}

std::string Book_Of_3922() {
  std::string text;
  while (text.size() < 3922) {
    text += "The marker is older than the green around it, and the letters were cut by a ";
    text += "careful hand. ";
    if (text.size() % 5 == 0) text += " *";
  }
  text.resize(3922);
  return "1\r\n" + text + "\r\n";
}

void Set_Up() {
  static bool done = false;
  if (done) return;
  done = true;
  plat::UseOffscreen(true);
  plat::ResetGraphics();
  plat::Graphics(800, 600, 0, 0);
  plat::AudioInit("null");
  Sys = TSystem{};
  Held_Tree = Tree_Of_66();
  Held_Books = Book_Of_3922();
  plat::RegisterIncbin("incbin/66.tre", reinterpret_cast<const uint8_t*>(Held_Tree.data()),
                       Held_Tree.size());
  plat::RegisterIncbin("incbin/books.txt", reinterpret_cast<const uint8_t*>(Held_Books.data()),
                       Held_Books.size());
  Register_Embedded_Files();
  GFXpath = std::string(QUENDRAL_BINARY_DIR) + "/content-gfx/";
  Sound_Folder = std::string(QUENDRAL_BINARY_DIR) + "/game/";
  GameFont = plat::LoadImageFont(std::string(QUENDRAL_BINARY_DIR) + "/fonts/f1.ttf", 12);
  Reset_Map_State();
  Init_Player_Inventory();
  Player = TEntity::New();
  Player->Name = "Tamsin";
  Player->Tile = 5050;
  TPointer::Create();
}

// Runs `screen` until the frame pump has shown one frame.
template <class F>
void One_Frame(F screen) {
  plat::Harness_Reset();
  plat::THarnessConfig cfg;
  cfg.Offscreen = true;
  cfg.MaxFrames = 1;
  plat::Harness_Apply(cfg);
  try {
    screen();
  } catch (const plat::TQuitRequest&) {
  }
}

void BM_OpenConversation(benchmark::State& state) {
  Set_Up();
  EntityPtr who = TEntity::New();
  who->ID = 66;
  who->Action = ACTION_READY;
  who->Tile = 5051;
  who->Portrait = 14;
  for (auto _ : state) {
    Sys.NPCHistory.fill(0);
    Reset_Talk_Log();
    One_Frame([&] { NPC_INTERACT(who); });
  }
  if (Talk_Log().empty()) state.SkipWithError("the conversation did not open");
}
BENCHMARK(BM_OpenConversation)->Unit(benchmark::kMillisecond);

void BM_OpenBook(benchmark::State& state) {
  Set_Up();
  for (auto _ : state) {
    Reset_Reading_Log();
    One_Frame([] { Narrative(1, NARR_BOOK, NWIN_NOTE); });
  }
  if (Reading_Log().empty() || Reading_Log()[0].Pages < 2)
    state.SkipWithError("the book did not open on its pages");
}
BENCHMARK(BM_OpenBook)->Unit(benchmark::kMillisecond);

}  // namespace
