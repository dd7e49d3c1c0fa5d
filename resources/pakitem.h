// One item of a resource archive (or one loose file of the working folder) and
// the loaders that turn its bytes into what the game uses. Items own their bytes
// for their whole life; banks and streams made from an item read them in place.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/stream.h"

// A read-only stream over a bank it keeps alive, so a stream opened on an item
// stays valid even when the item leaves the index.
class TPakMemoryStream : public plat::TStream {
 public:
  explicit TPakMemoryStream(plat::BankPtr bank) : Bank(std::move(bank)) {}
  std::size_t Read(void* buf, std::size_t n) override;
  std::size_t Write(const void*, std::size_t) override { return 0; }
  bool Eof() override { return Position >= Bank->Size(); }
  int64_t Pos() override { return int64_t(Position); }
  int64_t Size() override { return int64_t(Bank->Size()); }
  int64_t Seek(int64_t pos) override;

 private:
  plat::BankPtr Bank;
  std::size_t Position = 0;
};

class TPakItem {
 public:
  std::string Name;        // UTF-8; archive names are stored one byte per character
  int32_t VarType = 0;     // kind, as stored or as ExtensionVarType gives it
  int32_t StoredSize = 0;  // compressed size in its archive (0 for a loose file)

  // The contents, in a bank that banks and streams share. An item is read (an archive
  // item's block read from its archive and inflated, a loose file read whole) by the
  // first call here: most pictures and sounds are not needed at start-up, and reading
  // every one as its archive or folder was indexed was most of start-up's time. A
  // block that lies beyond the end of its archive by then, cannot be read or does not
  // inflate to exactly its real size gives an empty bank, and the item is named once
  // on the standard error stream with the reason.
  const plat::BankPtr& Data() const;
  // The item as its archive holds it: `packed` inflates to `realSize` bytes.
  void SetPacked(std::vector<uint8_t> packed, int32_t realSize);
  // The item's block lies at `offset` of the archive `source`, `stored` bytes that
  // inflate to `realSize` bytes; read on first use.
  void SetStored(std::shared_ptr<plat::TStream> source, int64_t offset, int32_t stored,
                 int32_t realSize);
  // The item is the loose file `path`, read whole on first use.
  void SetLooseFile(std::string path);
  // True when the item's block is damaged (inflating it first when needed).
  bool Damaged() const;

  std::vector<uint8_t>& GetBinary() { return Data()->Data; }
  plat::BankPtr GetBank() { return Data(); }
  // One character per byte (bytes above 127 become their UTF-8 form).
  std::string GetString() const;
  // Null for a damaged item, so that its "pak::" name fails to open.
  plat::StreamPtr GetStream() const;
  // Byte-order-mark aware: EF BB BF UTF-8, FE FF UTF-16 big-endian, FF FE UTF-16
  // little-endian, anything else one character per byte. Gives UTF-8.
  std::string GetText() const;
  plat::PixmapPtr GetPixmap() const;
  plat::ImagePtr GetImage(int flags) const;
  plat::ImagePtr GetAnimImage(int cellW, int cellH, int first, int count, int flags) const;
  plat::FontPtr GetImageFont(int size, int style) const;
  plat::SoundPtr GetSound(int flags) const;
  // The platform has no separate sample type: the decoded sound serves as one.
  plat::SoundPtr GetAudioSample() const;
  const std::string& ToString() const { return Name; }

  // The pixel height FreeType accepts for this font, stepping down from `size`;
  // 0 when none from `size` down to 1 is accepted or the bytes are no font.
  int FitFontSize(int size) const;

 private:
  // Gives the compressed block of an archive item not read yet; false (with the
  // reason) when it can no longer be read.
  bool TakeBlock(std::vector<uint8_t>& block, std::string& why) const;
  // Reads a loose file whole; false (with the reason) when it cannot be read.
  bool ReadLoose(std::string& why) const;

  mutable plat::BankPtr Bank = std::make_shared<plat::TBank>();
  // Until the first read: the compressed block and what it must inflate to, or where
  // the block lies in its archive, or the loose file's path.
  mutable std::vector<uint8_t> Packed;
  mutable int32_t PackedRealSize = 0;
  mutable std::shared_ptr<plat::TStream> Source;
  mutable int64_t SourceOffset = 0;
  mutable std::string LoosePath;
  mutable bool Pending = false;
  mutable bool Bad = false;
};
using TPakItemPtr = std::shared_ptr<TPakItem>;

// Style bit of GetImageFont that asks for smoothed glyph images.
inline constexpr int PAK_FONT_SMOOTH = 4;

// Text helpers shared by the archive code and its tool.
std::string Latin1ToUtf8(const uint8_t* bytes, std::size_t n);
// False when a character is above U+00FF and so cannot be stored in one byte.
bool Utf8ToLatin1(const std::string& text, std::string& out);
