// The PC's enhanced keyboard as its BIOS reports it: the scan codes a key
// gives plain and with each modifier, and the key Alt was held with. Every
// front end turns its own key events into these, so that a key means the
// same to the game whichever way it was typed.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

#include "platform/keys.h"

namespace rooster::platform::pc {

struct ScanCodes {
  int plain, shift, ctrl, alt;
};

constexpr ScanCodes FunctionKey(int n) {  // F1-F10
  return {keys::scan::kF1 + n - 1, keys::scan::kShiftF1 + n - 1, keys::scan::kCtrlF1 + n - 1,
          keys::scan::kAltF1 + n - 1};
}
inline constexpr ScanCodes kF11{keys::scan::kF11, 135, 137, 139};
inline constexpr ScanCodes kF12{keys::scan::kF12, 136, 138, 140};
inline constexpr ScanCodes kHome{keys::scan::kHome, keys::scan::kHome, keys::scan::kCtrlHome, 151};
inline constexpr ScanCodes kUp{keys::scan::kUp, keys::scan::kUp, 141, 152};
inline constexpr ScanCodes kPgUp{keys::scan::kPgUp, keys::scan::kPgUp, keys::scan::kCtrlPgUp, 153};
inline constexpr ScanCodes kLeft{keys::scan::kLeft, keys::scan::kLeft, keys::scan::kCtrlLeft, 155};
inline constexpr ScanCodes kRight{keys::scan::kRight, keys::scan::kRight, keys::scan::kCtrlRight,
                                  157};
inline constexpr ScanCodes kEnd{keys::scan::kEnd, keys::scan::kEnd, keys::scan::kCtrlEnd, 159};
inline constexpr ScanCodes kDown{keys::scan::kDown, keys::scan::kDown, 145, 160};
inline constexpr ScanCodes kPgDn{keys::scan::kPgDn, keys::scan::kPgDn, keys::scan::kCtrlPgDn, 161};
inline constexpr ScanCodes kIns{keys::scan::kIns, keys::scan::kIns, 146, 162};
inline constexpr ScanCodes kDel{keys::scan::kDel, keys::scan::kDel, 147, 163};
inline constexpr ScanCodes kBackTab{15, 15, 15, 15};

// Alt wins over Ctrl, Ctrl over Shift, as with the BIOS.
constexpr int ScanCodeWith(const ScanCodes& codes, bool shift, bool ctrl, bool alt) {
  return alt ? codes.alt : ctrl ? codes.ctrl : shift ? codes.shift : codes.plain;
}

// The scan code of Alt with the key that types `c`: the letter rows Q-P,
// A-L and Z-M (either case), the digit row and the two keys after it.
constexpr std::optional<int> AltScanCode(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM", "1234567890-="};
  constexpr int kFirstCodes[] = {16, 30, 44, 120};
  for (std::size_t row = 0; row < std::size(kRows); ++row) {
    const std::size_t at = kRows[row].find(c);
    if (at != std::string_view::npos) return kFirstCodes[row] + static_cast<int>(at);
  }
  return std::nullopt;
}

}  // namespace rooster::platform::pc
