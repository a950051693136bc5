#include "platform/terminal/key_decoder.h"

#include <optional>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/pc_keyboard.h"

namespace rooster::platform {

namespace {

constexpr char kEscape = '\x1B';
constexpr char kCtrlC = '\x03';

// Longer than any key a terminal sends; a run of parameter bytes beyond this
// is noise, and waiting for its end would hold up every key behind it.
constexpr std::size_t kLongestSequence = 32;

enum Modifier { kShift = 1, kAlt = 2, kCtrl = 4 };

using pc::ScanCodes;

// A key found in a sequence, with the modifiers the sequence itself implies.
struct FoundKey {
  ScanCodes codes;
  int modifiers = 0;
};

std::string ExtendedKey(const FoundKey& key, int modifiers) {
  modifiers |= key.modifiers;
  return keys::Extended(
      pc::ScanCodeWith(key.codes, modifiers & kShift, modifiers & kCtrl, modifiers & kAlt));
}

// xterm's modifier parameter: 1 + (Shift 1 | Alt 2 | Ctrl 4 | Meta 8); Meta counts as Alt.
int ModifiersFromParameter(int parameter) {
  if (parameter < 2 || parameter > 16) return 0;
  const int bits = parameter - 1;
  return (bits & (kShift | kAlt | kCtrl)) | ((bits & 8) ? kAlt : 0);
}

// The keys of ESC [ n ~ (VT220, Linux console, xterm, rxvt). The numbers
// past F12 are the rxvt / Linux console Shift+F3..F10.
struct NumberedKey {
  int number;
  FoundKey key;
};
constexpr NumberedKey kNumberedKeys[] = {
    {1, {pc::kHome}},
    {2, {pc::kIns}},
    {3, {pc::kDel}},
    {4, {pc::kEnd}},
    {5, {pc::kPgUp}},
    {6, {pc::kPgDn}},
    {7, {pc::kHome}},
    {8, {pc::kEnd}},
    {11, {pc::FunctionKey(1)}},
    {12, {pc::FunctionKey(2)}},
    {13, {pc::FunctionKey(3)}},
    {14, {pc::FunctionKey(4)}},
    {15, {pc::FunctionKey(5)}},
    {17, {pc::FunctionKey(6)}},
    {18, {pc::FunctionKey(7)}},
    {19, {pc::FunctionKey(8)}},
    {20, {pc::FunctionKey(9)}},
    {21, {pc::FunctionKey(10)}},
    {23, {pc::kF11}},
    {24, {pc::kF12}},
    {25, {pc::FunctionKey(3), kShift}},
    {26, {pc::FunctionKey(4), kShift}},
    {28, {pc::FunctionKey(5), kShift}},
    {29, {pc::FunctionKey(6), kShift}},
    {31, {pc::FunctionKey(7), kShift}},
    {32, {pc::FunctionKey(8), kShift}},
    {33, {pc::FunctionKey(9), kShift}},
    {34, {pc::FunctionKey(10), kShift}},
};

std::optional<FoundKey> KeyOfNumber(int n) {
  for (const NumberedKey& entry : kNumberedKeys)
    if (entry.number == n) return entry.key;
  return std::nullopt;
}

// The keys of ESC [ <letter> and ESC O <letter> that both forms share.
struct LetteredKey {
  char letter;
  ScanCodes codes;
};
constexpr LetteredKey kLetteredKeys[] = {
    {'A', pc::kUp},
    {'B', pc::kDown},
    {'C', pc::kRight},
    {'D', pc::kLeft},
    {'H', pc::kHome},
    {'F', pc::kEnd},
    {'P', pc::FunctionKey(1)},
    {'Q', pc::FunctionKey(2)},
    {'R', pc::FunctionKey(3)},
    {'S', pc::FunctionKey(4)},
    {'Z', pc::kBackTab},
};

std::optional<FoundKey> KeyOfFinalLetter(char final) {
  for (const LetteredKey& entry : kLetteredKeys)
    if (entry.letter == final) return FoundKey{entry.codes};
  return std::nullopt;
}

// rxvt: ESC [ a..d are the shifted arrows, ESC O a..d the Ctrl ones.
std::optional<FoundKey> RxvtArrow(char final, int modifier) {
  switch (final) {
    case 'a':
      return FoundKey{pc::kUp, modifier};
    case 'b':
      return FoundKey{pc::kDown, modifier};
    case 'c':
      return FoundKey{pc::kRight, modifier};
    case 'd':
      return FoundKey{pc::kLeft, modifier};
    default:
      return std::nullopt;
  }
}

// The keypad in application mode: ESC O and a letter for the key. Its
// operators and Enter give their characters. With NumLock off (and then only:
// with NumLock on it sends plain digits) rxvt-unicode, mlterm and st send the
// digit keys here too, and on a PC those are the cursor keys: 4 is Left,
// 7 Home, 0 Ins, '.' Del, and 5 is no key at all.
struct KeypadKey {
  char letter;
  char character;  // or 0 for the cursor key
  ScanCodes codes;
};
constexpr ScanCodes kNoCodes{0, 0, 0, 0};
constexpr KeypadKey kKeypadKeys[] = {
    {'M', '\r', kNoCodes}, {'j', '*', kNoCodes}, {'k', '+', kNoCodes}, {'l', ',', kNoCodes},
    {'m', '-', kNoCodes},  {'o', '/', kNoCodes}, {'p', 0, pc::kIns},   {'n', 0, pc::kDel},
    {'q', 0, pc::kEnd},    {'r', 0, pc::kDown},  {'s', 0, pc::kPgDn},  {'t', 0, pc::kLeft},
    {'u', 0, kNoCodes},    {'v', 0, pc::kRight}, {'w', 0, pc::kHome},  {'x', 0, pc::kUp},
    {'y', 0, pc::kPgUp},
};

const KeypadKey* KeypadKeyOf(char final) {
  for (const KeypadKey& key : kKeypadKeys)
    if (key.letter == final) return &key;
  return nullptr;
}

// Numeric parameters separated by ';' (an empty one is 0); nullopt when the
// text holds anything else, such as the private markers < = > ? or ':'.
std::optional<std::vector<int>> ParseParameters(std::string_view text) {
  std::vector<int> values{0};
  for (char c : text) {
    if (c == ';') {
      values.push_back(0);
    } else if (c >= '0' && c <= '9') {
      if (values.back() < 10000) values.back() = values.back() * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return values;
}

std::optional<int> AltScanCode(const std::string& key) {
  if (key.size() != 1) return std::nullopt;
  return pc::AltScanCode(key[0]);
}

bool IsFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }
bool IsParameterByte(char c) { return c >= 0x30 && c <= 0x3F; }
// rxvt ends Shift sequences with '$', which ECMA-48 counts as an intermediate byte.
bool IsIntermediateByte(char c) { return c >= 0x20 && c <= 0x2F && c != '$'; }
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

class Decoder {
 public:
  Decoder(std::string_view bytes, bool final, const KeyStrings& terminalKeys)
      : bytes_(bytes), final_(final), terminalKeys_(terminalKeys) {}

  DecodeResult Run() {
    std::size_t pos = 0;
    while (pos < bytes_.size() && !result_.interrupted) {
      const Step step = DecodeAt(pos);
      if (step.incomplete) break;
      pos += step.length;
    }
    result_.consumed = pos;
    return std::move(result_);
  }

 private:
  struct Step {
    std::size_t length = 0;
    bool incomplete = false;
  };

  std::string_view bytes_;
  bool final_;
  const KeyStrings& terminalKeys_;
  DecodeResult result_;

  void Emit(std::string key) { result_.keys.push_back(std::move(key)); }
  void Emit(char c) { result_.keys.emplace_back(1, c); }
  Step Used(std::size_t length) const { return {length, false}; }
  Step Incomplete() const { return {0, true}; }
  // What is left of a sequence that never got its end, once nothing more can come.
  Step Unfinished(std::size_t start) const {
    if (final_ || bytes_.size() - start > kLongestSequence) return Used(bytes_.size() - start);
    return Incomplete();
  }

  Step DecodeAt(std::size_t pos) {
    if (bytes_[pos] == kEscape) return DecodeEscape(pos);
    return DecodeOrdinary(pos);
  }

  Step DecodeOrdinary(std::size_t pos) {
    const char c = bytes_[pos];
    switch (c) {
      case kCtrlC:
        result_.interrupted = true;
        return Used(1);
      case '\r':
      case '\n':
        Emit('\r');
        return Used(1);
      case '\x7F':
      case '\b':
        Emit('\b');
        return Used(1);
      case '\0':  // Ctrl-Space: a lone 0 would read as half an extended key
        return Used(1);
      default:
        break;
    }
    if (static_cast<unsigned char>(c) < 0x80) {
      Emit(c);
      return Used(1);
    }
    return DecodeUtf8Character(pos);
  }

  Step DecodeUtf8Character(std::size_t pos) {
    const auto lead = static_cast<unsigned char>(bytes_[pos]);
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0) return Used(1);
    if (pos + length > bytes_.size()) {
      for (std::size_t i = pos + 1; i < bytes_.size(); ++i)
        if (!IsContinuationByte(bytes_[i])) return Used(1);
      return Unfinished(pos);
    }
    std::size_t end = pos;
    const auto character = cp437::DecodeUtf8(bytes_, end);
    if (!character) return Used(1);
    // The PC's pictographs (☺ ♪ ← ⌂ ...) share their codes with the control
    // characters: typed, they would arrive as Enter, Esc or Backspace. Only
    // the codes above ASCII are characters a key can give.
    const auto code = cp437::FromUnicode(*character);
    if (code && *code >= 0x80) Emit(static_cast<char>(*code));
    return Used(end - pos);
  }

  // One of the terminal's own key strings at `pos`; nullopt when none is, or
  // when the bytes so far are the start of one and more may come.
  std::optional<Step> DecodeTerminalKey(std::size_t pos) {
    const std::string_view rest = bytes_.substr(pos);
    const KeyString* found = nullptr;
    bool mayGrow = false;
    for (const KeyString& key : terminalKeys_) {
      if (rest.substr(0, key.bytes.size()) == key.bytes) {
        if (!found || key.bytes.size() > found->bytes.size()) found = &key;
      } else if (key.bytes.size() > rest.size() && key.bytes.compare(0, rest.size(), rest) == 0) {
        mayGrow = true;
      }
    }
    if (mayGrow && !final_) return Incomplete();
    if (!found) return std::nullopt;
    Emit(ExtendedKey({found->codes}, 0));
    return Used(found->bytes.size());
  }

  Step DecodeEscape(std::size_t pos) {
    if (const std::optional<Step> step = DecodeTerminalKey(pos)) return *step;
    if (pos + 1 == bytes_.size()) {
      if (!final_) return Incomplete();
      Emit(kEscape);
      return Used(1);
    }
    switch (bytes_[pos + 1]) {
      case '[':
        return DecodeCsi(pos);
      case 'O':
        return DecodeSs3(pos);
      case kEscape:  // Esc pressed twice, or Esc before a sequence
        Emit(kEscape);
        return Used(1);
      default:
        return DecodeAlt(pos);
    }
  }

  // Alt+key arrives as ESC and the key. The PC gives the Alt combinations of
  // letters, digits, '-' and '=' as extended keys and no others, so the key
  // decoded after the ESC is replaced by its Alt key or dropped.
  Step DecodeAlt(std::size_t pos) {
    const std::size_t keysBefore = result_.keys.size();
    const Step inner = DecodeOrdinary(pos + 1);
    if (inner.incomplete) return inner;
    if (result_.keys.size() > keysBefore) {
      const std::optional<int> alt = AltScanCode(result_.keys.back());
      result_.keys.pop_back();
      if (alt) Emit(keys::Extended(*alt));
    }
    return Used(inner.length + 1);
  }

  // ESC [ or ESC O with nothing more once the Esc delay is over: Alt+[ (no
  // PC key) or Alt+O.
  Step AltOfIntroducer(std::size_t pos) {
    if (!final_) return Incomplete();
    if (const std::optional<int> alt = AltScanCode(std::string(1, bytes_[pos + 1])))
      Emit(keys::Extended(*alt));
    return Used(2);
  }

  Step DecodeCsi(std::size_t pos) {
    std::size_t i = pos + 2;
    if (i == bytes_.size()) return AltOfIntroducer(pos);
    if (bytes_[i] == '[') return DecodeLinuxFunctionKey(pos);
    if (bytes_[i] == 'O') return DecodeQterminalKeypadCentre(pos);
    const std::size_t parametersStart = i;
    while (i < bytes_.size() && IsParameterByte(bytes_[i])) ++i;
    const std::size_t parametersEnd = i;
    // A terminal's answer to a question (its modes, its kind) has a private
    // marker and may end in "$y", where '$' is an intermediate byte after all.
    const bool answer = parametersEnd > parametersStart && bytes_[parametersStart] >= '<';
    while (i < bytes_.size() && (IsIntermediateByte(bytes_[i]) || (answer && bytes_[i] == '$')))
      ++i;
    if (i == bytes_.size()) return Unfinished(pos);
    const char final = bytes_[i];
    if (!IsFinalByte(final) && final != '$') return Used(i - pos);  // broken off: drop what came
    if (parametersEnd == i) {
      const auto parameters =
          ParseParameters(bytes_.substr(parametersStart, parametersEnd - parametersStart));
      if (parameters) EmitCsiKey(*parameters, final);
    }
    return Used(i + 1 - pos);
  }

  void EmitCsiKey(const std::vector<int>& parameters, char final) {
    std::optional<FoundKey> key;
    int modifiers = 0;
    switch (final) {
      case '~':
        key = KeyOfNumber(parameters[0]);
        if (parameters.size() >= 2) modifiers = ModifiersFromParameter(parameters[1]);
        break;
      case '^':
        key = KeyOfNumber(parameters[0]);
        modifiers = kCtrl;
        break;
      case '$':
        key = KeyOfNumber(parameters[0]);
        modifiers = kShift;
        break;
      case '@':
        key = KeyOfNumber(parameters[0]);
        modifiers = kCtrl | kShift;
        break;
      default:
        key = KeyOfFinalLetter(final);
        if (!key) key = RxvtArrow(final, kShift);
        if (parameters.size() >= 2) modifiers = ModifiersFromParameter(parameters[1]);
        break;
    }
    if (key) Emit(ExtendedKey(*key, modifiers));
  }

  // qterminal sends the keypad's 5 with NumLock off as ESC [ O E: no key, as
  // elsewhere. Any other letter after ESC [ O stays a letter typed after a
  // sequence the program never asked for (a focus report).
  Step DecodeQterminalKeypadCentre(std::size_t pos) {
    if (pos + 3 >= bytes_.size()) return Unfinished(pos);
    return Used(bytes_[pos + 3] == 'E' ? 4 : 3);
  }

  // The Linux console sends F1-F5 as ESC [ [ A..E.
  Step DecodeLinuxFunctionKey(std::size_t pos) {
    if (pos + 3 >= bytes_.size()) return Unfinished(pos);
    const char final = bytes_[pos + 3];
    if (final >= 'A' && final <= 'E') {
      Emit(ExtendedKey({pc::FunctionKey(final - 'A' + 1)}, 0));
      return Used(4);
    }
    return Used(IsFinalByte(final) ? 4 : 3);
  }

  // ESC O: xterm's cursor and F1-F4 keys in application mode (older xterms put
  // a modifier parameter before the letter), rxvt's Ctrl arrows, the keypad.
  Step DecodeSs3(std::size_t pos) {
    std::size_t i = pos + 2;
    if (i == bytes_.size()) return AltOfIntroducer(pos);
    while (i < bytes_.size() && IsParameterByte(bytes_[i])) ++i;
    if (i == bytes_.size()) return Unfinished(pos);
    const char final = bytes_[i];
    if (!IsFinalByte(final)) return Used(i - pos);
    const auto parameters = ParseParameters(bytes_.substr(pos + 2, i - pos - 2));
    if (parameters) EmitSs3Key(*parameters, final);
    return Used(i + 1 - pos);
  }

  void EmitSs3Key(const std::vector<int>& parameters, char final) {
    if (const KeypadKey* keypad = KeypadKeyOf(final)) {
      if (keypad->character) {
        Emit(keypad->character);
      } else if (keypad->codes.plain != 0) {
        Emit(ExtendedKey({keypad->codes}, ModifiersFromParameter(parameters.back())));
      }
      return;
    }
    std::optional<FoundKey> key = KeyOfFinalLetter(final);
    if (!key) key = RxvtArrow(final, kCtrl);
    if (key) Emit(ExtendedKey(*key, ModifiersFromParameter(parameters.back())));
  }
};

}  // namespace

DecodeResult DecodeKeys(std::string_view bytes, bool final, const KeyStrings& terminalKeys) {
  return Decoder(bytes, final, terminalKeys).Run();
}

}  // namespace rooster::platform
