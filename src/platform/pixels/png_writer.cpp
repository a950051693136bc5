/*
 * Builds PNG files in memory and writes byte vectors to disk. Both encoders check that the pixels
 * fill the given size, lay them out as rows that each start with a filter byte of 0, and hand them
 * to one assembler, which compresses the rows and wraps header, palette and data in checksummed
 * chunks. Compression runs one greedy pass that emits literals and back-references through a bit
 * buffer, which must be flushed before the checksum bytes follow. Unfit sizes, palettes or indices
 * throw std::invalid_argument, while a failed file write is reported as false.
 */
#include "platform/pixels/png_writer.h"

#include <array>
#include <fstream>
#include <stdexcept>

namespace rooster::platform::pixels {
namespace {

// Deflate with the fixed Huffman codes and a greedy LZ77 search: a text
// screen is long runs and repeated rows, which this alone packs tightly.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  // Appends `count` bits of `value`, least significant first.
  void Bits(std::uint32_t value, int count) {
    // Between calls fewer than 8 bits wait in the buffer, so the new ones always fit. The value
    // must have no bits set above its count, or they would be mixed into whatever is written next.
    buffer_ |= static_cast<std::uint64_t>(value) << filled_;
    filled_ += count;
    while (filled_ >= 8) {
      out_.push_back(static_cast<std::uint8_t>(buffer_));
      buffer_ >>= 8;
      filled_ -= 8;
    }
  }
  // Huffman codes go out most significant bit first.
  void Code(std::uint32_t code, int length) {
    // Bits sends the lowest bit first, so the code is mirrored beforehand: code 3 in 5 bits,
    // 00011, becomes 11000, which is 24.
    std::uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1) << (length - 1 - i);
    Bits(reversed, length);
  }
  // Pads the last partial byte with zero bits. Bytes appended to the vector before this would land
  // ahead of the bits still waiting.
  void Flush() {
    if (filled_ > 0) out_.push_back(static_cast<std::uint8_t>(buffer_));
    buffer_ = 0;
    filled_ = 0;
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t buffer_ = 0;
  int filled_ = 0;
};

// Maps a symbol to its fixed code: 0-255 are literal bytes, 256 ends the block and 257 upwards are
// match lengths. The byte 65 goes out as 0x71 in 8 bits, the end mark as seven zero bits.
void LiteralOrLength(BitWriter& bits, int symbol) {
  if (symbol < 144)
    bits.Code(0x30 + symbol, 8);
  else if (symbol < 256)
    bits.Code(0x190 + symbol - 144, 9);
  else if (symbol < 280)
    bits.Code(symbol - 256, 7);
  else
    bits.Code(0xC0 + symbol - 280, 8);
}

// Each length or distance is sent as the index of the largest base not above it, plus the
// remainder in the number of extra bits listed at the same index.
constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Length must be 3 to 258 and distance 1 to 32768, or the searches below find no proper entry.
// Length 20 at distance 361 gives symbol 269 with remainder 1 in 2 bits, then distance code 16
// with remainder 104 in 7 bits.
void Match(BitWriter& bits, int length, int distance) {
  // Searching from the top gives 258 its own entry without extra bits, rather than 227 plus 31.
  int code = 28;
  while (kLengthBase[code] > length) --code;
  LiteralOrLength(bits, 257 + code);
  bits.Bits(length - kLengthBase[code], kLengthExtra[code]);
  int dcode = 29;
  while (kDistanceBase[dcode] > distance) --dcode;
  bits.Code(dcode, 5);
  bits.Bits(distance - kDistanceBase[dcode], kDistanceExtra[dcode]);
}

// Appends to the output without clearing it, so the caller's header bytes stay in front. Empty
// data still yields a valid block holding just the end mark.
void Deflate(const std::vector<std::uint8_t>& data, std::vector<std::uint8_t>& out) {
  constexpr int kWindow = 32768;
  constexpr int kMinMatch = 3;
  constexpr int kMaxMatch = 258;
  constexpr int kHashBits = 15;
  constexpr int kMaxChain = 64;
  // For each hash, head holds the newest position and previous links every position to the next
  // older one with that hash; -1 ends a chain.
  std::vector<int> head(1 << kHashBits, -1);
  std::vector<int> previous(data.size(), -1);
  const auto hash = [&](std::size_t at) {
    const std::uint32_t v = data[at] | data[at + 1] << 8 | data[at + 2] << 16;
    // Keeps the top 15 bits of the product. Different triples may share a hash, which costs time
    // but not correctness, since candidates are compared byte by byte.
    return static_cast<int>((v * 2654435761u) >> (32 - kHashBits));
  };
  const auto insert = [&](std::size_t at) {
    // The last two positions have no three bytes to hash and are left out.
    if (at + kMinMatch > data.size()) return;
    const int h = hash(at);
    previous[at] = head[h];
    head[h] = static_cast<int>(at);
  };

  BitWriter bits(out);
  bits.Bits(1, 1);  // the last block
  bits.Bits(1, 2);  // fixed Huffman codes
  std::size_t at = 0;
  while (at < data.size()) {
    int bestLength = 0;
    int bestDistance = 0;
    if (at + kMinMatch <= data.size()) {
      const std::size_t limit = std::min<std::size_t>(kMaxMatch, data.size() - at);
      int candidate = head[hash(at)];
      for (int chain = 0; candidate >= 0 && chain < kMaxChain; ++chain) {
        const int distance = static_cast<int>(at) - candidate;
        // Chains run from newest to oldest, so all later candidates would be even farther away.
        if (distance > kWindow) break;
        // The match may run past the current position into the bytes it is producing. Ten equal
        // bytes thus become one literal and a match of length 9 at distance 1.
        std::size_t length = 0;
        while (length < limit && data[candidate + length] == data[at + length]) ++length;
        // On equal lengths the earlier find stays, which is the nearer one and never needs more
        // distance bits.
        if (static_cast<int>(length) > bestLength) {
          bestLength = static_cast<int>(length);
          bestDistance = distance;
          if (length == limit) break;
        }
        candidate = previous[candidate];
      }
    }
    if (bestLength >= kMinMatch) {
      Match(bits, bestLength, bestDistance);
      // Positions inside the match are indexed too, so that later matches can start in the middle
      // of it.
      for (int i = 0; i < bestLength; ++i) insert(at + i);
      at += bestLength;
    } else {
      LiteralOrLength(bits, data[at]);
      insert(at);
      ++at;
    }
  }
  LiteralOrLength(bits, 256);
  bits.Flush();
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts the body alone, while the CRC covers the type and the body. The type's
// terminating zero is not written.
void Chunk(std::vector<std::uint8_t>& png, const char (&type)[5],
           const std::vector<std::uint8_t>& body) {
  PutBigEndian(png, static_cast<std::uint32_t>(body.size()));
  // An offset rather than a pointer, because the insertions may move the vector's storage.
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), body.begin(), body.end());
  PutBigEndian(png, Crc32(png.data() + start, png.size() - start));
}

std::vector<std::uint8_t> Png(int width, int height, std::uint8_t bitDepth, std::uint8_t colourType,
                              const std::vector<std::uint8_t>& palette,
                              const std::vector<std::uint8_t>& filteredRows) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {bitDepth, colourType, 0, 0, 0});
  Chunk(png, "IHDR", header);
  if (!palette.empty()) Chunk(png, "PLTE", palette);
  Chunk(png, "IDAT", ZlibCompress(filteredRows));
  Chunk(png, "IEND", {});
  return png;
}

void CheckSize(int width, int height, std::size_t bytes, std::size_t bytesPerPixel) {
  // The signs are tested first, so the casts in the product never see a negative number.
  if (width <= 0 || height <= 0 ||
      bytes != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bytesPerPixel)
    throw std::invalid_argument("PNG: the pixels do not fill the picture's size");
}

}  // namespace

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  struct Table {
    std::uint32_t entry[256];
    // The table is computed at compile time, one entry for each value of the low byte.
    constexpr Table() : entry() {
      for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        entry[n] = c;
      }
    }
  };
  static constexpr Table kTable;
  // Inverting on entry and on exit lets a caller pass one call's result as the next call's crc and
  // get the checksum of the joined data.
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = kTable.entry[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t Adler32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // Reducing at every byte keeps both sums below 65521, so each fits its half of the result. The
    // single byte 97 gives 0x00620062.
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

std::vector<std::uint8_t> ZlibCompress(const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out = {0x78, 0x01};  // deflate, 32 KB window, header check
  Deflate(data, out);
  // The checksum is taken over the uncompressed data and stored high byte first, unlike the bits
  // of the deflate stream.
  PutBigEndian(out, Adler32(data.data(), data.size()));
  return out;
}

std::vector<std::uint8_t> EncodeIndexedPng(int width, int height,
                                           const std::vector<std::uint8_t>& indices,
                                           const std::vector<std::uint32_t>& palette) {
  CheckSize(width, height, indices.size(), 1);
  if (palette.empty() || palette.size() > 256)
    throw std::invalid_argument("PNG: a palette holds 1 to 256 colours");
  std::vector<std::uint8_t> plte;
  for (const std::uint32_t rgb : palette)
    plte.insert(plte.end(), {static_cast<std::uint8_t>(rgb >> 16),
                             static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)});
  // Sixteen colours fit four bits a pixel, half the data to pack.
  const bool nibbles = palette.size() <= 16;
  std::vector<std::uint8_t> rows;
  for (int y = 0; y < height; ++y) {
    rows.push_back(0);  // no filter
    const std::uint8_t* row = indices.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      // This check also guarantees that an index fits its nibble when two pixels share a byte.
      if (row[x] >= palette.size()) throw std::invalid_argument("PNG: index outside the palette");
      // The left pixel takes the high nibble: indices 1, 2, 3 become 0x12, 0x30. Every row's first
      // pixel pushes a new byte, so the filter byte is never altered and an odd row ends in a zero
      // nibble.
      if (!nibbles)
        rows.push_back(row[x]);
      else if (x % 2 == 0)
        rows.push_back(static_cast<std::uint8_t>(row[x] << 4));
      else
        rows.back() |= row[x];
    }
  }
  return Png(width, height, nibbles ? 4 : 8, 3, plte, rows);
}

std::vector<std::uint8_t> EncodeRgbaPng(int width, int height,
                                        const std::vector<std::uint8_t>& rgba) {
  CheckSize(width, height, rgba.size(), 4);
  std::vector<std::uint8_t> rows;
  // One extra byte a row for the filter type.
  rows.reserve(rgba.size() + height);
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    rows.push_back(0);
    rows.insert(rows.end(), rgba.begin() + y * stride, rgba.begin() + (y + 1) * stride);
  }
  return Png(width, height, 8, 6, {}, rows);
}

bool WriteBinaryFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so a write that fails only then still shows in the state
  // returned below.
  file.close();
  return static_cast<bool>(file);
}

}  // namespace rooster::platform::pixels
