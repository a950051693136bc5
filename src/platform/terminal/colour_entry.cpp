/*
 * Decides which colour strings a terminal's terminfo entry should get, writes a small source entry
 * that overrides just those, and has tic compile it into a temporary folder. ColoursToAdd makes
 * the choice from plain facts, ColourEntrySource turns it into text, and CompiledColourEntry does
 * the work on disk. A step that fails ends the constructor early and leaves folder() empty, while
 * the destructor still removes whatever folder was made.
 */
#include "platform/terminal/colour_entry.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

extern char** environ;

namespace rooster::platform {

namespace {

constexpr int kDirectColours = 1 << 24;
// The ANSI foreground of an eight-colour entry; only beside it are 90-97 sure
// to mean what they mean in xterm.
constexpr std::string_view kAnsiForeground = "\\E[3%p1%dm";
constexpr std::string_view kAnsiForegroundRaw = "\033[3%p1%dm";

// Terminfo source spells ESC as \E.
std::string AsSource(std::string_view capability) {
  std::string text;
  for (char c : capability) {
    if (c == '\033') {
      text += "\\E";
    } else {
      text += c;
    }
  }
  return text;
}

// The name lands in the header line and after `use=`, where a comma or a bar would end the field,
// so only plain characters pass.
bool NameFitsSource(const std::string& type) {
  if (type.empty() || type.size() > 64) return false;
  for (char c : type) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '+';
    if (!plain) return false;
  }
  return true;
}

// tic without a word to the user's terminal, with the signals as a new
// program has them (the session blocks some in this thread).
bool RunTic(const std::string& folder, const std::string& source) {
  posix_spawn_file_actions_t files;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&files) != 0) return false;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&files);
    return false;
  }
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  sigset_t none;
  sigemptyset(&none);
  sigset_t every;
  sigfillset(&every);
  // A blocked mask and ignored signals both survive exec, so each is reset; otherwise tic could
  // run deaf to Ctrl-C.
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &every);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::string arguments[] = {"tic", "-x", "-o", folder, source};
  std::vector<char*> argv;
  // The pointers lead into `arguments`, which must stay alive and unchanged until the spawn
  // returns.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  const bool started = posix_spawnp(&child, "tic", &files, &attributes, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  if (!started) return false;
  int status = 0;
  // A signal may cut the wait short, so EINTR waits again; after any other error the exit status
  // is unknown and counts as failure.
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

AddedColours ColoursToAdd(const EntryColourFacts& facts, const ColourWishes& wishes) {
  if (!wishes.colour || facts.colours < 8) return AddedColours::kNone;
  // Tested before the bright case, so an eight-colour terminal that takes both gets direct colour.
  if (wishes.vgaColours && (wishes.saysDirect || facts.describesRgb)) return AddedColours::kDirect;
  const bool ansi = facts.foreground == kAnsiForeground || facts.foreground == kAnsiForegroundRaw;
  if (facts.colours == 8 && facts.xtermLike && ansi) return AddedColours::kBright;
  return AddedColours::kNone;
}

std::string ColourEntryName(AddedColours added) {
  return added == AddedColours::kDirect ? "rooster-direct" : "rooster-16color";
}

std::optional<std::string> ColourEntrySource(const std::string& baseType, AddedColours added) {
  if (added == AddedColours::kNone || !NameFitsSource(baseType)) return std::nullopt;
  std::string source = ColourEntryName(added) + "|" + baseType + " with the program's colours,\n";
  if (added == AddedColours::kDirect) {
    std::string background = AsSource(kDirectForeground);
    // Foreground and background differ only in this number; the search must find it, since replace
    // throws on npos.
    background.replace(background.find("38;"), 3, "48;");
    source += "\tRGB, colors#0x1000000, pairs#0x10000,\n";
    // The string splits one number into three: 0xAA5500 gives 170, 85 and 0.
    source += "\tsetaf=" + AsSource(kDirectForeground) + ",\n";
    source += "\tsetab=" + background + ",\n";
  } else {
    // As many pairs as sixteen foregrounds on eight backgrounds need: the
    // terminal itself has no pairs, only these two strings.
    source += "\tcolors#16, pairs#0x100,\n";
    // Colour 3 is below 8 and gives "33"; colour 11 gives "9" and 11 - 8, so "93".
    source += "\tsetaf=\\E[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m,\n";
  }
  // Comes last because capabilities named earlier win over those that `use=` brings in.
  source += "\tuse=" + baseType + ",\n";
  return source;
}

CompiledColourEntry::CompiledColourEntry(const std::string& baseType, AddedColours added) {
  const std::optional<std::string> source = ColourEntrySource(baseType, added);
  if (!source) return;
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern =
      std::string(temporary && *temporary ? temporary : "/tmp") + "/rooster-terminfo-XXXXXX";
  if (!mkdtemp(pattern.data())) return;
  // mkdtemp has put the real name into `pattern`; it is kept before anything else can fail, so the
  // destructor can remove the folder.
  madeFolder_ = pattern;
  const std::string sourceFile = madeFolder_ + "/entry.src";
  {
    std::ofstream out(sourceFile);
    out << *source;
    // The text must have reached the file before tic opens it.
    if (!out.flush()) return;
  }
  if (RunTic(madeFolder_, sourceFile)) folder_ = madeFolder_;
}

CompiledColourEntry::~CompiledColourEntry() {
  if (madeFolder_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(madeFolder_, ignored);
}

}  // namespace rooster::platform
