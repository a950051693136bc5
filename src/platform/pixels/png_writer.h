// PNG files of rendered screens, for screenshots, icons and test failures.
// Self-contained, so the renderer's library needs nothing beyond the C++
// standard library wherever it is built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rooster::platform::pixels {

// One palette index per pixel, row by row, with the palette as 0xRRGGBB
// (at most 256 colours).
std::vector<std::uint8_t> EncodeIndexedPng(int width, int height,
                                           const std::vector<std::uint8_t>& indices,
                                           const std::vector<std::uint32_t>& palette);
// R, G, B, A bytes per pixel, row by row.
std::vector<std::uint8_t> EncodeRgbaPng(int width, int height,
                                        const std::vector<std::uint8_t>& rgba);

// The zlib stream PNG keeps its pixels in (exposed for its tests).
std::vector<std::uint8_t> ZlibCompress(const std::vector<std::uint8_t>& data);
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size);

// Writes bytes to a file; false (with errno set by the library) when it cannot.
bool WriteBinaryFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace rooster::platform::pixels
