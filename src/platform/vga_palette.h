// The VGA's 16-colour text palette, the colours the PC showed. Every front
// end that can choose its own colours draws with these.
#pragma once

#include <array>
#include <cstdint>

namespace rooster::platform {

// 0xRRGGBB by PC colour number: black, blue, green, cyan, red, magenta,
// brown, light grey, then the same eight bright.
inline constexpr std::array<std::uint32_t, 16> kVgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace rooster::platform
