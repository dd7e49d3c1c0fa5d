// Item loaders: text decoding, shared bytes, and the hand-over to the platform's
// image, font and sound decoders.
#include <gtest/gtest.h>

#include "platform/filesys.h"
#include "resources/pak_fixture.h"
#include "resources/pakfile.h"
#include "support/test_support.h"

namespace pakitem_test {

using namespace paktest;

namespace {

// Puts the bytes straight into the item's bank, so the loader tests need no archive and nothing
// has to be inflated first.
TPakItemPtr ItemOf(const Bytes& b, const std::string& name = "item") {
  auto item = std::make_shared<TPakItem>();
  item->Name = name;
  item->Data()->Data = b;
  return item;
}

// Encodes a w by h picture in memory. Pixel (x, y) is opaque with x * 16 + y in its low bits, so
// each pixel has its own value as long as h is at most 16, and a swapped or shifted coordinate
// shows up.
Bytes PngOf(int w, int h) {
  plat::PixmapPtr p = plat::CreatePixmap(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p->WritePixel(x, y, 0xFF000000u | uint32_t(x * 16 + y));
  // The stream writes into this shared bank, which is why the bytes can be taken from the bank
  // after saving.
  auto bank = std::make_shared<plat::TBank>();
  plat::StreamPtr s = plat::CreateBankStream(bank);
  EXPECT_TRUE(plat::SavePixmapPNG(p, *s));
  return bank->Data;
}

// A bitmap font with one strike only, 8 pixels high: FreeType accepts no other size.
const char* const kBitmapFont =
    "STARTFONT 2.1\n"
    "FONT -test-strike-medium-r-normal--8-80-72-72-c-80-iso10646-1\n"
    "SIZE 8 72 72\n"
    "FONTBOUNDINGBOX 8 8 0 0\n"
    "STARTPROPERTIES 3\n"
    "PIXEL_SIZE 8\n"
    "FONT_ASCENT 8\n"
    "FONT_DESCENT 0\n"
    "ENDPROPERTIES\n"
    "CHARS 1\n"
    "STARTCHAR A\n"
    "ENCODING 65\n"
    "SWIDTH 1000 0\n"
    "DWIDTH 8 0\n"
    "BBX 8 8 0 0\n"
    "BITMAP\n"
    "FF\n81\n81\n81\n81\n81\n81\nFF\n"
    "ENDCHAR\n"
    "ENDFONT\n";

// Builds a 16-bit mono PCM file at 22050 Hz. The RIFF size leaves out its own first 8 bytes: 4 for
// WAVE, 24 for the fmt chunk and 8 for the data header make 36, plus 2 per sample. For 200 samples
// that is 436, in a file of 444 bytes.
Bytes WavOf(int samples) {
  Bytes b = Of("RIFF");
  Put32(b, 36 + samples * 2);
  const Bytes fmt = Of("WAVEfmt ");
  b.insert(b.end(), fmt.begin(), fmt.end());
  Put32(b, 16);
  b.insert(b.end(), {1, 0, 1, 0});  // PCM, mono
  Put32(b, 22050);
  // Bytes per second: 22050 samples of 2 bytes each.
  Put32(b, 44100);
  b.insert(b.end(), {2, 0, 16, 0});
  const Bytes data = Of("data");
  b.insert(b.end(), data.begin(), data.end());
  Put32(b, samples * 2);
  // Low byte first. The high byte stays at 2 or less, so the samples are small positive values.
  for (int i = 0; i < samples; ++i) b.insert(b.end(), {uint8_t(i), uint8_t(i % 3)});
  return b;
}

}  // namespace

TEST(PakItemText, ByteOrderMarksDecideTheDecoding) {
  const std::pair<Bytes, std::string> cases[] = {
      {{}, ""},
      {Of("plain"), "plain"},
      {{0x41, 0xE9}, "A\xC3\xA9"},                                 // one character per byte
      {{0xEF, 0xBB, 0xBF, 'h', 0xC3, 0xA9}, "h\xC3\xA9"},          // UTF-8
      {{0xFE, 0xFF, 0x00, 'A', 0x00, 0xE9}, "A\xC3\xA9"},          // UTF-16 big-endian
      {{0xFF, 0xFE, 'A', 0x00, 0xE9, 0x00}, "A\xC3\xA9"},          // UTF-16 little-endian
      {{0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},  // a surrogate pair
      {{0xFE, 0xFF, 0x00, 'A', 0x00}, "A"},                        // odd trailing byte
      {{0xEF, 0xBB}, "\xC3\xAF\xC2\xBB"},                          // a cut mark is text
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(ItemOf(bytes)->GetText(), text);
  // GetString ignores the mark that GetText obeys: each byte becomes one character, so EF BB BF
  // comes out as three two-byte UTF-8 sequences.
  EXPECT_EQ(ItemOf({0xEF, 0xBB, 0xBF, 'x'})->GetString(), "\xC3\xAF\xC2\xBB\xC2\xBFx");
}

TEST(PakItemBytes, BanksAndStreamsShareTheItemsBytes) {
  TPakItemPtr item = ItemOf(Of("shared"));
  // Addresses are compared, not contents, so a loader that made its own copy would fail here.
  EXPECT_EQ(item->GetBinary().data(), item->Data()->Buf());
  EXPECT_EQ(item->GetBank()->Buf(), item->Data()->Buf());
  plat::StreamPtr s = item->GetStream();
  EXPECT_EQ(s->Size(), 6);
  EXPECT_EQ(s->Write("x", 1), 0u);  // read-only
  EXPECT_EQ(plat::ReadString(s, 6), "shared");
  EXPECT_THROW(plat::ReadByte(s), plat::TStreamReadException);
  EXPECT_EQ(item->ToString(), "item");
}

TEST(PakItemImages, PngBytesBecomePixmapsImagesAndStrips) {
  TPakItemPtr png = ItemOf(PngOf(8, 4));
  plat::PixmapPtr p = png->GetPixmap();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Width, 8);
  // 3 * 16 + 2 = 50.
  EXPECT_EQ(p->ReadPixel(3, 2), 0xFF000000u | 50u);
  plat::ImagePtr img = png->GetImage(-1);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->Width, 8);
  // Cells of 2 by 4 cut the 8 pixel width into four; starting at cell 1 and taking 3 uses cells 1
  // to 3, exactly up to the right edge.
  plat::ImagePtr strip = png->GetAnimImage(2, 4, 1, 3, -1);
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->Width, 2);
  EXPECT_EQ(strip->FrameCount(), 3);

  for (const Bytes& bad : {Bytes{}, Of("not a picture")}) {
    TPakItemPtr junk = ItemOf(bad);
    EXPECT_EQ(junk->GetPixmap(), nullptr);
    EXPECT_EQ(junk->GetImage(-1), nullptr);
    EXPECT_EQ(junk->GetAnimImage(2, 2, 0, 1, -1), nullptr);
  }
}

TEST(PakItemFonts, SizesStepDownToOneTheFontAccepts) {
  TPakItemPtr font = ItemOf(Of(kBitmapFont), "strike.bdf");
  // 12 steps down to the strike at 8. From 7 there is nothing smaller to accept, so the answer is
  // 0, as it is for sizes of zero or less.
  const std::pair<int, int> cases[] = {{8, 8}, {12, 8}, {7, 0}, {1, 0}, {0, 0}, {-3, 0}};
  for (const auto& [asked, fitted] : cases) EXPECT_EQ(font->FitFontSize(asked), fitted) << asked;
  // The font itself, not only the size: asked for 12, it is drawn at its one strike.
  plat::FontPtr stepped = font->GetImageFont(12, 0);
  ASSERT_TRUE(stepped);
  EXPECT_EQ(plat::FontHeight(stepped), 8);
  // A size that fits to 0 gives no font at all, even though the bytes are a valid font.
  EXPECT_EQ(font->GetImageFont(0, 0), nullptr);
  EXPECT_EQ(font->GetImageFont(7, 0), nullptr);
  EXPECT_EQ(ItemOf({})->GetImageFont(12, 0), nullptr);
  EXPECT_EQ(ItemOf(Of("no font"))->GetImageFont(12, 0), nullptr);
}

TEST(PakItemFonts, TrueTypeBytesMakeAnImageFont) {
  const std::string path = qtest::BinaryDir() + "/fonts/f1.ttf";
  if (plat::FileType(path) != plat::FILETYPE_FILE) GTEST_SKIP() << "no font built at " << path;
  plat::StreamPtr s = plat::ReadFile(path);
  TPakItemPtr font = ItemOf(plat::ReadAll(*s), "f1.ttf");
  // An outline font scales, so the size asked for is kept with no stepping down.
  EXPECT_EQ(font->FitFontSize(14), 14);
  EXPECT_TRUE(font->GetImageFont(14, 0));
  EXPECT_TRUE(font->GetImageFont(14, PAK_FONT_SMOOTH));
}

TEST(PakItemSounds, WavBytesBecomeSounds) {
  TPakItemPtr wav = ItemOf(WavOf(200), "beep.wav");
  EXPECT_TRUE(wav->GetSound(0));
  EXPECT_TRUE(wav->GetAudioSample());
  // The right opening tag alone is not enough: no format or sample data follows it.
  EXPECT_EQ(ItemOf(Of("RIFF????"))->GetSound(0), nullptr);
  EXPECT_EQ(ItemOf({})->GetAudioSample(), nullptr);
}

}  // namespace pakitem_test
