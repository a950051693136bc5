/*
 * Asks the terminal for the state of its mode 1036, separates the answers from keys typed
 * meanwhile, and switches the mode on if the report allows it. Begin reads stdin until the closing
 * answer or the deadline, hands the typed bytes to its caller and keeps the decision in set_.
 * Resume and End then write the on and off sequences, and on_ stops either from being repeated.
 */
#include "platform/terminal/meta_key_mode.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/terminal/terminal_description.h"

namespace rooster::platform {

namespace {

constexpr char kEscape = '\x1B';

// A control sequence of the terminal's own (ESC [ ? ...) from `pos`: its
// length, 0 where the bytes are no such sequence, nothing while it is still
// arriving.
std::optional<std::size_t> AnswerLength(std::string_view bytes, std::size_t pos) {
  constexpr std::string_view kIntroducer = "\x1B[?";
  const std::string_view rest = bytes.substr(pos);
  // Too short to settle: ESC or ESC [ may still become an answer, while ESC O gives 0 at once.
  if (rest.size() < kIntroducer.size())
    return kIntroducer.substr(0, rest.size()) == rest ? std::nullopt
                                                      : std::optional<std::size_t>(0);
  if (rest.substr(0, kIntroducer.size()) != kIntroducer) return 0;
  for (std::size_t i = kIntroducer.size(); i < rest.size(); ++i) {
    const char c = rest[i];
    if ((c >= '0' && c <= '9') || c == ';' || c == '$') continue;
    // The length includes the final byte: ESC [ ? 6 c gives 5. A byte out of place gives 0, and
    // the caller then counts the ESC as typed.
    return c >= 0x40 && c <= 0x7E ? i + 1 : 0;
  }
  return std::nullopt;
}

}  // namespace

MetaModeAnswers ReadMetaModeAnswers(std::string_view bytes) {
  MetaModeAnswers answers;
  std::size_t pos = 0;
  while (pos < bytes.size() && !answers.complete) {
    if (bytes[pos] != kEscape) {
      answers.typed += bytes[pos++];
      continue;
    }
    const std::optional<std::size_t> length = AnswerLength(bytes, pos);
    if (!length) break;  // the rest is still on its way
    if (*length == 0) {
      answers.typed += bytes[pos++];
      continue;
    }
    const std::string_view answer = bytes.substr(pos, *length);
    constexpr std::string_view kReport = "\x1B[?1036;";
    if (answer.back() == 'c') {
      answers.complete = true;
    } else if (answer.substr(0, kReport.size()) == kReport && answer.size() == kReport.size() + 3 &&
               answer.substr(kReport.size() + 1) == "$y") {
      // ESC [ ? 1036 ; 2 $ y gives '2' here; the size check above admits one digit only.
      const char state = answer[kReport.size()];
      if (state >= '0' && state <= '4') answers.state = state - '0';
    }
    pos += *length;
  }
  // Whatever follows the answers was typed.
  answers.typed += bytes.substr(pos);
  return answers;
}

// 2 reports a mode that is off but can be changed.
bool ShouldSetMetaSendsEscape(const MetaModeAnswers& answers) { return answers.state == 2; }

void MetaKeyMode::Begin(double patienceSeconds, std::string& typed) {
  using Clock = std::chrono::steady_clock;
  WriteToTerminal(kMetaModeQuestion);
  const Clock::time_point deadline =
      Clock::now() +
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(patienceSeconds));
  std::string received;
  MetaModeAnswers answers;
  while (!answers.complete) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, static_cast<int>(left));
    // The deadline is fixed, so repeated signals do not prolong the wait.
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !(input.revents & POLLIN)) break;
    char buffer[256];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    received.append(buffer, static_cast<std::size_t>(n));
    // Parsed again from the first byte, so an answer split across reads is still recognised and
    // typed bytes are not doubled.
    answers = ReadMetaModeAnswers(received);
  }
  typed += answers.typed;
  set_ = ShouldSetMetaSendsEscape(answers);
  Resume();
}

std::string_view MetaKeyMode::UndoBytes() const { return on_ ? kMetaSendsEscapeOff : ""; }

// Leaves set_ alone, so a later Resume can switch the mode on again.
void MetaKeyMode::End() {
  if (!on_) return;
  WriteToTerminal(kMetaSendsEscapeOff);
  on_ = false;
}

void MetaKeyMode::Resume() {
  if (!set_ || on_) return;
  WriteToTerminal(kMetaSendsEscapeOn);
  on_ = true;
}

}  // namespace rooster::platform
