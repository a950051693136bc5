// Reads the bytes a terminal sent, one read per line in hex (as
// scripts/terminal-probe.py logs them), and prints the keys the game's
// decoder makes of each line, with the key strings of TERM's terminfo entry:
// what scripts/terminals.sh compares with what each key should be.
#include <unistd.h>

#include <iostream>
#include <sstream>
#include <string>

#include "platform/keys.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_description.h"

// clang-format off
#include <curses.h>
#include <term.h>
// clang-format on

namespace {

std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

std::string NameOf(const std::string& key) {
  if (key.size() == 2 && key[0] == '\0') {
    switch (static_cast<unsigned char>(key[1])) {
      case 72:
        return "Up";
      case 80:
        return "Down";
      case 75:
        return "Left";
      case 77:
        return "Right";
      case 71:
        return "Home";
      case 79:
        return "End";
      case 73:
        return "PgUp";
      case 81:
        return "PgDn";
      case 82:
        return "Ins";
      case 83:
        return "Del";
      case 16:
        return "Alt+Q";
      default:
        return "ext" + std::to_string(static_cast<unsigned char>(key[1]));
    }
  }
  const auto c = static_cast<unsigned char>(key[0]);
  if (key.size() == 1 && c > 0x20 && c < 0x7F) return key;
  return "chr" + std::to_string(c);
}

}  // namespace

int main() {
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
    std::cerr << "key_reader: no terminfo entry for TERM\n";
    return 1;
  }
  const rooster::platform::KeyStrings keys = rooster::platform::DescribedKeyStrings();
  for (std::string line; std::getline(std::cin, line);) {
    std::istringstream fields(line);
    std::string time;
    std::string hex;
    fields >> time >> hex;
    const rooster::platform::DecodeResult result =
        rooster::platform::DecodeKeys(FromHex(hex), true, keys);
    std::cout << time;
    for (const std::string& key : result.keys) std::cout << ' ' << NameOf(key);
    if (result.keys.empty()) std::cout << " -";
    std::cout << '\n';
  }
  return 0;
}
