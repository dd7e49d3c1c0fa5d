// The title sequence and the main menu.
#include "ui/menus.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/sound.h"
#include "core/system.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "ui/char_editor.h"
#include "ui/msgbox.h"
#include "ui/pointer.h"
#include "view/assets.h"
#include "view/screen_fx.h"
#include "world/load_game.h"
#include "world/new_game.h"

// Plays the timed title sequence and then runs the title screen until a game is ready. Intro
// changes one set of animated values per frame with Intro_Step and hands them to Draw_Intro_Frame;
// while it pauses before the music it also loads the menu's pictures into Menu_Art_Ahead, which
// the next Main_Menu takes over. Main_Menu keeps its whole state in the global Menu: a click on
// the first row starts a fade, the end of the fade opens the character editor, and the editor's
// result either starts a game or puts the menu back as it was.
int FastLaunch = 0;
const char* const VersionString = "1.06";
bool Menu_Unwinds = false;
int Menu_Depth = 0;
int Menu_Depth_Max = 0;
TMainMenuState Menu;
std::shared_ptr<TMenuArt> Menu_Art_Ahead;

void Read_FastLaunch_Switch() {
  const char* v = std::getenv("QUENDRAL_FASTLAUNCH");
  if (!v) return;
  const std::string text = v;
  if (text == "1") FastLaunch = 1;
  if (text == "0") FastLaunch = 0;
}

// ---------------------------------------------------------------- the intro

void Intro_Step(TIntroValues& v, int t) {
  if (t < 16000) {
    if (v.BackdropAlpha < 1) v.BackdropAlpha += 0.005;
    if (t > 4000 && t < 10000 && v.GlowAlpha < 1) v.GlowAlpha += 0.006;
    if (t > 7500 && t < 10000) v.EmblemAlpha += 0.007;
    if (t > 10500) {
      if (v.NameAlpha < 1) v.NameAlpha += 0.01;
      v.EmblemAlpha -= 0.013;
    }
    if (t > 12500) v.GlowAlpha -= 0.005;
    if (t > 13000 && v.PresentsAlpha < 1) v.PresentsAlpha += 0.01;
  }
  if (t > 16000) {
    v.PresentsAlpha -= 0.01;
    v.NameAlpha -= 0.01;
    v.BackdropAlpha -= 0.005;
    v.SkyAlpha += 0.005;
  }
  v.BackdropY -= 0.33;
  if (t > 18000) v.MidgroundY -= 0.4;
  if (t > 30000) v.ForegroundY -= 0.55;
  if (t > 25000) v.TitleAlpha += 0.05;
  if (t > 36500) v.WhiteAlpha += 0.0166;
  v.StarY = 400 - double(t) / 54;
  v.StarRotation += 0.1;
  if (v.StarScale < 3) v.StarScale += 0.003;
  // The star shrinks for 300 ms and grows back over the next 300 ms by the same step. The slow
  // growth of 0.003 goes on meanwhile, so the net change per call is -0.047 and then +0.053.
  if (t > 8500 && t < 8800) v.StarScale -= 0.05;
  if (t > 8800 && t < 9100) v.StarScale += 0.05;
  if (v.EmblemScale > 0) v.EmblemScale -= 0.0005;
  v.EmblemRotation -= 0.08;
  v.NameScale += 0.0005;
}

namespace {

// Moves the picture's handle to its middle, so that x, y is its centre and scaling or rotation
// happens around that point. A picture that failed to load comes back null, which Draw() skips.
plat::ImagePtr Centred(const std::string& name, int flags = -1) {
  plat::ImagePtr img = plat::LoadImage(GFXpath + name, flags);
  if (img) plat::MidHandleImage(img);
  return img;
}

// Values below 0 are drawn fully transparent.
void Alpha(double a) {
  plat::SetAlpha(float(a < 0 ? 0 : a));
}

void Draw(const plat::ImagePtr& img, double x, double y, int frame = 0) {
  if (img) plat::DrawImage(img, float(x), float(y), frame);
}

}  // namespace

// The pictures that are placed by their centre, or that turn and scale, go through Centred; the
// sky and the two landscape layers keep their own handle, because they are drawn from x 0 and only
// slide vertically.
TIntroArt Load_Intro_Art() {
  TIntroArt a;
  a.Logo = Centred("HarrowelLogo.png");
  a.Glow = Centred("harroweldiamonds.png");
  a.Maker = Centred("HarrowelGames.png", 2);
  a.Presents = Centred("Presents.png");
  a.Sky = plat::LoadImage(GFXpath + "twilightbackdrop2.png");
  a.Title = Centred("Quendral.png");
  a.Star = Centred("Star.png");
  a.Foreground = plat::LoadImage(GFXpath + "Intro_Foreground.png");
  a.Midground = plat::LoadImage(GFXpath + "Intro_Midground.png");
  return a;
}

// Draws from back to front, and each step inherits the blend, colour, scale and rotation left by
// the one before, so reordering the calls changes the picture. The colour and alpha in force at
// the end matter too: Intro draws one more rectangle with them after the last frame.
void Draw_Intro_Frame(const TIntroArt& a, const TIntroValues& v, int t, int grey) {
  plat::Cls();
  plat::ResetDrawState();
  Alpha(v.BackdropAlpha);
  plat::SetColor(0, 0, 80);
  // The negative y scale mirrors the sky upwards from BackdropY, and the second draw extends it
  // downwards from the same line, so the area above the picture is covered while BackdropY is
  // still positive (it starts at 300).
  plat::SetScale(2, -1);
  Draw(a.Sky, 0, v.BackdropY);
  plat::SetScale(2, 2);
  Draw(a.Sky, 0, v.BackdropY);
  plat::SetScale(1, 1);
  TPointStar::DrawStarField();

  // The same sky again in full colour over the dark blue one and the star field: as SkyAlpha
  // rises, it gradually hides the stars. The two landscape layers share this alpha and appear with
  // it.
  Alpha(v.SkyAlpha);
  plat::SetColor(255, 255, 255);
  plat::SetScale(2, 2);
  Draw(a.Sky, 0, v.BackdropY);
  plat::SetScale(1, 1);
  Draw(a.Midground, 0, v.MidgroundY);
  Draw(a.Foreground, 0, v.ForegroundY);
  if (t > 25000) {
    Alpha(v.TitleAlpha);
    Draw(a.Title, 400, 180);
  }

  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetAlpha(1);
  plat::SetRotation(float(v.StarRotation));
  plat::SetScale(float(v.StarScale), float(v.StarScale));
  plat::SetColor(grey, grey, grey);
  Draw(a.Star, 400, v.StarY);

  plat::SetBlend(plat::ALPHABLEND);
  plat::SetScale(float(v.EmblemScale), float(v.EmblemScale));
  plat::SetRotation(float(v.EmblemRotation));
  Alpha(v.EmblemAlpha);
  Draw(a.Logo, 400, 300);
  plat::SetBlend(plat::LIGHTBLEND);
  Alpha(v.GlowAlpha);
  Draw(a.Glow, 400, 300);

  plat::SetBlend(plat::ALPHABLEND);
  Alpha(v.NameAlpha);
  plat::SetScale(float(v.NameScale), float(v.NameScale));
  plat::SetRotation(0);
  Draw(a.Maker, 400, 279);
  Alpha(v.PresentsAlpha);
  plat::SetScale(float(v.NameScale - 0.2), float(v.NameScale - 0.2));
  Draw(a.Presents, 400, 400);

  plat::SetScale(1, 1);
  if (v.WhiteAlpha > 0) {
    Alpha(v.WhiteAlpha);
    plat::SetBlend(plat::LIGHTBLEND);
    plat::DrawRect(0, 0, 800, 600);
  }
}

int Intro() {
  const TIntroArt art = Load_Intro_Art();
  TPointStar::Add(200);

  // The pause is the sequence's own; the pictures of its first frames, and the menu's
  // that follows it, are made ready within it rather than in the frames that show them.
  const int pauseStart = plat::MilliSecs();
  for (const plat::ImagePtr& img : {art.Logo, art.Glow, art.Maker, art.Presents, art.Sky, art.Star,
                                    art.Foreground, art.Midground})
    plat::ReadyImage(img);
  Menu_Art_Ahead = std::make_shared<TMenuArt>(Load_Menu_Art());
  for (const plat::ImagePtr& img : {Menu_Art_Ahead->Title, Menu_Art_Ahead->Buttons,
                                    Menu_Art_Ahead->Backdrop, Menu_Art_Ahead->Foreground,
                                    Menu_Art_Ahead->Firefly})
    plat::ReadyImage(img);
  // Waits only for what the loading left of the second: after 300 ms of work the delay is 700 ms.
  plat::Delay(1000 - (plat::MilliSecs() - pauseStart));
  Sys.Play_TitleMusic();
  // Time zero is taken right after the music starts, because the windows in Intro_Step count from
  // it. The flushes below drop keys and clicks made during the pause, which would otherwise be
  // able to skip the sequence at once.
  const int start = plat::MilliSecs();
  plat::FlushMouse();
  plat::FlushKeys();

  TIntroValues v;
  for (bool over = false; !over;) {
    const int t = plat::MilliSecs() - start;
    Intro_Step(v, t);
    // Guard: the buttons are polled once a frame, and a click let go within the frame (a
    // touchpad tap) already reads up: the tap would not skip the sequence. Its press counts.
    over = t > 37500 || plat::KeyDown(plat::VK_ESCAPE) || plat::KeyDown(plat::VK_SPACE) ||
           plat::MouseDown(1) || plat::MouseDown(2) || plat::MousePressedThisFrame(1) ||
           plat::MousePressedThisFrame(2);
    const int grey = 255 - plat::Rand(1, 15);

    Draw_Intro_Frame(art, v, t, grey);
    Sys.Xflip();
  }
  // The last frame stays and is covered once more in its own colour and alpha: white
  // after the whole sequence, nothing visible after a skip.
  plat::SetBlend(plat::ALPHABLEND);
  plat::DrawRect(0, 0, 800, 600);
  Sys.Xflip();
  TPointStar::Kill();
  plat::FlushMouse();
  plat::FlushKeys();
  plat::ResetDrawState();
  return 0;
}

// ---------------------------------------------------------------- the main menu

namespace {

// Counts a running menu for as long as it runs, however it is left.
struct TDepth {
  // Main_Menu creates this after its throw, so a call that unwinds is never counted. The
  // destructor also runs when an exception leaves the menu, which keeps the count balanced.
  TDepth() {
    ++Menu_Depth;
    if (Menu_Depth > Menu_Depth_Max) Menu_Depth_Max = Menu_Depth;
  }
  ~TDepth() { --Menu_Depth; }
};

// Only the height counts, so a row reacts across the whole width of the screen. The limits are
// exclusive: 361 to 394 is row 1, 395 to 400 is a gap that gives 0, and 401 starts row 2. The rows
// must stay in step with buttonY in Main_Menu.
int Hover_Row(int y) {
  if (y > 360 && y < 395) return 1;
  if (y > 400 && y < 435) return 2;
  if (y > 440 && y < 475) return 3;
  if (y > 480 && y < 515) return 4;
  return 0;
}

}  // namespace

TMenuArt Load_Menu_Art() {
  TMenuArt a;
  a.Title = Centred("quendral.png");
  // Ten cells of 360 by 36. Main_Menu uses cells 0 to 3 for the plain rows and 5 to 8 for their
  // lit versions, so the lit cell of row n is n + 4.
  a.Buttons = plat::LoadAnimImage(GFXpath + "mainmenu.png", 360, 36, 0, 10);
  if (a.Buttons) plat::MidHandleImage(a.Buttons);
  a.Backdrop = plat::LoadImage(GFXpath + "menu_backdrop.png");
  a.Foreground = plat::LoadImage(GFXpath + "menu_foreground.png");
  a.Firefly = plat::LoadImage(GFXpath + "menu_firefly.png");
  if (a.Firefly) plat::SetImageHandle(a.Firefly, 0, 0);
  a.Credits = plat::LoadImage(GFXpath + "credits.png");
  // The night loop plays for as long as the menu stands: read as it plays.
  a.Night = plat::LoadStreamedSound(Sound_File("sound/atmos_night.wav"), plat::SOUND_LOOP);
  return a;
}

int Main_Menu() {
  // Must come before anything else in the function: the game in play is left with its state, its
  // sounds and the depth count untouched by this call.
  if (Menu_Unwinds) throw TMenuRequest{};
  TDepth depth;
  FastLaunch = 0;
  plat::FlushKeys();
  Sys.AtMainMenu = 1;
  Sys.Game_Prepared = 0;
  if (plat::ChannelPlaying(HeartBeat)) plat::PauseChannel(HeartBeat);

  TMenuArt art;
  // The art prepared by the intro is used once and the pointer cleared, so a later return to the
  // menu loads its own.
  if (Menu_Art_Ahead) {
    art = *Menu_Art_Ahead;
    Menu_Art_Ahead.reset();
  } else {
    art = Load_Menu_Art();
  }
  const plat::ImagePtr& title = art.Title;
  const plat::ImagePtr& buttons = art.Buttons;
  const plat::ImagePtr& backdrop = art.Backdrop;
  const plat::ImagePtr& foreground = art.Foreground;
  const plat::ImagePtr& firefly = art.Firefly;
  const plat::ImagePtr& credits = art.Credits;
  const plat::SoundPtr& night = art.Night;

  plat::ResetDrawState();
  plat::SetImageFont(GameFont);
  Menu = TMainMenuState{};
  TMainMenuState& m = Menu;
  plat::ChannelPtr nightChannel = plat::PlaySound(night);
  Pointer->ClearMouse();

  const int buttonY[5] = {0, 380, 420, 460, 500};
  for (;;) {
    // The pointer is frozen during the transition, so its height stays on the first row. That
    // keeps Hover at 1 and the lit button visible while the rest fades.
    if (m.State == 0) Pointer->UpdatePointer();
    if (m.State == 1) {
      m.MenuAlpha -= 0.01;
      m.Fade -= 1;
      m.NewGameScale += 0.0005;
      if (plat::ChannelPlaying(Sys.Music_Channel))
        plat::SetChannelVolume(Sys.Music_Channel, float(m.Fade) / 255.0f);
      // Fade drops by 1 per frame from 255, so the transition takes 255 frames. The lit button
      // keeps full brightness until Fade reaches 50; the 51 frames from 50 to 0 take 5 each, 255
      // in all, so it turns black on the very frame that sets State 2.
      if (m.Fade < 51) m.LitGrey -= 5;
      if (m.Fade <= 0) m.State = 2;
    }
    m.Phase += 2;
    const double phase = std::sin(double(m.Phase) * M_PI / 180.0);
    // The firefly's alpha is the size of this sine, so it moves to a new place only while it is
    // almost invisible. With steps of 2 degrees the test holds at 178, 180 and 182, three jumps in
    // a row, and already at the first frame's 2, which gives the firefly its first position.
    if (std::fabs(phase) < 0.05) {
      m.FireflyX = plat::Rand(1, 800);
      m.FireflyY = plat::Rand(1, 600);
      ++m.FireflyJumps;
    }

    plat::Cls();
    plat::SetAlpha(1);
    plat::SetScale(1, 1);
    plat::SetColor(m.Fade, m.Fade, m.Fade);
    // Two copies side by side make an endless scroll: when the first has moved 800 to the left,
    // the second stands at 0, and setting BackdropX back to 0 shows the same view. The foreground
    // does this with 1600, as it is drawn at double size, and moves faster to give depth.
    Draw(backdrop, m.BackdropX, 0);
    Draw(backdrop, m.BackdropX + 800, 0);
    plat::SetBlend(plat::LIGHTBLEND);
    plat::SetAlpha(float(std::fabs(phase)));
    Draw(firefly, m.FireflyX + m.BackdropX + 30 * std::sin(m.BackdropX * M_PI / 180.0),
         m.FireflyY + 20 * std::sin(m.ForegroundX * M_PI / 180.0));
    plat::SetBlend(plat::ALPHABLEND);
    plat::SetAlpha(1);
    plat::SetScale(2, 2);
    Draw(foreground, m.ForegroundX, 0);
    Draw(foreground, m.ForegroundX + 1600, 0);
    if (m.BackdropX > -800)
      m.BackdropX -= 0.2;
    else
      m.BackdropX = 0;
    if (m.ForegroundX > -1600)
      m.ForegroundX -= 0.5;
    else
      m.ForegroundX = 0;

    m.Hover = 0;
    plat::SetScale(1, 1);
    if (m.Credits == 0) {
      m.Hover = Hover_Row(Pointer->Y);
      Alpha(m.MenuAlpha);
      // The plain first button disappears as soon as the transition starts, leaving only its lit
      // version, which grows and darkens on its own.
      if (m.State == 0) Draw(buttons, 400, 380, 0);
      for (int n = 1; n <= 3; ++n) Draw(buttons, 400, buttonY[n + 1], n);
      plat::SetColor(255, 255, 255);
      for (int n = 1; n <= 4; ++n) {
        double& g = m.Glow[n];
        // A row lights up in about 10 frames and fades in about 25, so the glow trails behind a
        // moving pointer.
        if (m.Hover == n) {
          if (g < 1) g += 0.1;
        } else if (g > 0) {
          g -= 0.04;
        }
        Alpha(g);
        if (n == 1 && m.Hover == 1) {
          plat::SetScale(float(m.NewGameScale * m.NewGameScale),
                         float(m.NewGameScale * m.NewGameScale));
          plat::SetColor(m.LitGrey, m.LitGrey, m.LitGrey);
          Draw(buttons, 400, buttonY[n], n + 4);
          plat::SetScale(1, 1);
        } else {
          Draw(buttons, 400, buttonY[n], n + 4);
        }
      }
      Alpha(m.MenuAlpha);
      Draw(title, 400, 190);
      plat::SetColor(65, 80, 85);
      const std::string version = VersionString;
      plat::DrawText(version, float(400 - plat::TextWidth(version) / 2), 580);
      plat::SetColor(255, 255, 255);
      Pointer->Draw_Arrow(Pointer->X, Pointer->Y);
    } else {
      Draw(credits, 200, 0);
      if (plat::GetChar() != 0) m.Credits = 0;
    }

    if (Pointer->M1 == MOUSE_HIT) {
      plat::FlushMouse();
      // Cleared before the switch so that the third choice can set it again. While the credits are
      // showing Hover is 0, so a click there just closes them and cannot trigger a row hidden
      // underneath.
      m.Credits = 0;
      switch (m.Hover) {
        case 1:
          // The pointer is not updated during the transition and may still hold the click that
          // began it; without this test the chimes could start again.
          if (m.State == 0) {
            m.State = 1;
            SFX("SFX_Chimes");
          }
          break;
        case 2:
          if (Load_Game() == 1) {
            Sys.AtMainMenu = 0;
            plat::StopChannel(nightChannel);
            plat::ResetDrawState();
            return 0;
          }
          break;
        case 3:
          m.Credits = 1;
          break;
        case 4:
          plat::EndGraphics();
          plat::End(0);
        default:
          break;
      }
    }
    if (Pointer->M2 == MOUSE_HIT) m.Credits = 0;

    if (m.State == 2) {
      // Paused rather than stopped, so that an aborted character can resume the same channel
      // below.
      plat::PauseChannel(nightChannel);
      plat::ResetDrawState();
      Character_Creator(1);
      ++m.EditorRuns;
      if (Sys.Game_Prepared == 1) {
        plat::StopChannel(nightChannel);
        plat::ResetDrawState();
        if (INIT_NEW_GAME() == 0) {
          Sys.AtMainMenu = 0;
          return 0;
        }
        // Guard: a new game whose first map cannot be loaded used to go on over an
        // empty grid, and its quick save overwrote a good one; the menu stays instead.
        MSGBox(New_Game_Error(), "OK", "XXX");
        // Makes a failed start take the same way back as an aborted character, through the block
        // below that restores sound and font. The night loop was stopped before the attempt, so it
        // needs a new channel.
        Sys.Game_Prepared = 0;
        nightChannel = plat::PlaySound(night);
      }
      // Undoes the transition; with Fade still at 0 the menu would come back black, and with State
      // at 2 the editor would open again on the next frame.
      m.State = 0;
      m.MenuAlpha = 1;
      m.Fade = 255;
      m.LitGrey = 255;
      m.NewGameScale = 1;
      if (Sys.Game_Prepared == 0) {
        plat::ResumeChannel(nightChannel);
        // Guard: the transition faded the title music to nothing and the editor paused
        // it; left that way the menu would stay silent for good after an aborted
        // character.
        Sys.Adjust_Music_Volume();
        plat::SetImageFont(GameFont);
      }
    }
    Sys.Xflip();
  }
}
