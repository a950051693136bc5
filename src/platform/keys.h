// Key strings as the console delivers them: one character for an ordinary
// key, character 0 followed by the PC scan code for an extended key.
#pragma once

#include <string>
#include <string_view>

namespace rooster::keys {

inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kBackspace = "\b";
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kEsc = "\x1b";

namespace scan {
inline constexpr int kF1 = 59;  // F1-F10 are 59-68
inline constexpr int kF9 = 67;
inline constexpr int kF10 = 68;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
inline constexpr int kShiftF1 = 84;  // Shift+F1-F10 are 84-93
inline constexpr int kCtrlF1 = 94;   // Ctrl+F1-F10 are 94-103
inline constexpr int kAltF1 = 104;   // Alt+F1-F10 are 104-113
inline constexpr int kCtrlLeft = 115;
inline constexpr int kCtrlRight = 116;
inline constexpr int kCtrlEnd = 117;
inline constexpr int kCtrlPgDn = 118;
inline constexpr int kCtrlHome = 119;
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;
inline constexpr int kCtrlPgUp = 132;
}  // namespace scan

inline std::string Extended(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

inline constexpr std::string_view kF9{"\0C", 2};
inline constexpr std::string_view kHome{"\0G", 2};
inline constexpr std::string_view kPgUp{"\0I", 2};
inline constexpr std::string_view kLeft{"\0K", 2};
inline constexpr std::string_view kRight{"\0M", 2};
inline constexpr std::string_view kEnd{"\0O", 2};
inline constexpr std::string_view kPgDn{"\0Q", 2};
inline constexpr std::string_view kIns{"\0R", 2};
inline constexpr std::string_view kDel{"\0S", 2};

}  // namespace rooster::keys
