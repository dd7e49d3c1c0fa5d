/*
 * Holds a conversation with a person: refuses it when the person cannot talk, otherwise walks the
 * branches of a dialogue tree until the talk ends. NPC_INTERACT loops: Build_Statement turns the
 * current branch into a text and the responses the player qualifies for, Break_Talk_Lines lays
 * them out, and Statement_Frames draws frames until a click. The picked response gives the next
 * branch, and its script runs before the next statement is built, so a quest it changes already
 * counts there. TCue and TImages last for one conversation, while the frame log outlives it until
 * Reset_Talk_Log.
 */
#include "script/dialogue.h"

#include <algorithm>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "resources/tw_framework.h"
#include "script/script.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "view/render.h"

namespace {

constexpr int kHistoryFirst = 50, kHistoryCount = 50;
constexpr int kPortX = 152, kPortFrameX = 143, kSpeakerY = 84, kPlayerY = 324;
constexpr int kWindowX = 212, kWindowY = 50;
constexpr int kTextX = 230, kTextTop = 60, kRowStep = 15;
constexpr int kRowLeft = 222, kRowWidth = 354, kRowTextX = 232, kSeparatorRight = 575;
constexpr int kButtonX = 341, kButtonY = 420, kButtonW = 118, kButtonH = 30;

// Grows by one entry for every frame drawn, across conversations, until Reset_Talk_Log empties it.
std::vector<TTalkFrame> Log;

// Each '$' becomes the name. The search goes on behind the inserted name, so a '$' inside the name
// itself is not replaced again and the loop ends; an empty name just removes the sign.
std::string With_Name(std::string text, const std::string& name) {
  for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at + name.size()))
    text.replace(at, 1, name);
  return text;
}

// Guard: a quest number comes from the tree file; one past the quest table reads as
// a quest never given instead of reading past it.
int Quest_State(int quest) {
  return quest >= 0 && quest < static_cast<int>(Sys.Quest.size()) ? Sys.Quest[quest] : 0;
}

// The description must match exactly. Slot 0 and the item in the hand are not looked at.
bool Carries(const std::string& name) {
  for (int slot = 1; slot <= 92; ++slot) {
    const ItemPtr& it = Player_Inventory[static_cast<size_t>(slot)];
    if (it && it->Description == name) return true;
  }
  return false;
}

// The whole tree is walked without a break, so the last entry with this branch number wins; with
// no such entry the caller's fallback comes back.
int Child_Of(const std::vector<TBranch>& tree, int branch, int fallback) {
  int node = fallback;
  for (const TBranch& b : tree)
    if (b.BRANCH_ID == branch) node = b.Child_Node;
  return node;
}

void Refusal(const std::string& text, int style) {
  Add_Message(text, style);
}

void No_Tree_Line(const TEntity& who) {
  if (who.ID == 60) {
    static const char* const lines[] = {": Pay your taxes, citizen!", ": Greetings.",
                                        ": Don't cause any trouble."};
    Add_Message(who.Name + lines[plat::Rand(1, 3) - 1], MSG_WHITE);
  } else if (who.ID == 84) {
    Add_Message("This Acolyte is deep in thought and completely ignores you.", MSG_WHITE);
  } else {
    Add_Message("This person just ignores you. Perhaps they are too busy to chat.", MSG_BLUE);
  }
}

// The music and ambience paused for the dramatic cue: they come back on the first
// frame after the cue has stopped, and at the latest when the conversation returns.
struct TCue {
  plat::ChannelPtr Channel;
  bool Paused = false;
  // The pause comes before the cue has a channel. Paused records that a resume is owed, which
  // Frame or the destructor then pays once.
  void Start() {
    Sys.Pause_Sound();
    Paused = true;
    Channel = plat::AllocChannel();
    const plat::SoundPtr cue = plat::LoadSound(Sound_File("sound/dramatic_cue.wav"));
    plat::CueSound(cue, Channel);
    plat::ResumeChannel(Channel);
  }
  void Frame() {
    // Guard: resuming only when the cue had already stopped on the frame it started
    // left the music paused for the rest of the game; it is asked again every frame.
    if (Paused && !plat::ChannelPlaying(Channel)) Resume();
  }
  void Resume() {
    Sys.Resume_Sound();
    Paused = false;
  }
  // Covers a conversation that returns while the cue still plays. If Frame has already resumed the
  // sound, Paused is false and nothing happens here.
  ~TCue() {
    if (Paused) Resume();
  }
};

// Loaded once per conversation and reused by its frames. Handles are set to 0,0 so drawing
// positions mean the top left corner, and the drawing code tests each picture because a load may
// give none.
struct TImages {
  plat::ImagePtr Window, Marker, Frame, Ports, Buttons, Player;
  TImages() {
    const auto load = [](const std::string& name) {
      plat::ImagePtr img = plat::LoadImage(GFXpath + name);
      if (img) plat::SetImageHandle(img, 0, 0);
      return img;
    };
    Window = load("Big_Text_Window.png");
    Marker = load("response_marker.png");
    Frame = load("Port_Frame.png");
    Ports = plat::LoadAnimImage(GFXpath + "NPC_Ports.png", 60, 60, 0, 40);
    if (Ports) plat::SetImageHandle(Ports, 0, 0);
    Buttons = plat::LoadAnimImage(GFXpath + "Buttons.png", kButtonW, kButtonH, 0, 2);
    if (Buttons) plat::SetImageHandle(Buttons, 0, 0);
    // Inside this struct the plain name is the picture member, so the global player needs the
    // leading colons.
    Player = Load_Portrait(::Player ? ::Player->Portrait : 0);
  }
};

// The frame sits 9 pixels left of and above the portrait (143 against 152, y - 9). The slide
// shifts both to the right by the same amount, so they move as one.
void Draw_Portrait(const plat::ImagePtr& img, int frame, const plat::ImagePtr& border, int slide,
                   int y) {
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1);
  if (img) plat::DrawImage(img, float(kPortX + slide), float(y), frame);
  if (border) {
    plat::DrawImage(border, float(kPortFrameX + slide), float(y - 9));
    GUI_SHADE(kPortFrameX + slide, y - 9, border->Width - 1, border->Height - 1);
  }
}

enum class TClick { None, Response, End };

// Frames of one statement until a response or "END" is clicked.
TClick Statement_Frames(const std::shared_ptr<TEntity>& npc, const TStatement& st,
                        const TTalkLines& lines, const TImages& img, int& slide, TCue& cue,
                        int branch, int& picked) {
  const int k = static_cast<int>(st.Responses.size());
  // A statement with no response left to offer gets the END button instead; response clicks and
  // END clicks therefore cannot occur in the same statement.
  const bool end = k == 0;
  // Guard: every offered response gets a row, a marker and a pick, not only five.
  std::vector<int> top(static_cast<size_t>(k) + 2, 0);
  // Entry j is the upper edge of response j, counted from 1, and entry k + 1 is the lower edge of
  // the last one. Rows start at 300 unless the statement is long: with First = 20 they start at 15
  // * 19 + 68 = 353. From 300, heights of 2 and 1 lines give edges 300, 330 and 345.
  top[1] = std::max(kRowStep * (lines.First - 1) + 68, 300);
  for (int j = 1; j <= k; ++j) top[j + 1] = top[j] + kRowStep * lines.Heights[j - 1];
  for (;;) {
    if (plat::AppTerminate()) plat::End(0);
    if (!npc->SND_IDLE.empty() && plat::Rand(1, 600) == 1) ADVANCED_SFX(npc->SND_IDLE, npc->Tile);
    if (Pointer) Pointer->UpdatePointer();
    const int px = Pointer ? Pointer->X : 0, py = Pointer ? Pointer->Y : 0;
    // Without a pointer the button reads as up, so no click can be registered.
    const int m1 = Pointer ? Pointer->M1 : MOUSE_UP;
    int hovered = 0;
    Draw_Game_Screen();
    Sys.SoundEngine_Update();
    // NPC_INTERACT tests this flag before each statement; clearing it here keeps the same request
    // from starting the cue again at the next one.
    if (Sys.Drama_Cue != 0) Sys.Drama_Cue = 0;
    cue.Frame();

    TTalkFrame seen;
    seen.Branch = branch;
    // Taken before the slide shrinks below, so the log holds the offset these portraits are drawn
    // at.
    seen.Slide = slide;
    Draw_Portrait(img.Ports, npc->Portrait, img.Frame, slide, kSpeakerY);
    Draw_Portrait(img.Player, 0, img.Frame, slide, kPlayerY);
    plat::SetColor(255, 255, 255);
    if (img.Window) plat::DrawImage(img.Window, kWindowX, kWindowY);
    // The factor is the single-precision 0.9 (0.899999976) taken in double precision:
    // 70 slides to 62, not 63.
    if (slide > 0) slide = static_cast<int>(static_cast<double>(slide) * static_cast<double>(0.9f));

    plat::SetImageFont(GameFont);
    plat::SetColor(25, 15, 0);
    for (int i = 1; i < lines.First; ++i) {
      seen.Statement.push_back(lines.Lines[static_cast<size_t>(i)]);
      plat::DrawText(lines.Lines[static_cast<size_t>(i)], kTextX, float(kTextTop + kRowStep * i));
    }
    plat::SetColor(255, 255, 255);
    plat::SetBlend(plat::LIGHTBLEND);
    plat::SetAlpha(0.7f);
    for (int j = 1; j <= k; ++j) {
      // Both comparisons are strict, so a pointer exactly on the edge shared by two rows selects
      // neither. With edges at 300 and 330, heights 301 to 329 pick the first row.
      if (top[j] < py && py < top[j + 1]) {
        plat::DrawRect(kRowLeft, float(top[j]), kRowWidth, float(kRowStep * lines.Heights[j - 1]));
        hovered = j;
      }
    }
    // The highlight's light blend and 0.7 alpha must be undone before the markers and text are
    // drawn.
    plat::SetBlend(plat::ALPHABLEND);
    plat::SetAlpha(1);
    for (int j = 1; j <= k; ++j)
      if (img.Marker) plat::DrawImage(img.Marker, kRowLeft, float(top[j] + 8));
    plat::SetColor(0, 0, 50);
    // The response lines are drawn as one run with a constant step. They fall into their rows
    // because the row edges were summed from the same line heights.
    for (size_t s = 0; lines.First + s < lines.Lines.size(); ++s)
      plat::DrawText(lines.Lines[lines.First + s], kRowTextX,
                     float(top[1] + 8 + kRowStep * int(s)));
    plat::SetColor(5, 5, 5);
    plat::SetAlpha(0.3f);
    plat::DrawLine(kRowLeft, float(top[1] - 1), kSeparatorRight, float(top[1] - 1));
    plat::DrawLine(kRowLeft, float(top[1] + 1), kSeparatorRight, float(top[1] + 1));
    plat::SetAlpha(1);
    // The solid line lies between two faint ones, one pixel above and below, which softens its
    // edge.
    plat::DrawLine(kRowLeft, float(top[1]), kSeparatorRight, float(top[1]));

    TClick click = TClick::None;
    if (m1 == MOUSE_HIT && hovered > 0) {
      picked = hovered;
      click = TClick::Response;
    }
    if (end) {
      plat::SetColor(255, 255, 255);
      if (img.Buttons) plat::DrawImage(img.Buttons, kButtonX, kButtonY, 0);
      plat::SetColor(5, 5, 5);
      plat::DrawText("END", float(399 - plat::TextWidth("END") / 2), 427);
      if (m1 == MOUSE_HIT && kButtonX < px && px < kButtonX + kButtonW && 423 < py && py < 453) {
        click = TClick::End;
        SFX("SFX_Key_Punch");
      }
    }
    plat::SetColor(255, 255, 255);
    if (Pointer) Pointer->Draw_Arrow(px, py);

    seen.Responses = st.Responses;
    // Entry 0 of the edges is unused and left out; the last value logged is the lower edge of the
    // final row.
    seen.RowTops.assign(top.begin() + 1, top.end());
    seen.Hovered = hovered;
    seen.End = end;
    seen.MusicPaused = Sys.Music_Channel && plat::ChannelPaused(Sys.Music_Channel);
    Log.push_back(std::move(seen));
    plat::GetChar();
    Sys.Xflip();
    // A click leaves only after its frame has been logged and shown.
    if (click != TClick::None) return click;
  }
}

}  // namespace

// Hands out the live log, not a copy: another frame or a reset can invalidate references to its
// entries.
const std::vector<TTalkFrame>& Talk_Log() {
  return Log;
}
void Reset_Talk_Log() {
  Log.clear();
}

// Finds the node the branch leads to, then collects the responses of that node whose conditions
// hold. The three lists are filled together, so one index fits a response, its branch and its
// script.
TStatement Build_Statement(const std::vector<TBranch>& tree, int branch, const std::string& name) {
  TStatement st;
  st.Branch = branch;
  st.Node = Child_Of(tree, branch, 0);
  // A negative child is a jump to another branch. If branch 7 has child -3, the statement becomes
  // that of branch 3 and the responses come from branch 3's child node. One jump is followed, not
  // a chain.
  if (st.Node < 0) {
    st.Branch = -st.Node;
    st.Node = Child_Of(tree, st.Branch, st.Node);
  }
  for (const TBranch& b : tree) {
    if (b.BRANCH_ID == st.Branch) st.Text = With_Name(b.Statement, name);
    if (b.NODE_ID != st.Node) continue;
    // The quest must stand at exactly the required state: a response asking for 2 is gone again at
    // 3. The denial below likewise hides a response only at its exact state, and a quest number of
    // 0 or less sets no condition.
    if (b.QuestNum_Req > 0 && Quest_State(b.QuestNum_Req) != b.QuestLev_Req) continue;
    if (b.QuestNum_Deny > 0 && Quest_State(b.QuestNum_Deny) == b.QuestLev_Deny) continue;
    if (!b.Item_Req.empty() && !Carries(b.Item_Req)) continue;
    st.Responses.push_back(With_Name(b.Response, name));
    st.Branches.push_back(b.BRANCH_ID);
    st.Scripts.push_back(b.Script);
  }
  return st;
}

int NPC_INTERACT(const std::shared_ptr<TEntity>& npc) {
  if (!npc) return 0;
  if (npc->Action == ACTION_STUNNED) {
    Refusal("This person is unconcious...probably because of something you did.", MSG_YELLOW);
    return 0;
  }
  if (npc->Action == ACTION_INACTIVE) {
    Refusal("This person has died and cannot talk.", MSG_YELLOW);
    return 0;
  }
  if (npc->Attk_Entity) {
    Refusal("This person is too busy to talk to you.", MSG_YELLOW);
    return 0;
  }
  if (npc->Effect[14] > 0) {
    Refusal("This target is currently charmed.", MSG_GREEN);
    return 0;
  }
  std::vector<TBranch> tree;
  std::string why;
  const TTreeRead read = Read_Tree(npc->ID, tree, why);
  if (read == TTreeRead::Damaged) {
    // Guard: a damaged tree would be read past its end or into a huge allocation; it is
    // not used at all, and the character speaks as one without a tree.
    Add_Message("Dialogue tree " + std::to_string(npc->ID) + ".tre is damaged: " + why, MSG_RED);
  }
  if (read != TTreeRead::Ok) {
    No_Tree_Line(*npc);
    return 0;
  }

  // Raised only after the refusals and the tree check, so a talk that never opens leaves the flag
  // alone.
  if (npc->ID == 72 || npc->ID == 88) Sys.Drama_Cue = 1;
  // Kept outside the statement loop, so the portraits slide in once per conversation and not again
  // for each statement.
  int slide = 70;
  int branch = 0;
  // Guard: only persons 50 to 99 have a history entry; any other speaker always
  // starts at the first meeting's branch and marks nothing.
  const int h = npc->ID - kHistoryFirst;
  if (h >= 0 && h < kHistoryCount) {
    // The first talk starts at branch 0 and marks the person as met; later talks start at branch
    // 1.
    if (Sys.NPCHistory[static_cast<size_t>(h)] == 1) {
      branch = 1;
    } else {
      Sys.NPCHistory[static_cast<size_t>(h)] = 1;
    }
  }
  if (npc->Directions == 8 && Player) npc->Face(Player->Tile);
  const TModalState restore;
  const TImages images;
  // The font is set before the first statement is broken into lines, because the breaking measures
  // text with plat::TextWidth.
  plat::SetImageFont(GameFont);
  // Declared last of the three helpers and so destroyed first: on return, paused sound resumes
  // before the images and the modal state are let go.
  TCue cue;
  const std::string name = Player ? Player->Name : std::string();
  for (;;) {
    const TStatement st = Build_Statement(tree, branch, name);
    // A jump may have changed the branch, so the one actually shown is taken back for the log.
    branch = st.Branch;
    const TTalkLines lines =
        Break_Talk_Lines(st, [](const std::string& s) { return plat::TextWidth(s); });
    // An empty first line ends the talk without drawing a frame. The script of the response that
    // led here has already run.
    if (lines.Lines[1].empty()) return 0;
    if (Sys.Drama_Cue != 0) cue.Start();
    int picked = 0;
    const TClick click = Statement_Frames(npc, st, lines, images, slide, cue, branch, picked);
    // The click is used up here so that it does not also answer the next statement.
    if (Pointer) Pointer->ClearMouse();
    if (click == TClick::End) {
      if (Pointer) Pointer->ClearMouse();
      return 0;
    }
    // The pick counts from 1 and the lists from 0.
    branch = st.Branches[static_cast<size_t>(picked - 1)];
    const std::string& script = st.Scripts[static_cast<size_t>(picked - 1)];
    if (!script.empty()) Parse_Script(script, npc->Tile, 0, 1);
  }
}
