/*
 * Drives the game's background sound through its global state and checks what starts, pauses and
 * stops: two alternating music slots, combat music laid over them, day and night ambience, and
 * sounds tied to map cells. The fixture writes the files, then the tests call the engine and read
 * the log of started sounds, which empties on reading; a bare Started() only clears it. PlayOut
 * ends what is playing, and the next update or trigger reacts. Channel pointers are copied before
 * calls that may clear them, so the old channel can still be asked whether it stopped.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/sound.h"
#include "core/sound_fixture.h"
#include "core/system.h"
#include "platform/audio.h"

namespace music_test {

namespace {

class MusicTest : public soundtest::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    for (const char* t : {"music/a.wav", "music/b.wav", "music/c.wav", "music/battle_loop.wav",
                          "sound/day.wav", "sound/ATMOS_Night.wav", "sound/atmos_desert.wav"})
      Long(t);
    Load_Combat_Music();
  }
  // A null channel counts as not playing, so a false result covers both a stopped channel and none
  // at all.
  bool Playing(const plat::ChannelPtr& ch) { return ch && plat::ChannelPlaying(ch); }
  bool Paused(const plat::ChannelPtr& ch) { return ch && plat::ChannelPaused(ch); }
};

// ---- Two music slots ----

TEST_F(MusicTest, TheTwoTracksAlternateWhenEachEnds) {
  Sys.MUSIC_INIT("a.wav", "b.wav");
  auto log = Started();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Name, "a.wav");
  EXPECT_FLOAT_EQ(log[0].Volume, 0.3f);
  EXPECT_EQ(Sys.CurrentTrack, "a.wav");
  EXPECT_EQ(Sys.Track_Now_Playing, 0);

  Sys.SoundEngine_Update();
  EXPECT_TRUE(Started().empty()) << "nothing changes while the track plays";

  // Playback began in slot 0 with a, so three endings give b, a, b and leave slot 1 playing. It is
  // the update after PlayOut that moves on.
  for (const char* next : {"b.wav", "a.wav", "b.wav"}) {
    PlayOut();
    Sys.SoundEngine_Update();
    EXPECT_EQ(StartedNames(), std::vector<std::string>{next});
    EXPECT_TRUE(Playing(Sys.Music_Channel));
  }
  EXPECT_EQ(Sys.Track_Now_Playing, 1);
  EXPECT_EQ(Sys.CurrentTrack, "a.wav") << "only MUSIC_INIT names the current track";
}

TEST_F(MusicTest, ALoneTrackInTheSecondSlotRepeats) {
  Sys.MUSIC_INIT("a.wav", "b.wav");
  Started();
  // b keeps slot 1; the new name takes slot 0 but does not load.
  Sys.MUSIC_INIT("missing.ogg", "b.wav");
  EXPECT_EQ(Sys.Music_Track_Name[0], "missing.ogg");
  EXPECT_FALSE(Sys.Music_Track[0]);
  EXPECT_EQ(StartedNames(), std::vector<std::string>{"b.wav"});
  EXPECT_EQ(Sys.Track_Now_Playing, 1);
  // With nothing loaded in slot 0, the switch at the end of b has to come back to b, and do so
  // again the next time.
  for (int i = 0; i < 2; ++i) {
    PlayOut();
    Sys.SoundEngine_Update();
    EXPECT_EQ(StartedNames(), std::vector<std::string>{"b.wav"});
  }
}

TEST_F(MusicTest, AMapSharingTheCurrentTrackKeepsItPlaying) {
  Sys.MUSIC_INIT("a.wav", "b.wav");
  const plat::ChannelPtr channel = Sys.Music_Channel;
  const plat::SoundPtr a = Sys.Music_Track[0], b = Sys.Music_Track[1];
  Started();
  // The names come in the other order, but slots are matched by name and not by position, so a
  // stays in slot 0 and its channel plays on.
  Sys.MUSIC_INIT("b.wav", "a.wav");
  EXPECT_TRUE(Started().empty());
  EXPECT_EQ(Sys.Music_Channel, channel);
  EXPECT_EQ(Sys.Music_Track[0], a) << "kept slots are not reloaded";
  EXPECT_EQ(Sys.Music_Track[1], b);
}

TEST_F(MusicTest, ANewNameTakesTheFreedSlotAndRestartsTheMusic) {
  Sys.MUSIC_INIT("a.wav", "b.wav");
  const plat::SoundPtr b = Sys.Music_Track[1];
  Started();
  // b is found in slot 1 and stays there. The current track a is no longer named, so its slot goes
  // to c and the music starts over from slot 0.
  Sys.MUSIC_INIT("b.wav", "c.wav");
  EXPECT_EQ(Sys.Music_Track_Name[0], "c.wav");
  EXPECT_EQ(Sys.Music_Track_Name[1], "b.wav");
  EXPECT_EQ(Sys.Music_Track[1], b);
  EXPECT_EQ(StartedNames(), std::vector<std::string>{"c.wav"});
  EXPECT_EQ(Sys.CurrentTrack, "c.wav");

  // Now the current track c is on the next map too: no break.
  Sys.MUSIC_INIT("c.wav", "a.wav");
  EXPECT_TRUE(Started().empty());
  EXPECT_EQ(Sys.Music_Track_Name[0], "c.wav");
  EXPECT_EQ(Sys.Music_Track_Name[1], "a.wav");
}

TEST_F(MusicTest, NoNamesStopTheMusicAndTheNextMapStartsItsOwn) {
  Sys.MUSIC_INIT("a.wav", "b.wav");
  const plat::ChannelPtr old = Sys.Music_Channel;
  Sys.MUSIC_INIT("", "");
  EXPECT_FALSE(Sys.Music_Channel);
  EXPECT_FALSE(plat::ChannelPlaying(old));
  EXPECT_EQ(Sys.CurrentTrack, "");
  EXPECT_FALSE(Sys.Music_Track[0] || Sys.Music_Track[1]);
  Started();
  Sys.MUSIC_INIT("a.wav", "b.wav");
  EXPECT_EQ(StartedNames(), std::vector<std::string>{"a.wav"});
}

TEST_F(MusicTest, AfterStopSoundTheSameMapReusesItsSlotsAndStartsAgain) {
  Sys.MUSIC_INIT("a.wav", "b.wav");
  // Moving on to b first gives the last checks their meaning: the restart goes to slot 0, not to
  // the track that was cut off.
  PlayOut();
  Sys.SoundEngine_Update();  // now on b
  const plat::SoundPtr a = Sys.Music_Track[0];
  Sys.Stop_Sound();
  EXPECT_FALSE(Sys.Music_Channel);
  EXPECT_EQ(Sys.CurrentTrack, "");
  EXPECT_EQ(Sys.Music_Track[0], a) << "the slots stay loaded";
  Started();
  Sys.MUSIC_INIT("a.wav", "b.wav");
  EXPECT_EQ(Sys.Music_Track[0], a);
  EXPECT_EQ(StartedNames(), std::vector<std::string>{"a.wav"});
  EXPECT_EQ(Sys.Track_Now_Playing, 0);
}

TEST_F(MusicTest, MusicOffStartsSilentlyAndNoTrackFollows) {
  Sys.GameOption[5] = 0;
  Sys.MUSIC_INIT("a.wav", "b.wav");
  auto log = Started();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_FLOAT_EQ(log[0].Volume, 0.0f);
  // The silent start is still logged, but once it has ended the update starts no follower while
  // the option is 0.
  PlayOut();
  Sys.SoundEngine_Update();
  EXPECT_TRUE(Started().empty());
}

TEST_F(MusicTest, APausedTrackIsNotTakenForAnEndedOne) {
  Sys.MUSIC_INIT("a.wav", "b.wav");
  const plat::ChannelPtr channel = Sys.Music_Channel;
  Started();
  Sys.Pause_Sound();
  // A paused channel does not count as playing, so the update has to tell a pause from an end;
  // otherwise it would start b here.
  for (int i = 0; i < 3; ++i) Sys.SoundEngine_Update();
  EXPECT_TRUE(Started().empty());
  EXPECT_EQ(Sys.Music_Channel, channel);
  EXPECT_EQ(Sys.Track_Now_Playing, 0);
  Sys.Resume_Sound();
  EXPECT_TRUE(Playing(channel)) << "the paused track goes on where it stopped";
}

TEST_F(MusicTest, MusicVolumeBelowFivePausesAndAboveResumes) {
  Sys.MUSIC_INIT("a.wav", "b.wav");
  Sys.GameOption[5] = 4;
  Sys.Adjust_Music_Volume();
  EXPECT_TRUE(Paused(Sys.Music_Channel));
  Sys.GameOption[5] = 5;  // the lowest level that plays
  Sys.Adjust_Music_Volume();
  EXPECT_TRUE(Playing(Sys.Music_Channel));
}

TEST_F(MusicTest, TitleTrackPlaysAtFullVolumeInTheFirstSlot) {
  Long("music/title.ogg");  // a WAV under that name: the loader reads the contents
  Sys.MUSIC_INIT("a.wav", "b.wav");
  const plat::ChannelPtr map_music = Sys.Music_Channel;
  Started();
  Sys.Play_TitleMusic();
  const auto log = Started();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Name, "title.ogg");
  EXPECT_FLOAT_EQ(log[0].Volume, 1.0f);
  // The slot holds this label and not the file name, so a search of the slots for title.ogg would
  // not find it.
  EXPECT_EQ(Sys.Music_Track_Name[0], "Title Track");
  EXPECT_TRUE(Playing(Sys.Music_Channel));
  EXPECT_FALSE(plat::ChannelPlaying(map_music));
  EXPECT_EQ(Sys.CurrentTrack, "a.wav") << "left as it was";
}

TEST_F(MusicTest, TitleTrackMissingPlaysNothing) {
  Sys.Play_TitleMusic();
  EXPECT_TRUE(Started().empty());
  EXPECT_FALSE(Playing(Sys.Music_Channel));
}

// ---- Combat music ----

TEST_F(MusicTest, CombatMusicRisesOverTheMusicThenFadesAndGivesItBack) {
  Sys.AtmosSound = "day.wav";
  Sys.MUSIC_INIT("a.wav", "b.wav");
  Sys.Load_Atmosphere();
  Started();

  // Music and ambience are paused rather than stopped, so the same channels can go on after the
  // fight.
  Trigger_Combat_Music();
  auto log = Started();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Name, "battle_loop.wav");
  EXPECT_FLOAT_EQ(log[0].Volume, 0.3f);
  EXPECT_TRUE(Paused(Sys.Music_Channel));
  EXPECT_TRUE(Paused(Sys.Atmosphere_Channel));
  const plat::ChannelPtr combat = Sys.Combat_Channel;

  Trigger_Combat_Music();  // further attacks change nothing
  Sys.SoundEngine_Update();
  // Fifty fading frames would take 0.1 off the volume, so a fade that ignored the flag would show
  // below.
  for (int i = 0; i < 50; ++i) Combat_Music_Frame(true);  // creatures near: no fade
  EXPECT_EQ(Sys.Combat_Channel, combat);
  EXPECT_FLOAT_EQ(Sys.Combat_Music_Vol, 0.3f);
  EXPECT_TRUE(Started().empty());

  int frames = 0;
  while (Sys.Combat_Channel && frames < 1000) {
    Combat_Music_Frame(false);
    // A trigger during the fade must not restore the volume; if it did, the frames already faded
    // would be needed again and the count would pass 152.
    if (frames == 10) Trigger_Combat_Music();  // also while fading
    ++frames;
  }
  // 0.3 in steps of 0.002, then one frame that stops it.
  EXPECT_GE(frames, 151);
  // 0.3 / 0.002 is 150 steps, and the stopping frame makes 151; one more is allowed for float
  // rounding.
  EXPECT_LE(frames, 152);
  EXPECT_FALSE(plat::ChannelPlaying(combat));
  EXPECT_TRUE(Playing(Sys.Music_Channel));
  EXPECT_TRUE(Playing(Sys.Atmosphere_Channel));
  EXPECT_FLOAT_EQ(Sys.Resume_Sound_Vol, 0.0f);

  // The music fades back in, 0.025 a frame, up to the option.
  frames = 0;
  while (Sys.Resume_Sound_Vol < 0.3 && frames < 1000) {
    Music_Ramp_Frame();
    ++frames;
  }
  // 0.3 / 0.025 is 12 frames; a sum of floats may end a hair below 0.3, which takes a thirteenth.
  EXPECT_GE(frames, 12);
  EXPECT_LE(frames, 13);
  const float reached = Sys.Resume_Sound_Vol;
  Music_Ramp_Frame();
  EXPECT_FLOAT_EQ(Sys.Resume_Sound_Vol, reached) << "the ramp stops at the option";
}

TEST_F(MusicTest, CombatMusicAtVolumeZeroStopsOnTheFirstQuietFrame) {
  Sys.GameOption[5] = 0;
  Sys.MUSIC_INIT("a.wav", "b.wav");
  Trigger_Combat_Music();
  // Volume 0 does not keep the combat track from starting and pausing the music. There is nothing
  // to fade, though, so the first frame without creatures near ends it.
  EXPECT_TRUE(Playing(Sys.Combat_Channel));
  EXPECT_TRUE(Paused(Sys.Music_Channel));
  Combat_Music_Frame(false);
  EXPECT_FALSE(Sys.Combat_Channel);
  EXPECT_TRUE(Playing(Sys.Music_Channel));
}

TEST_F(MusicTest, CombatMusicOptionOffOrTrackMissingLeavesTheMusicAlone) {
  Sys.MUSIC_INIT("a.wav", "b.wav");
  Started();
  Sys.GameOption[8] = 0;
  Trigger_Combat_Music();
  // Turned on again so that only the missing track can hold back the second trigger.
  Sys.GameOption[8] = 1;
  Sys.Combat_Music = nullptr;
  Trigger_Combat_Music();
  EXPECT_FALSE(Sys.Combat_Channel);
  EXPECT_TRUE(Playing(Sys.Music_Channel));
  EXPECT_TRUE(Started().empty());
}

// ---- Ambience ----

struct AmbienceCase {
  int outdoors;
  const char* atmos;
  // The time of day is this number modulo 1440.
  int turns;
  const char* file;
};

const AmbienceCase Ambience[] = {
    {1, "day.wav", 749, "day.wav"},
    {1, "day.wav", 750, "ATMOS_Night.wav"},
    {1, "day.wav", 1389, "ATMOS_Night.wav"},
    {1, "day.wav", 1390, "day.wav"},
    {1, "day.wav", 1440 * 3 + 800, "ATMOS_Night.wav"},  // time of day, not turns
    {0, "day.wav", 800, "day.wav"},
    {1, "atmos_desert.wav", 800, "atmos_desert.wav"},
    {1, "", 100, nullptr},
    {1, "", 800, "ATMOS_Night.wav"},
};

class AmbienceTest : public MusicTest, public ::testing::WithParamInterface<AmbienceCase> {};

TEST_P(AmbienceTest, ChosenByDayAndNight) {
  const AmbienceCase& c = GetParam();
  Sys.Map_Outdoors = c.outdoors;
  Sys.AtmosSound = c.atmos;
  Sys.TGTurns = c.turns;
  Sys.Load_Atmosphere();
  const auto log = Started();
  if (!c.file) {
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(Sys.Game_Atmosphere);
    return;
  }
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Name, c.file);
  EXPECT_FLOAT_EQ(log[0].Volume, 0.7f);
}

INSTANTIATE_TEST_SUITE_P(Hours, AmbienceTest, ::testing::ValuesIn(Ambience));

TEST_F(MusicTest, NightfallReplacesTheAmbienceChannel) {
  Sys.Map_Outdoors = 1;
  Sys.AtmosSound = "day.wav";
  Sys.TGTurns = 700;
  Sys.Load_Atmosphere();
  const plat::ChannelPtr day = Sys.Atmosphere_Channel;
  Sys.TGTurns = 751;
  Sys.Load_Atmosphere();
  EXPECT_FALSE(plat::ChannelPlaying(day));
  EXPECT_TRUE(Playing(Sys.Atmosphere_Channel));
  // The test never sets Cycle; Load_Atmosphere works it out from TGTurns.
  EXPECT_EQ(Sys.Cycle, 751);
  EXPECT_EQ(StartedNames(), (std::vector<std::string>{"day.wav", "ATMOS_Night.wav"}));
}

TEST_F(MusicTest, AmbienceVolumeBelowFiveWaitsPaused) {
  Sys.AtmosSound = "day.wav";
  Sys.GameOption[6] = 4;
  // At level 4 no start is logged. Raising the option and adjusting is enough to make the ambience
  // play, without a second load, at 5 / 100 = 0.05.
  Sys.Load_Atmosphere();
  EXPECT_TRUE(Started().empty());
  EXPECT_FALSE(Playing(Sys.Atmosphere_Channel));
  Sys.GameOption[6] = 5;  // the lowest level that plays
  Sys.Adjust_Atmosphere_Volume();
  const auto log = Started();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_FLOAT_EQ(log[0].Volume, 0.05f);
}

// ---- Local sounds ----

class LocalSoundTest : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    Long("sound/local_tavern.wav");
    Long("sound/local_waterfall.wav");
    // Code 30 fills index 1 and code 38 index 9, the two ends of the range; the files must be
    // written before this.
    Load_Local_Sound(30);
    Load_Local_Sound(38);
    Started();
  }
};

TEST(LocalSoundIndex, OnlyCodesThirtyToThirtyEightHaveOne) {
  // The index is code - 29 for 30 to 38, so 34 gives 5; 0 stands for no local sound.
  const std::pair<int, int> cases[] = {{0, 0},  {29, 0}, {30, 1}, {34, 5},  {38, 9},
                                       {39, 0}, {48, 0}, {49, 0}, {255, 0}, {-1, 0}};
  for (auto [code, index] : cases) EXPECT_EQ(Local_Sound_Index(code), index) << code;
}

TEST_F(LocalSoundTest, LoadedOncePerIndexFromItsTable) {
  ASSERT_TRUE(Sys.LocalSound[1]);
  ASSERT_TRUE(Sys.LocalSound[9]);
  const plat::SoundPtr tavern = Sys.LocalSound[1];
  Load_Local_Sound(30);
  EXPECT_EQ(Sys.LocalSound[1], tavern);
  // By the same subtraction 39 and 48 would land on 10 and 19, which is why those slots are
  // checked for staying empty.
  for (int code : {39, 48, 49, 200, 255}) Load_Local_Sound(code);  // no sound, no harm
  for (int i = 10; i < 20; ++i) EXPECT_FALSE(Sys.LocalSound[i]) << i;
}

TEST_F(LocalSoundTest, VolumeAndPanFollowTheCell) {
  PlaceListener(50, 100, 2);
  // Volume is option / 100 times (1 - distance / 9), with 0 as the floor; pan is 0.14 per column,
  // held between -1 and 1. Three columns right at 70 give 0.7 * 6 / 9 = 0.467 and 0.42. A cell
  // number is row * 100 + column, so dx -3, dy 1 is 101 * 100 + 47 = 10147.
  struct {
    int dx, dy, option;
    float volume, pan;
  } const cases[] = {
      {0, 0, 70, 0.7f, 0.0f},
      {3, 0, 70, 0.7f - 0.7f * 3 / 9, 0.42f},
      {-3, 1, 70, 0.7f - 0.7f * 3 / 9, -0.42f},  // one row counts as none
      {0, 8, 100, 1.0f - 4.0f / 9, 0.0f},        // eight rows count as four
      {9, 0, 100, 0.0f, 1.0f},                   // at nine columns silent; pan held at 1
      {-12, 0, 100, 0.0f, -1.0f},                // beyond: raised to 0, not negative
      {2, 0, 0, 0.0f, 0.28f},
  };
  for (const auto& c : cases) {
    Sys.GameOption[6] = c.option;
    const TSoundLevel level = Local_Sound_Level((100 + c.dy) * 100 + 50 + c.dx);
    EXPECT_NEAR(level.Volume, c.volume, 1e-5) << c.dx << "," << c.dy;
    EXPECT_NEAR(level.Pan, c.pan, 1e-5) << c.dx << "," << c.dy;
  }
  EXPECT_EQ(Local_Sound_Level(INT_MAX).Volume, 0.0f) << "a cell far past any map";

  Local_Sound_Cell(30, 100 * 100 + 53);
  EXPECT_EQ(StartedNames(), std::vector<std::string>{"local_tavern.wav"});
  EXPECT_TRUE(Playing(Sys.LocalSound_Channel[1]));
  Local_Sound_Cell(30, 100 * 100 + 53);
  EXPECT_TRUE(Started().empty()) << "a playing local sound is not restarted";
}

TEST_F(LocalSoundTest, AnIdlePlayerDoesNotStartOne) {
  // With 1 as the last argument the player is idle, with 2 not; a first play needs the second.
  PlaceListener(50, 100, 1);
  Local_Sound_Cell(30, 100 * 100 + 50);
  EXPECT_TRUE(Started().empty());
  PlaceListener(50, 100, 2);
  Local_Sound_Cell(30, 100 * 100 + 50);
  EXPECT_EQ(StartedNames(), std::vector<std::string>{"local_tavern.wav"});
  // Once it ends it starts again while its cell is in view, idle or not.
  PlayOut();
  PlaceListener(50, 100, 1);
  Local_Sound_Cell(30, 100 * 100 + 50);
  EXPECT_EQ(StartedNames(), std::vector<std::string>{"local_tavern.wav"});
}

TEST_F(LocalSoundTest, CodesPastTheTableAndBadIndicesDoNothing) {
  PlaceListener(50, 100, 2);
  for (int code : {29, 39, 47, 48, 49, 128, 255}) Local_Sound_Cell(code, 100 * 100 + 50);
  // 226 is 255 - 29, the index that code 255 would give without a range check.
  for (int i : {-1, 0, 10, 19, 20, 226}) Sys.TriggerLocalSound(i);
  EXPECT_TRUE(Started().empty());
  for (int i = 10; i < 20; ++i) EXPECT_FALSE(Sys.LocalSound_Channel[i]) << i;
}

TEST_F(LocalSoundTest, FinishedChannelsAreFreedAndStopSoundClearsThem) {
  Sys.TriggerLocalSound(1);
  Sys.TriggerLocalSound(9);
  ASSERT_TRUE(Sys.LocalSound_Channel[1] && Sys.LocalSound_Channel[9]);
  PlayOut();
  Sys.TriggerLocalSound(9);  // frees the finished tavern channel, restarts the waterfall
  EXPECT_FALSE(Sys.LocalSound_Channel[1]);
  EXPECT_TRUE(Playing(Sys.LocalSound_Channel[9]));
  // Index 1 lost its channel in the sweep above, so Stop_Sound finds only index 9 in use and
  // empties that one.
  Sys.Stop_Sound();
  EXPECT_FALSE(Sys.LocalSound_Channel[9]);
  EXPECT_FALSE(Sys.LocalSound[9]) << "a stopped local sound is emptied with its channel";
  EXPECT_TRUE(Sys.LocalSound[1]) << "one without a channel stays loaded";
}

TEST_F(MusicTest, StopSoundSilencesEverythingAndPausesTheHeartbeat) {
  Long("sound/Heart.wav");
  Load_Common_Sounds();
  // Load_Common_Sounds leaves the heartbeat paused; resuming it here means the pause seen later is
  // the work of Stop_Sound.
  plat::ResumeChannel(HeartBeat);
  Sys.AtmosSound = "day.wav";
  Sys.MUSIC_INIT("a.wav", "b.wav");
  Sys.Load_Atmosphere();
  // Combat music pauses the other two channels, so Stop_Sound has to clear paused channels as well
  // as a playing one.
  Trigger_Combat_Music();
  const plat::ChannelPtr music = Sys.Music_Channel, atmos = Sys.Atmosphere_Channel,
                         combat = Sys.Combat_Channel;
  Sys.Stop_Sound();
  EXPECT_TRUE(Paused(HeartBeat));
  for (const auto& ch : {music, atmos, combat}) EXPECT_FALSE(plat::ChannelPlaying(ch));
  EXPECT_FALSE(Sys.Music_Channel || Sys.Atmosphere_Channel || Sys.Combat_Channel);
  EXPECT_EQ(Sys.AtmosSound, "");
  EXPECT_TRUE(Sys.Game_Atmosphere) << "the ambience stays loaded";
}

}  // namespace

}  // namespace music_test
