/*
 * Feeds DecodeKeys the bytes terminals send and checks the PC keys it returns, how many bytes it
 * consumed and whether Ctrl-C interrupted it. The second argument, final, says that the Esc delay
 * has run out, so that an unfinished sequence can no longer be completed. Tables of whole
 * sequences go through one parameterised test in both states; separate tests cover unfinished
 * input, Ctrl-C and pseudo-random bytes. The last part also passes the key strings a terminal
 * describes for itself, which take precedence over the built-in table.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"

namespace rooster::platform {
namespace {

using Keys = std::vector<std::string>;

// An extended key is two bytes, NUL and then the scan code; Ext(72) is the Up arrow.
std::string Ext(int scanCode) { return keys::Extended(scanCode); }
// Built from a number because codes above 127 are CP437 characters: Ch(137) is e diaeresis as one
// byte, not its UTF-8 form.
std::string Ch(int code) { return std::string(1, static_cast<char>(code)); }
// Each character as Alt+character: ESC before it.
std::string EscBefore(std::string_view characters) {
  // "19" becomes ESC 1 ESC 9. The loop goes byte by byte, so a UTF-8 character would be torn
  // apart; the Alt cases write theirs out by hand.
  std::string bytes;
  for (char c : characters) bytes += std::string("\x1B") + c;
  return bytes;
}

// One input and the keys it must give. The first field is just the label shown when a case fails.
struct KeyCase {
  const char* terminal;
  // A literal converts to std::string only up to its first NUL, so a case with a NUL in it has to
  // pass the length as well.
  std::string bytes;
  Keys expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase. Without it a failure would not show the label.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.terminal; }

class CompleteSequences : public ::testing::TestWithParam<KeyCase> {};

// Every sequence is decoded whole, both with more bytes possibly to come and
// after the Esc delay: a complete sequence must not wait for the delay.
TEST_P(CompleteSequences, GiveTheirKeys) {
  const KeyCase& c = GetParam();
  for (bool final : {false, true}) {
    const DecodeResult result = DecodeKeys(c.bytes, final);
    EXPECT_EQ(result.keys, c.expected) << (final ? "final" : "not final");
    // Bytes that give no key must be consumed too: the euro sign yields an empty key list but uses
    // up its three bytes. Left unconsumed, they would come back on the next call.
    EXPECT_EQ(result.consumed, c.bytes.size());
    EXPECT_FALSE(result.interrupted);
  }
}

// Esc before an arrow shows that the second ESC settles the first: ESC ESC [ A is the Esc key and
// then Up, without waiting for the delay. CR and LF both become "\r", and DEL and Ctrl-H both
// become "\b", so the game has one string to test for each key.
INSTANTIATE_TEST_SUITE_P(
    OrdinaryKeys, CompleteSequences,
    ::testing::Values(KeyCase{"letters and digits", "aZ5", {"a", "Z", "5"}},
                      KeyCase{"punctuation and blank", " ?~", {" ", "?", "~"}},
                      KeyCase{"CR is Enter", "\r", {"\r"}}, KeyCase{"LF is Enter", "\n", {"\r"}},
                      KeyCase{"DEL is Backspace", "\x7F", {"\b"}},
                      KeyCase{"Ctrl-H is Backspace", "\b", {"\b"}}, KeyCase{"Tab", "\t", {"\t"}},
                      KeyCase{"other control bytes as themselves", "\x01\x1A", {Ch(1), Ch(26)}},
                      KeyCase{"NUL is dropped", std::string("\0x", 2), {"x"}},
                      KeyCase{"Esc before an arrow", "\x1B\x1B[A", {"\x1B", Ext(72)}}));

// A character is decoded to its code point and then looked up in CP437: C3 AB is U+00EB, code 137,
// and E2 95 90 is U+2550, code 205. Malformed input loses only its bad bytes, so the q after a
// lone C3 survives. CP437's pictographs share their codes with control keys (the note is 13, the
// heart 3), so typing one must not act as Enter or Ctrl-C.
INSTANTIATE_TEST_SUITE_P(
    Utf8, CompleteSequences,
    ::testing::Values(KeyCase{"e diaeresis", "\xC3\xAB", {Ch(137)}},
                      KeyCase{"three-byte box drawing", "\xE2\x95\x90", {Ch(205)}},
                      KeyCase{"euro sign has no CP437 code", "\xE2\x82\xAC", {}},
                      KeyCase{"pictographs of the control codes are no keys",
                              "\xE2\x99\xAA\xE2\x86\x90\xE2\x97\x98\xE2\x99\xA5\xE2\x8C\x82x",
                              {"x"}},  // ♪ ← ◘ ♥ ⌂: Enter, Esc, Backspace, Ctrl-C, DEL
                      KeyCase{"emoji has no CP437 code", "a\xF0\x9F\x98\x80z", {"a", "z"}},
                      KeyCase{"stray continuation byte", "\x80\xBFq", {"q"}},
                      KeyCase{"overlong encoding", "\xC0\xAF!", {"!"}},
                      KeyCase{"lead byte broken off", "\xC3q", {"q"}},
                      KeyCase{"bytes that never start UTF-8", "\xFE\xFF", {}},
                      KeyCase{"encoded surrogate", "\xED\xA0\x80x", {"x"}}));

// The modifier parameter is 1 plus Shift 1, Alt 2, Ctrl 4. So 6 is Ctrl+Shift and counts as Ctrl,
// and 7 is Ctrl+Alt and counts as Alt: Alt outranks Ctrl, which outranks Shift. Function keys F1
// to F10 run on from a base for each modifier, 84 for Shift, 94 for Ctrl and 104 for Alt, so
// Alt+F10 is 104 + 9 = 113.
INSTANTIATE_TEST_SUITE_P(
    Xterm, CompleteSequences,
    ::testing::Values(
        KeyCase{"F1-F4 (SS3)", "\x1BOP\x1BOQ\x1BOR\x1BOS", {Ext(59), Ext(60), Ext(61), Ext(62)}},
        KeyCase{"F5-F8", "\x1B[15~\x1B[17~\x1B[18~\x1B[19~", {Ext(63), Ext(64), Ext(65), Ext(66)}},
        KeyCase{"F9 F10 F11 F12",
                "\x1B[20~\x1B[21~\x1B[23~\x1B[24~",
                {Ext(67), Ext(68), Ext(133), Ext(134)}},
        KeyCase{
            "cursor keys (CSI)", "\x1B[A\x1B[B\x1B[C\x1B[D", {Ext(72), Ext(80), Ext(77), Ext(75)}},
        KeyCase{
            "cursor keys (SS3)", "\x1BOA\x1BOB\x1BOC\x1BOD", {Ext(72), Ext(80), Ext(77), Ext(75)}},
        KeyCase{"Home End (CSI and SS3)",
                "\x1B[H\x1B[F\x1BOH\x1BOF",
                {Ext(71), Ext(79), Ext(71), Ext(79)}},
        KeyCase{"Ins Del PgUp PgDn",
                "\x1B[2~\x1B[3~\x1B[5~\x1B[6~",
                {Ext(82), Ext(83), Ext(73), Ext(81)}},
        KeyCase{"Shift+F1 Shift+F5 Shift+F10",
                "\x1B[1;2P\x1B[15;2~\x1B[21;2~",
                {Ext(84), Ext(88), Ext(93)}},
        KeyCase{"Ctrl+F1 Ctrl+F10", "\x1B[1;5P\x1B[21;5~", {Ext(94), Ext(103)}},
        KeyCase{"Alt+F1 Alt+F10", "\x1B[1;3P\x1B[21;3~", {Ext(104), Ext(113)}},
        KeyCase{"Ctrl+arrows", "\x1B[1;5D\x1B[1;5C", {Ext(115), Ext(116)}},
        KeyCase{"Ctrl+Home Ctrl+End", "\x1B[1;5H\x1B[1;5F", {Ext(119), Ext(117)}},
        KeyCase{"Ctrl+PgUp Ctrl+PgDn", "\x1B[5;5~\x1B[6;5~", {Ext(132), Ext(118)}},
        KeyCase{"Shift+arrow is the arrow", "\x1B[1;2A", {Ext(72)}},
        KeyCase{"Ctrl+Shift counts as Ctrl", "\x1B[1;6D", {Ext(115)}},
        KeyCase{"Ctrl+Alt counts as Alt", "\x1B[1;7P", {Ext(104)}},
        KeyCase{"old xterm modifier in SS3", "\x1BO2P\x1BO5Q", {Ext(84), Ext(95)}},
        KeyCase{"keypad operators and Enter in application mode",
                "\x1BOM\x1BOj\x1BOk\x1BOl\x1BOm\x1BOo",
                {"\r", "*", "+", ",", "-", "/"}},
        KeyCase{"Shift+Tab", "\x1B[Z", {Ext(15)}}));

// xterm's parameters 9-16 carry Meta (the Alt key with metaSendsEscape off,
// or a Meta key of its own): Meta is Alt, alone or with Shift and Ctrl.
INSTANTIATE_TEST_SUITE_P(
    XtermMeta, CompleteSequences,
    ::testing::Values(
        KeyCase{"Meta+arrows", "\x1B[1;9D\x1B[1;9C\x1B[1;9A", {Ext(155), Ext(157), Ext(152)}},
        KeyCase{"Meta+F1 Meta+F10", "\x1B[1;9P\x1B[21;9~", {Ext(104), Ext(113)}},
        KeyCase{"Meta+Shift counts as Alt", "\x1B[1;10D\x1B[1;10P", {Ext(155), Ext(104)}},
        KeyCase{"Meta+Alt counts as Alt", "\x1B[1;11D", {Ext(155)}},
        KeyCase{"Meta+Ctrl counts as Alt", "\x1B[1;13D\x1B[1;13P", {Ext(155), Ext(104)}},
        KeyCase{"every modifier counts as Alt", "\x1B[1;16D\x1B[15;16~", {Ext(155), Ext(108)}},
        KeyCase{"old xterm Meta in SS3", "\x1BO9P", {Ext(104)}}));

// The numbers before ~ have gaps, so the key can't be computed from them by one subtraction: F5 is
// 15 but F6 is 17, and F10 is 21. The console's F13 to F20 skip 27 and 30 in the same way and
// stand for Shift+F3 to Shift+F10, so 25 is 84 + 2 = 86. In the console's F1 to F5 a second [
// follows the first, and the letter after it names the key.
INSTANTIATE_TEST_SUITE_P(
    Vt220AndLinuxConsole, CompleteSequences,
    ::testing::Values(KeyCase{"Home Ins Del End PgUp PgDn",
                              "\x1B[1~\x1B[2~\x1B[3~\x1B[4~\x1B[5~\x1B[6~",
                              {Ext(71), Ext(82), Ext(83), Ext(79), Ext(73), Ext(81)}},
                      KeyCase{"Linux console F1-F5",
                              "\x1B[[A\x1B[[B\x1B[[C\x1B[[D\x1B[[E",
                              {Ext(59), Ext(60), Ext(61), Ext(62), Ext(63)}},
                      KeyCase{"VT220 F1-F5",
                              "\x1B[11~\x1B[12~\x1B[13~\x1B[14~\x1B[15~",
                              {Ext(59), Ext(60), Ext(61), Ext(62), Ext(63)}},
                      KeyCase{"F6-F10",
                              "\x1B[17~\x1B[18~\x1B[19~\x1B[20~\x1B[21~",
                              {Ext(64), Ext(65), Ext(66), Ext(67), Ext(68)}},
                      KeyCase{"Linux console Shift+F3..F10 (F13-F20)",
                              "\x1B[25~\x1B[26~\x1B[28~\x1B[29~\x1B[31~\x1B[32~\x1B[33~\x1B[34~",
                              {Ext(86), Ext(87), Ext(88), Ext(89), Ext(90), Ext(91), Ext(92),
                               Ext(93)}}));

// Here the last byte carries the modifier: ^ is Ctrl, $ is Shift and @ is both, which counts as
// Ctrl. So 21^ is Ctrl+F10, 94 + 9 = 103. Small letters depend on what introduces them: ESC O d is
// Ctrl+Left, but ESC [ d is Shift+Left, which gives the plain arrow. A $ right after the number
// ends the key at once, although in a mode report it is followed by one more letter.
INSTANTIATE_TEST_SUITE_P(
    Rxvt, CompleteSequences,
    ::testing::Values(
        KeyCase{"Home End", "\x1B[7~\x1B[8~", {Ext(71), Ext(79)}},
        KeyCase{"Ctrl+Home Ctrl+End Ctrl+PgUp Ctrl+PgDn",
                "\x1B[7^\x1B[8^\x1B[5^\x1B[6^",
                {Ext(119), Ext(117), Ext(132), Ext(118)}},
        KeyCase{"Ctrl+F1 Ctrl+F10", "\x1B[11^\x1B[21^", {Ext(94), Ext(103)}},
        KeyCase{
            "Shift+Ins Shift+Del Shift+Home", "\x1B[2$\x1B[3$\x1B[7$", {Ext(82), Ext(83), Ext(71)}},
        KeyCase{"Shift+F10 via $", "\x1B[21$", {Ext(93)}},
        KeyCase{"Ctrl+Shift+Home via @", "\x1B[7@", {Ext(119)}},
        KeyCase{"Ctrl arrows", "\x1BOd\x1BOc", {Ext(115), Ext(116)}},
        KeyCase{"Shift arrows", "\x1B[a\x1B[b\x1B[c\x1B[d", {Ext(72), Ext(80), Ext(77), Ext(75)}},
        // the keypad with NumLock off: the PC's cursor keys, as rxvt-unicode,
        // mlterm and st send them in application mode and rxvt-unicode out of it
        KeyCase{"keypad arrows (application mode)",
                "\x1BOt\x1BOv\x1BOx\x1BOr",
                {Ext(75), Ext(77), Ext(72), Ext(80)}},
        KeyCase{"keypad Home End PgUp PgDn (application mode)",
                "\x1BOw\x1BOq\x1BOy\x1BOs",
                {Ext(71), Ext(79), Ext(73), Ext(81)}},
        KeyCase{"keypad Ins Del (application mode)", "\x1BOp\x1BOn", {Ext(82), Ext(83)}},
        KeyCase{"keypad 5 is no key", "\x1BOux\x1B[Ey\x1B[Gz", {"x", "y", "z"}},
        KeyCase{"keypad out of application mode",
                "\x1B[D\x1B[7~\x1B[8~\x1B[5~\x1B[6~\x1B[2~\x1B[3~",
                {Ext(75), Ext(71), Ext(79), Ext(73), Ext(81), Ext(82), Ext(83)}},
        KeyCase{"keypad with NumLock on: digits", "4719.0", {"4", "7", "1", "9", ".", "0"}}));

// What fourteen emulators sent under Xvfb (scripts/terminals.sh), for the
// keys whose bytes differ from the tables above: the keypad with NumLock off
// (after the game's smkx), and Home and End where they are no ESC O letter.
INSTANTIATE_TEST_SUITE_P(
    Recorded, CompleteSequences,
    ::testing::Values(
        KeyCase{"xterm, VTE, kitty, alacritty: keypad arrows and Home as the cursor keys",
                "\x1BOD\x1BOC\x1BOA\x1BOB\x1BOH\x1BOF",
                {Ext(75), Ext(77), Ext(72), Ext(80), Ext(71), Ext(79)}},
        KeyCase{"xterm, VTE, kitty: keypad 5", "\x1BOEx", {"x"}},
        KeyCase{"konsole and st: keypad 5", "\x1B[Ex", {"x"}},
        KeyCase{"qterminal: keypad 5", "\x1B[OEx", {"x"}},
        KeyCase{"qterminal: a focus report before a letter", "\x1B[OAx", {"A", "x"}},
        KeyCase{"st: Home and End, on the keypad too", "\x1B[1~\x1B[4~", {Ext(71), Ext(79)}},
        KeyCase{"rxvt-unicode, mlterm, st: keypad with NumLock off",
                "\x1BOt\x1BOv\x1BOx\x1BOr\x1BOw\x1BOq\x1BOy\x1BOs\x1BOp\x1BOn\x1BOu",
                {Ext(75), Ext(77), Ext(72), Ext(80), Ext(71), Ext(79), Ext(73), Ext(81), Ext(82),
                 Ext(83)}},
        KeyCase{"every one of them: Alt+Q once the game has set xterm's metaSendsEscape",
                "\x1Bq",
                {Ext(16)}}));

// Alt+key as terminals send it, ESC and the key, gives the PC's extended key.
INSTANTIATE_TEST_SUITE_P(
    Alt, CompleteSequences,
    ::testing::Values(
        KeyCase{"Alt+Q..P",
                EscBefore("qwertyuiop"),
                {Ext(16), Ext(17), Ext(18), Ext(19), Ext(20), Ext(21), Ext(22), Ext(23), Ext(24),
                 Ext(25)}},
        KeyCase{"Alt+A..L",
                EscBefore("asdfghjkl"),
                {Ext(30), Ext(31), Ext(32), Ext(33), Ext(34), Ext(35), Ext(36), Ext(37), Ext(38)}},
        KeyCase{"Alt+Z..M",
                EscBefore("zxcvbnm"),
                {Ext(44), Ext(45), Ext(46), Ext(47), Ext(48), Ext(49), Ext(50)}},
        KeyCase{"Alt+capital letters as the small ones",
                EscBefore("QAZMP"),
                {Ext(16), Ext(30), Ext(44), Ext(50), Ext(25)}},
        KeyCase{"Alt+1..9 and 0",
                EscBefore("1234567890"),
                {Ext(120), Ext(121), Ext(122), Ext(123), Ext(124), Ext(125), Ext(126), Ext(127),
                 Ext(128), Ext(129)}},
        KeyCase{"Alt+- and Alt+=", EscBefore("-="), {Ext(130), Ext(131)}},
        KeyCase{"other Alt combinations are dropped",
                EscBefore("\r\t\x7F !;]\x01") + "\x1B\xC3\xAB" + "x",
                {"x"}},
        KeyCase{"Alt+key between keys", "1" + EscBefore("9") + "2", {"1", Ext(128), "2"}}));

// What is no key must vanish whole, and the letter behind each sequence shows that none of its
// bytes leaked out as typing. A byte that breaks a sequence off is not part of it and keeps its
// own meaning: ESC [12 and then CR gives Enter, and ESC [1 and then ESC [ B gives Down. An
// unusable modifier such as 99 costs only the modifier, so the arrow remains.
INSTANTIATE_TEST_SUITE_P(
    Noise, CompleteSequences,
    ::testing::Values(
        KeyCase{"unknown CSI sequence dropped whole",
                "\x1B[99~x\x1B[1;5Xy\x1B[?1;2cz",
                {"x", "y", "z"}},
        KeyCase{"focus report and modifyOtherKeys dropped", "\x1B[I\x1B[27;5;13~q", {"q"}},
        KeyCase{"CSI with intermediate byte dropped", "\x1B[1 qa", {"a"}},
        KeyCase{"sub-parameters dropped", "\x1B[1;5:1Aa", {"a"}},
        KeyCase{"CSI broken off by a control byte", "\x1B[12\r", {"\r"}},
        KeyCase{"CSI broken off by a new sequence", "\x1B[1\x1B[B", {Ext(80)}},
        KeyCase{"SS3 broken off", "\x1BO\tq", {"\t", "q"}},
        KeyCase{"unknown SS3 dropped", "\x1BOWq", {"q"}},
        KeyCase{"Linux form with unknown letter", "\x1B[[Zq", {"q"}},
        KeyCase{"huge parameter does not overflow", "\x1B[99999999999999999999~q", {"q"}},
        KeyCase{"modifier out of range ignored", "\x1B[1;99A", {Ext(72)}},
        // a terminal's late answers to the questions asked at start
        KeyCase{"mode report dropped whole", "\x1B[?1036;2$yq\x1B[?1036;0$yr", {"q", "r"}},
        KeyCase{"device attributes dropped", "\x1B[?62;22cs", {"s"}}));

// Until the delay has run out, an unfinished tail gives no key and stays unconsumed, so the caller
// can offer it again with the bytes that follow.
TEST(DecodeKeys, TrailingIncompleteSequenceWaitsForMoreBytes) {
  // One start of each kind: a lone ESC, CSI with and without parameters, SS3 with and without a
  // modifier, the Linux console's double bracket, and UTF-8 characters lacking their last byte.
  const std::vector<std::string> starts = {"\x1B",  "\x1B[",  "\x1B[1", "\x1B[1;", "\x1B[1;5",
                                           "\x1BO", "\x1BO2", "\x1B[[", "\xC3",    "\xE2\x95"};
  for (const std::string& start : starts) {
    // The two letters in front show that finished keys are delivered at once and not held back
    // with the tail.
    const DecodeResult result = DecodeKeys("ab" + start, false);
    EXPECT_EQ(result.keys, (Keys{"a", "b"})) << start.size();
    // Just the a and the b; the start itself is not counted.
    EXPECT_EQ(result.consumed, 2u) << start.size();
  }
}

// Cuts F10's five bytes at each of the four inner places. No first part may give a key, since ESC
// alone could pass for Esc and ESC [ for an Alt combination.
TEST(DecodeKeys, IncompleteSequenceCompletedLaterGivesOneKey) {
  const std::string bytes = "\x1B[21~";
  for (std::size_t split = 1; split < bytes.size(); ++split) {
    const DecodeResult first = DecodeKeys(bytes.substr(0, split), false);
    EXPECT_TRUE(first.keys.empty());
    EXPECT_EQ(first.consumed, 0u);
    // Nothing was consumed, so the second call gets the sequence from its beginning, not only the
    // part that was missing.
    const DecodeResult whole = DecodeKeys(bytes, false);
    EXPECT_EQ(whole.keys, (Keys{Ext(68)}));
  }
}

// Once final, nothing may be left waiting. A tail is read as the keys it could be by itself, which
// makes ESC the Esc key and ESC O Alt+O, or else it is dropped.
TEST(DecodeKeys, AfterTheEscDelayEverythingIsConsumed) {
  struct Case {
    std::string bytes;
    Keys expected;
  };
  const std::vector<Case> cases = {
      {"\x1B", {"\x1B"}},              // a lone ESC is the Esc key
      {"x\x1B", {"x", "\x1B"}},        //
      {"\x1B\x1B", {"\x1B", "\x1B"}},  // Esc pressed twice
      {"\x1B[", {}},                   // Alt+[ is no PC key
      {"\x1BO", {Ext(24)}},            // Alt+O
      {"\x1B[1;5", {}},                // a sequence cut short is dropped
      {"\x1B[[", {}},                  //
      {"\x1BO5", {}},                  //
      {"\xE2\x95", {}},                // so is half a character
  };
  for (const Case& c : cases) {
    const DecodeResult result = DecodeKeys(c.bytes, true);
    EXPECT_EQ(result.keys, c.expected) << c.bytes.size();
    // Holds for dropped tails too: ESC [1;5 gives no key, but its five bytes are used up.
    EXPECT_EQ(result.consumed, c.bytes.size());
  }
}

// A CSI sequence lasts until its final byte, so digits without end would keep the decoder waiting
// and swallow later keys. Past some length the run is given up even though final is false: all 42
// bytes are consumed without a key.
TEST(DecodeKeys, EndlessParameterRunIsDroppedInsteadOfHeldForever) {
  const std::string noise = "\x1B[" + std::string(40, '1');
  const DecodeResult result = DecodeKeys(noise, false);
  EXPECT_TRUE(result.keys.empty());
  EXPECT_EQ(result.consumed, noise.size());
}

TEST(DecodeKeys, CtrlCIsFlaggedNotDeliveredAndStopsDecoding) {
  // The literal is in two pieces because a hex escape takes every hex digit that follows: in one
  // piece, c and d would become part of \x03.
  const DecodeResult result = DecodeKeys(
      "ab\x03"
      "cd",
      false);
  EXPECT_TRUE(result.interrupted);
  EXPECT_EQ(result.keys, (Keys{"a", "b"}));
  // The a, the b and the Ctrl-C byte itself; the c and d behind it are left undecoded.
  EXPECT_EQ(result.consumed, 3u);
  // An ESC in front does not turn Ctrl-C into an Alt combination that would be dropped; it still
  // interrupts.
  EXPECT_TRUE(DecodeKeys("\x1B\x03", false).interrupted);
}

// Even when final, no bytes means no key: the Esc key needs an ESC byte, not just a delay that has
// run out.
TEST(DecodeKeys, EmptyInputGivesNothing) {
  const DecodeResult result = DecodeKeys("", true);
  EXPECT_TRUE(result.keys.empty());
  EXPECT_EQ(result.consumed, 0u);
  EXPECT_FALSE(result.interrupted);
}

// Whatever the bytes, the decoder ends, consumes everything once final, and
// gives only well-formed key strings.
TEST(DecodeKeys, ArbitraryBytesNeverBreakIt) {
  // A fixed seed, so that a failing round comes back on the next run.
  std::uint32_t state = 12345;
  auto next = [&state] {
    // A linear congruential generator; the unsigned product wraps modulo 2^32 by definition. The
    // top byte is used because the low bits of such a generator repeat after short cycles.
    state = state * 1664525u + 1013904223u;
    return static_cast<char>(state >> 24);
  };
  // The bytes that sequences and UTF-8 characters are built from. Evenly spread random bytes would
  // seldom get past an ESC; these often form whole, broken and nested sequences.
  const std::string alphabet = "\x1B[O;0123456789~^$@ABCDPQRSabcdHF\xC3\xAB\xE2\x95\x90\x80\x7F\r";
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    // Between 1 and 24 bytes. The cast matters because char may be signed, and a negative
    // remainder would give a wrong length here and a wrong index below.
    const int length = 1 + (static_cast<unsigned char>(next()) % 24);
    for (int i = 0; i < length; ++i) {
      const char c = next();
      // About one byte in four is c itself, a multiple of 4 such as 0x00 or 0xE0; the others are
      // drawn from the alphabet.
      bytes += (static_cast<unsigned char>(c) % 4 == 0)
                   ? c
                   : alphabet[static_cast<unsigned char>(next()) % alphabet.size()];
    }
    const DecodeResult partial = DecodeKeys(bytes, false);
    // Before the delay a tail may be held back, so the count can fall short of the input but must
    // not exceed it. ASSERT ends the test at the first failure instead of reporting up to 2000
    // rounds.
    ASSERT_LE(partial.consumed, bytes.size());
    const DecodeResult result = DecodeKeys(bytes, true);
    if (!result.interrupted) {
      ASSERT_EQ(result.consumed, bytes.size());
    }
    for (const std::string& key : result.keys) {
      // A key is one byte, or NUL and a scan code. Callers tell the two apart by that first NUL,
      // so a NUL alone would be half a key and is ruled out next.
      ASSERT_TRUE(key.size() == 1 || (key.size() == 2 && key[0] == '\0')) << key.size();
      ASSERT_NE(key, std::string(1, '\0'));
      // Ctrl-C is reported through the interrupted flag and must not show up among the keys.
      ASSERT_NE(key, "\x03");
    }
  }
}

}  // namespace
}  // namespace rooster::platform

namespace rooster::platform {
namespace {

// The key strings of a terminfo entry, as `infocmp -1` gives them, in the
// order the front end reads them: kdch1 kich1 khome kend kpp knp kcuu1 kcud1
// kcub1 kcuf1 kf1-kf10.
struct DescribedTerminal {
  const char* name;
  // Matched to keys by position, so the order counts. The list may stop early: the invented entry
  // below describes only the first five keys.
  std::vector<std::string> strings;
};

// Pairs string i with code i. The list must not be longer than the twenty codes, since the loop
// runs over the strings and indexes the codes without a check.
KeyStrings ToKeyStrings(const std::vector<std::string>& strings) {
  const pc::ScanCodes codes[] = {pc::kDel,
                                 pc::kIns,
                                 pc::kHome,
                                 pc::kEnd,
                                 pc::kPgUp,
                                 pc::kPgDn,
                                 pc::kUp,
                                 pc::kDown,
                                 pc::kLeft,
                                 pc::kRight,
                                 pc::FunctionKey(1),
                                 pc::FunctionKey(2),
                                 pc::FunctionKey(3),
                                 pc::FunctionKey(4),
                                 pc::FunctionKey(5),
                                 pc::FunctionKey(6),
                                 pc::FunctionKey(7),
                                 pc::FunctionKey(8),
                                 pc::FunctionKey(9),
                                 pc::FunctionKey(10)};
  KeyStrings keys;
  for (std::size_t i = 0; i < strings.size(); ++i) keys.push_back({strings[i], codes[i]});
  return keys;
}

void PrintTo(const DescribedTerminal& t, std::ostream* os) { *os << t.name; }

class DescribedKeys : public ::testing::TestWithParam<DescribedTerminal> {};

// Each of the terminal's strings is its PC key, alone, among other keys, and
// with or without the Esc delay run out.
TEST_P(DescribedKeys, GiveThePcKeys) {
  const KeyStrings keys = ToKeyStrings(GetParam().strings);
  // The same keys in the same order, written as plain numbers so that they check the pc constants
  // used above: 83 is Del, 72 is Up, and 59 to 68 are F1 to F10.
  const int expected[] = {83, 82, 71, 79, 73, 81, 72, 80, 75, 77,
                          59, 60, 61, 62, 63, 64, 65, 66, 67, 68};
  std::string all;
  Keys allExpected;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    for (bool final : {false, true}) {
      // Passing the terminal's strings as the third argument is what sets this test apart from the
      // tables above.
      const DecodeResult result = DecodeKeys(keys[i].bytes, final, keys);
      EXPECT_EQ(result.keys, (Keys{Ext(expected[i])})) << i << (final ? " final" : "");
      EXPECT_EQ(result.consumed, keys[i].bytes.size()) << i;
    }
    // The x after each string shows where its key ended: a byte too many would swallow the x, and
    // a byte too few would leave a stray key before it.
    all += keys[i].bytes + "x";
    allExpected.insert(allExpected.end(), {Ext(expected[i]), "x"});
  }
  // Not final, yet nothing may be held back, because each string is whole and the input ends in an
  // ordinary letter.
  EXPECT_EQ(DecodeKeys(all, false, keys).keys, allExpected);
}

// The real entries mostly agree with the built-in table and show that describing a key does not
// disturb it. The invented one contradicts the table: ESC [ P is Del here but F1 without the
// description, and ESC [ @ H goes on after the @ that would otherwise end a sequence.
INSTANTIATE_TEST_SUITE_P(
    Terminfo, DescribedKeys,
    ::testing::Values(
        DescribedTerminal{
            "st-256color",
            {"\x1B[3~",  "\x1B[2~",  "\x1B[1~",  "\x1B[4~",  "\x1B[5~",  "\x1B[6~", "\x1BOA",
             "\x1BOB",   "\x1BOD",   "\x1BOC",   "\x1BOP",   "\x1BOQ",   "\x1BOR",  "\x1BOS",
             "\x1B[15~", "\x1B[17~", "\x1B[18~", "\x1B[19~", "\x1B[20~", "\x1B[21~"}},
        DescribedTerminal{
            "rxvt-unicode",
            {"\x1B[3~",  "\x1B[2~",  "\x1B[7~",  "\x1B[8~",  "\x1B[5~",  "\x1B[6~",  "\x1B[A",
             "\x1B[B",   "\x1B[D",   "\x1B[C",   "\x1B[11~", "\x1B[12~", "\x1B[13~", "\x1B[14~",
             "\x1B[15~", "\x1B[17~", "\x1B[18~", "\x1B[19~", "\x1B[20~", "\x1B[21~"}},
        DescribedTerminal{"linux", {"\x1B[3~",  "\x1B[2~",  "\x1B[1~",  "\x1B[4~",  "\x1B[5~",
                                    "\x1B[6~",  "\x1B[A",   "\x1B[B",   "\x1B[D",   "\x1B[C",
                                    "\x1B[[A",  "\x1B[[B",  "\x1B[[C",  "\x1B[[D",  "\x1B[[E",
                                    "\x1B[17~", "\x1B[18~", "\x1B[19~", "\x1B[20~", "\x1B[21~"}},
        DescribedTerminal{"screen", {"\x1B[3~",  "\x1B[2~",  "\x1B[1~",  "\x1B[4~",  "\x1B[5~",
                                     "\x1B[6~",  "\x1BOA",   "\x1BOB",   "\x1BOD",   "\x1BOC",
                                     "\x1BOP",   "\x1BOQ",   "\x1BOR",   "\x1BOS",   "\x1B[15~",
                                     "\x1B[17~", "\x1B[18~", "\x1B[19~", "\x1B[20~", "\x1B[21~"}},
        DescribedTerminal{"tmux", {"\x1B[3~",  "\x1B[2~",  "\x1B[1~",  "\x1B[4~",  "\x1B[5~",
                                   "\x1B[6~",  "\x1BOA",   "\x1BOB",   "\x1BOD",   "\x1BOC",
                                   "\x1BOP",   "\x1BOQ",   "\x1BOR",   "\x1BOS",   "\x1B[15~",
                                   "\x1B[17~", "\x1B[18~", "\x1B[19~", "\x1B[20~", "\x1B[21~"}},
        // Strings the built-in table reads otherwise: st's Del and Ins in the
        // keypad's normal mode, and an invented entry with strings of its own.
        DescribedTerminal{"own strings", {"\x1B[P", "\x1B[4h", "\x1B[@H", "\x1B[@F", "\x1BO5~"}}));

TEST(DecodeKeys, DescribedStringThatMayGrowWaitsForTheRest) {
  // A single string, so it takes the first code, Del.
  const KeyStrings keys = ToKeyStrings({"\x1B[4h"});
  // ESC [4 may still become the described ESC [4h, so only the a is delivered and consumed.
  const DecodeResult waiting = DecodeKeys("a\x1B[4", false, keys);
  EXPECT_EQ(waiting.keys, (Keys{"a"}));
  EXPECT_EQ(waiting.consumed, 1u);
  // without them, what the built-in table makes of the bytes
  EXPECT_EQ(DecodeKeys("\x1B[4~", false, keys).keys, (Keys{Ext(79)}));
  // No key in the built-in table ends in h, so without the description the sequence is dropped
  // whole.
  EXPECT_EQ(DecodeKeys("\x1B[4h", false, {}).keys, (Keys{}));
  EXPECT_EQ(DecodeKeys("\x1B[P", false, {}).keys, (Keys{Ext(59)}));
}

// Where the terminal's own strings overlap, the longest one that matches is
// the key, and bytes that may still become one wait for the rest, even when
// only the last byte is missing.
TEST(DecodeKeys, TheLongestDescribedStringWinsAndAnUnfinishedOneWaitsForItsLastByte) {
  // vt52's F9 and F10 begin as ESC ?, which is Alt+? to the built-in table.
  const KeyStrings vt52 = {{"\x1B?x", pc::FunctionKey(9)}, {"\x1B?y", pc::FunctionKey(10)}};
  // The first string is the start of the second, so a decoder that took the first match would
  // never give F2.
  const KeyStrings nested = {{"\x1BO", pc::FunctionKey(1)}, {"\x1BOP", pc::FunctionKey(2)}};
  struct Case {
    const char* name;
    // A reference, so the lists above must outlive the cases; both are locals of this test.
    const KeyStrings& keys;
    std::string bytes;
    Keys expected;
    // Checked along with the keys, since it shows what is still waiting: after a, ESC and ?, just
    // the a is used up.
    std::size_t consumed;
  };
  const Case cases[] = {
      {"vt52's F9 without its last byte", vt52, "a\x1B?", {"a"}, 1},
      {"vt52's F9 whole", vt52, "\x1B?x", {Ext(67)}, 3},
      {"the longer of two strings, one the start of the other",
       nested,
       "\x1BOPz",
       {Ext(60), "z"},
       4},
      {"the shorter where the longer does not follow", nested, "\x1BOz", {Ext(59), "z"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // final is false throughout, so a string that can still grow has to wait. In ESC O z the z
    // rules out ESC O P, so F1 comes at once and all three bytes are consumed.
    const DecodeResult result = DecodeKeys(c.bytes, false, c.keys);
    EXPECT_EQ(result.keys, c.expected);
    EXPECT_EQ(result.consumed, c.consumed);
  }
}

}  // namespace
}  // namespace rooster::platform
