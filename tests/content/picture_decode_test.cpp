// Every picture of the generated gfx.pak decodes to the same pixels by the quick
// decoder as by libpng, and the large ones (the start-up's cost) take the quick path.
#include <gtest/gtest.h>

#include "platform/gfx_internal.h"
#include "resources/pakfile.h"
#include "support/test_support.h"

TEST(GamePictures, QuickDecoderMatchesLibpngOnEveryPicture) {
  auto pak = TPakFile::Create(qtest::WorkDir() + "/gfx.pak");
  ASSERT_TRUE(pak);
  ASSERT_FALSE(pak->Items.empty());
  for (const TPakItemPtr& item : pak->Items) {
    ASSERT_FALSE(item->Damaged()) << item->Name;
    const std::vector<uint8_t>& png = item->GetBinary();
    const plat::PixmapPtr reference = plat::png_detail::DecodeLibpng(png.data(), png.size());
    ASSERT_TRUE(reference) << item->Name << ": " << plat::LastGraphicsError();
    const plat::PixmapPtr quick = plat::png_detail::DecodeCommon(png.data(), png.size());
    // libpng's writer narrows the zlib window of small pictures; those stay with libpng.
    if (reference->Pixels.size() * 4 >= 64 * 1024) EXPECT_TRUE(quick) << item->Name;
    if (!quick) continue;
    EXPECT_EQ(quick->Width, reference->Width) << item->Name;
    EXPECT_EQ(quick->Height, reference->Height) << item->Name;
    EXPECT_TRUE(quick->Pixels == reference->Pixels) << item->Name;
  }
}
