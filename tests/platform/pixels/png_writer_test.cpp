/*
 * Checks the PNG encoder by unpacking its output with zlib. Chunks walks the file and compares the
 * stored CRCs, Inflate unpacks the IDAT body, and the tests compare the resulting rows with the
 * pixels that went in. The checksums and the compressor are also tested on their own, so a failure
 * there points below the PNG layout.
 */
#include "platform/pixels/png_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/pixels/vga_renderer.h"

namespace rooster::platform::pixels {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(PngChecksums, MatchTheirKnownValues) {
  const std::vector<std::uint8_t> digits = Bytes("123456789");
  EXPECT_EQ(Crc32(digits.data(), digits.size()), 0xCBF43926u);
  const std::vector<std::uint8_t> word = Bytes("Wikipedia");
  // The low half is one plus the sum of the bytes: 1 + 919 = 920, or 0x0398.
  EXPECT_EQ(Adler32(word.data(), word.size()), 0x11E60398u);
  EXPECT_EQ(Adler32(nullptr, 0), 1u);
}

// What zlib itself makes of our stream.
std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& stream, std::size_t size) {
  // The 16 spare bytes let a slightly overlong stream unpack, so that it shows as a wrong size in
  // the caller's comparison.
  std::vector<std::uint8_t> out(size + 16);
  uLongf length = out.size();
  const int status = uncompress(out.data(), &length, stream.data(), stream.size());
  EXPECT_EQ(status, Z_OK);
  out.resize(status == Z_OK ? length : 0);
  return out;
}

TEST(PngDeflate, ZlibUnpacksWhatWePack) {
  std::mt19937 random(7);
  std::vector<std::vector<std::uint8_t>> inputs = {{}, {42}, Bytes("abcabcabcabcabcabc")};
  inputs.emplace_back(100000, 0x11);  // one long run
  std::vector<std::uint8_t> noise(70000);
  for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
  inputs.push_back(noise);
  // Repeats farther apart than the 32 KB window, and every match length.
  std::vector<std::uint8_t> far;
  // A block is 40000 bytes, so its copy one block back is beyond deflate's reach of 32768. Inside
  // a block the bytes repeat after 251 and shift by one every 300, which leaves nearer matches to
  // find.
  for (int block = 0; block < 4; ++block)
    for (int i = 0; i < 40000; ++i)
      far.push_back(static_cast<std::uint8_t>((i * 7 + i / 300) % 251));
  inputs.push_back(far);
  std::vector<std::uint8_t> lengths;
  // Runs reach 299 bytes, past deflate's longest match of 258. n = 3 gives 3 3 3, while n = 5
  // counts 0 1 2 3 4.
  for (int n = 1; n < 300; ++n)
    for (int i = 0; i < n; ++i) lengths.push_back(static_cast<std::uint8_t>(n % 5 == 0 ? i : n));
  inputs.push_back(lengths);
  for (const auto& input : inputs) {
    const std::vector<std::uint8_t> packed = ZlibCompress(input);
    EXPECT_EQ(Inflate(packed, input.size()), input) << input.size() << " bytes";
  }
  // This is the run of 100000 equal bytes. Coded byte by byte it would take at least a bit each,
  // 12500 bytes, so the limit can't be met without matches.
  EXPECT_LT(ZlibCompress(inputs[3]).size(), 1000u);
}

// The first byte is widened before its shift, since 0x80 or more shifted by 24 doesn't fit a
// signed int. The caller must have four bytes from at: 00 00 02 D0 gives 720.
std::uint32_t BigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
}

struct PngChunk {
  std::string type;
  std::vector<std::uint8_t> body;
};

// Splits a PNG into its chunks, checking the signature and every CRC with zlib's.
std::vector<PngChunk> Chunks(const std::vector<std::uint8_t>& png) {
  const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
  std::vector<PngChunk> chunks;
  std::size_t at = 8;
  // An empty chunk takes 12 bytes: four each for length, type and CRC.
  while (at + 12 <= png.size()) {
    const std::uint32_t length = BigEndian(png, at);
    PngChunk chunk;
    chunk.type.assign(png.begin() + at + 4, png.begin() + at + 8);
    chunk.body.assign(png.begin() + at + 8, png.begin() + at + 8 + length);
    // The CRC covers type and body but not the length field, hence the start at + 4 and the size
    // length + 4.
    EXPECT_EQ(BigEndian(png, at + 8 + length), crc32(0, png.data() + at + 4, length + 4))
        << chunk.type;
    chunks.push_back(chunk);
    at += 12 + length;
  }
  EXPECT_EQ(at, png.size());
  return chunks;
}

TEST(PngWriter, WritesARenderedScreenAsFourBitIndexedPng) {
  ScreenImage cells;
  // Attributes stay below 128, so the blink bit is never set.
  for (int i = 0; i < kScreenCells; ++i) cells[i] = MakeCell(static_cast<std::uint8_t>(i), i % 128);
  IndexedImage image;
  Render({cells, 1, 1, false}, {}, image);
  const std::vector<std::uint32_t> palette(kPalette.begin(), kPalette.end());
  const std::vector<std::uint8_t> png = EncodeIndexedPng(kImageWidth, kImageHeight, image, palette);
  const std::vector<PngChunk> chunks = Chunks(png);
  ASSERT_EQ(chunks.size(), 4u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  EXPECT_EQ(BigEndian(chunks[0].body, 0), 720u);
  EXPECT_EQ(BigEndian(chunks[0].body, 4), 400u);
  EXPECT_EQ(chunks[0].body[8], 4);  // bits a pixel
  EXPECT_EQ(chunks[0].body[9], 3);  // indexed colour
  EXPECT_EQ(chunks[1].type, "PLTE");
  ASSERT_EQ(chunks[1].body.size(), 48u);
  // Entry 6 starts at byte 6 * 3 = 18, in the order red, green, blue.
  EXPECT_EQ(chunks[1].body[18], 0xAA);  // brown
  EXPECT_EQ(chunks[1].body[19], 0x55);
  EXPECT_EQ(chunks[1].body[20], 0x00);
  EXPECT_EQ(chunks[2].type, "IDAT");
  EXPECT_EQ(chunks[3].type, "IEND");

  // A filter byte, then two pixels a byte: 1 + 360 = 361.
  const std::size_t rowBytes = 1 + kImageWidth / 2;
  const std::vector<std::uint8_t> rows = Inflate(chunks[2].body, rowBytes * kImageHeight);
  ASSERT_EQ(rows.size(), rowBytes * kImageHeight);
  for (int y = 0; y < kImageHeight; ++y) {
    ASSERT_EQ(rows[y * rowBytes], 0) << "filter of row " << y;
    for (int x = 0; x < kImageWidth; ++x) {
      const std::uint8_t packed = rows[y * rowBytes + 1 + x / 2];
      // The left pixel of a pair sits in the high four bits.
      ASSERT_EQ(x % 2 ? packed & 0x0F : packed >> 4, image[y * kImageWidth + x]) << x << ", " << y;
    }
  }
}

TEST(PngWriter, WritesRgbaAndRefusesWhatDoesNotFit) {
  const std::vector<std::uint8_t> rgba = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const std::vector<PngChunk> chunks = Chunks(EncodeRgbaPng(3, 1, rgba));
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].body[8], 8);
  EXPECT_EQ(chunks[0].body[9], 6);  // RGBA
  std::vector<std::uint8_t> expected = {0};
  expected.insert(expected.end(), rgba.begin(), rgba.end());
  EXPECT_EQ(Inflate(chunks[1].body, expected.size()), expected);

  // Four RGBA pixels need 16 bytes and there are 12; below, index 3 is outside a palette of two.
  EXPECT_THROW(EncodeRgbaPng(2, 2, rgba), std::invalid_argument);
  EXPECT_THROW(EncodeIndexedPng(2, 1, {0, 3}, {0x000000, 0xFFFFFF}), std::invalid_argument);
  EXPECT_THROW(EncodeIndexedPng(0, 0, {}, {0}), std::invalid_argument);
  // More than 16 colours: a byte a pixel.
  const std::vector<std::uint32_t> grey(200, 0x808080);
  EXPECT_EQ(Chunks(EncodeIndexedPng(2, 1, {199, 3}, grey))[0].body[8], 8);
}

}  // namespace
}  // namespace rooster::platform::pixels
