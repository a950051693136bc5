// The record file: appended to whole, made with its folders when missing,
// never rewritten, and one clear reason when it cannot be written.
#include "record/record_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "support/temporary_folder.h"
#include "support/watchdog.h"

// The page keeps its record in the browser; the file is the desktop's alone.
#ifndef __EMSCRIPTEN__

namespace rooster {
namespace {

namespace fs = std::filesystem;

// The line ends in its own line feed, so two appends must give exactly kLine twice.
const std::string kLine =
    "2026-12-25T07:03:12Z puzzel=4711 opgelost=ja strafpunten=36 gespiekt=1 gecontroleerd=3\n";

// Gives each test a fresh folder. Path() lies two folders deeper, and neither exists until the
// test or AppendRecordLine makes them.
class RecordFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = rooster::testing::MakeTemporaryFolder("rooster-record");
    ASSERT_FALSE(name.empty());
    folder = name;
  }
  void TearDown() override {
    // The error code selects the overloads that do not throw, so a failing step does not stop the
    // rest of the cleanup.
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    // Owner rights come back before the removal, because entries cannot be deleted from a folder
    // without write permission, as one test leaves behind.
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder, ignored);
  }
  std::string Path() const { return (folder / "state" / "rooster" / "uitslagen.txt").string(); }
  static std::string Contents(const std::string& path) {
    // Binary mode keeps line feeds as they are for exact comparison. A file that cannot be opened
    // reads as "".
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder;
};

TEST(RecordPath, FollowsXdgStateHomeAndFallsBackToHome) {
  EXPECT_EQ(RecordPath("/s", "/h"), "/s/rooster/uitslagen.txt");
  EXPECT_EQ(RecordPath(nullptr, "/h"), "/h/.local/state/rooster/uitslagen.txt");
  // An empty or relative state folder counts as unset, and a relative home is refused too, so the
  // record never lands in the current folder.
  EXPECT_EQ(RecordPath("", "/h"), "/h/.local/state/rooster/uitslagen.txt");
  EXPECT_EQ(RecordPath("relative", "/h"), "/h/.local/state/rooster/uitslagen.txt");
  EXPECT_EQ(RecordPath(nullptr, nullptr), std::nullopt);
  EXPECT_EQ(RecordPath("", "relative"), std::nullopt);
}

TEST_F(RecordFile, TheFirstGameMakesTheFoldersAndTheFileOnlyForItsOwner) {
  ASSERT_EQ(AppendRecordLine(Path(), kLine), std::nullopt);
  // The second append meets folders and a file that already exist, and must add to them.
  ASSERT_EQ(AppendRecordLine(Path(), kLine), std::nullopt);
  EXPECT_EQ(Contents(Path()), kLine + kLine);
  struct stat info {};
  ASSERT_EQ(stat(Path().c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries, leaving only the permissions.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((folder / "state" / "rooster").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  const RecordFileContents read = ReadRecordFile(Path());
  EXPECT_EQ(read.failure, std::nullopt);
  EXPECT_EQ(read.record.games.size(), 2u);
}

// What is not ours stays, byte for byte; a last line cut short gets its line
// feed, so the new game is a line of its own.
TEST_F(RecordFile, LinesThatAreNoGamesAreKeptAndTheNewLineStaysWhole) {
  fs::create_directories(fs::path(Path()).parent_path());
  const std::string foreign = "# notities\n" + kLine + "2026-12-25T08:00:00Z puzzel=7";
  std::ofstream(Path(), std::ios::binary) << foreign;
  ASSERT_EQ(AppendRecordLine(Path(), kLine), std::nullopt);
  EXPECT_EQ(Contents(Path()), foreign + "\n" + kLine);
  const RecordFileContents read = ReadRecordFile(Path());
  EXPECT_EQ(read.record.games.size(), 2u);
  EXPECT_EQ(read.record.skippedLines, (std::vector<long>{1, 3}));
}

// Before the first game there is no file, so this must not be reported as a failure.
TEST_F(RecordFile, AMissingFileIsAnEmptyRecord) {
  const RecordFileContents read = ReadRecordFile(Path());
  EXPECT_EQ(read.failure, std::nullopt);
  EXPECT_TRUE(read.record.games.empty());
}

TEST_F(RecordFile, WhereNoFolderCanBeMadeTheReasonIsGiven) {
  // A plain file takes the name of the first folder needed, which stops folder creation even for
  // root.
  std::ofstream(folder / "state") << "a file where the folder should be";
  const std::optional<std::string> failure = AppendRecordLine(Path(), kLine);
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("kon niet gemaakt worden"), std::string::npos) << *failure;
}

// Root writes into read-only folders, so as root the write is tried by a
// child that has become the unprivileged user nobody.
TEST_F(RecordFile, AReadOnlyFolderGivesTheReasonAndChangesNothing) {
  const fs::path rooster = fs::path(Path()).parent_path();
  fs::create_directories(rooster);
  constexpr uid_t kNobody = 65534;
  const bool asNobody = geteuid() == 0;
  if (asNobody) {
    // The whole chain of folders goes to nobody, so the child can reach the last one and is
    // refused there, by its missing write permission.
    for (const fs::path& p : {folder, folder / "state", rooster})
      ASSERT_EQ(chown(p.c_str(), kNobody, kNobody), 0);
  }
  fs::permissions(rooster, fs::perms::owner_read | fs::perms::owner_exec);
  const auto tryIt = [&] {
    const std::optional<std::string> failure = AppendRecordLine(Path(), kLine);
    // The wording tells a refused open apart from a folder that could not be made.
    return failure && failure->find("kon niet geopend worden") != std::string::npos;
  };
  if (asNobody) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The group changes first, since without root's user id the process may no longer change it.
    // The child reports through its exit status, because an expectation failing in it would not
    // reach the parent, and _exit keeps it from running on into the test runner.
    if (child == 0) _exit(setgid(kNobody) == 0 && setuid(kNobody) == 0 && tryIt() ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  } else {
    EXPECT_TRUE(tryIt());
  }
  EXPECT_FALSE(fs::exists(Path()));
}

// A record that is a device, a pipe or a folder is neither read nor written:
// /dev/zero would fill the memory, a pipe would hang or swallow the line.
TEST_F(RecordFile, OnlyARegularFileIsReadOrWritten) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* failure;
  };
  const Case cases[] = {
      {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
       " is geen gewoon bestand"},
      {"a link to /dev/full", [](const std::string& p) { fs::create_symlink("/dev/full", p); },
       " is geen gewoon bestand"},
      {"a pipe nobody reads", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       " is geen gewoon bestand"},
      {"a folder", [](const std::string& p) { fs::create_directory(p); },
       " is een map en geen bestand"},
  };
  fs::create_directories(fs::path(Path()).parent_path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(Path());
    c.make(Path());
    const rooster::testing::Watchdog watchdog(std::string("reading and writing ") + c.what);
    const RecordFileContents read = ReadRecordFile(Path());
    ASSERT_TRUE(read.failure);
    EXPECT_EQ(*read.failure, Path() + c.failure);
    EXPECT_TRUE(read.record.games.empty());
    const std::optional<std::string> failure = AppendRecordLine(Path(), kLine);
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, Path() + c.failure);
  }
}

TEST_F(RecordFile, ARecordLargerThanTheLimitIsNotRead) {
  fs::create_directories(fs::path(Path()).parent_path());
  std::ofstream(Path(), std::ios::binary) << kLine;
  fs::resize_file(Path(), kLargestRecordBytes);  // sparse: nothing is really written
  const RecordFileContents atTheLimit = ReadRecordFile(Path());
  EXPECT_EQ(atTheLimit.failure, std::nullopt);
  EXPECT_EQ(atTheLimit.record.games.size(), 1u);
  fs::resize_file(Path(), kLargestRecordBytes + 1);
  const RecordFileContents over = ReadRecordFile(Path());
  ASSERT_TRUE(over.failure);
  EXPECT_EQ(*over.failure, Path() + " is groter dan 64 MB en is niet gelezen");
  EXPECT_TRUE(over.record.games.empty());
}

// Under a file-size limit, with SIGXFSZ ignored as the program does, the write
// fails with a reason instead of ending the process; once the limit is gone
// the next game is written after the whole lines.
TEST_F(RecordFile, AFileSizeLimitGivesTheReason) {
  fs::create_directories(fs::path(Path()).parent_path());
  std::ofstream(Path(), std::ios::binary) << kLine;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(kLine.size() + 10),
                       static_cast<rlim_t>(kLine.size() + 10)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    const std::optional<std::string> failure = AppendRecordLine(Path(), kLine);
    _exit(failure && *failure == "schrijven in " + Path() + " lukte niet: het bestand is te groot"
              ? 0
              : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_EQ(AppendRecordLine(Path(), kLine), std::nullopt);
  const RecordFileContents read = ReadRecordFile(Path());
  EXPECT_EQ(read.record.games.size(), 2u);
  EXPECT_EQ(read.record.skippedCount, 1) << "the part cut off by the limit";
}

// Games ending at once after a last line cut short: one of them adds its line
// feed, and no line is lost, torn or empty.
TEST_F(RecordFile, GamesEndingTogetherAfterACutOffLineLeaveNoEmptyLines) {
  fs::create_directories(fs::path(Path()).parent_path());
  constexpr int kGames = 20;
  for (int round = 0; round < 5; ++round) {
    std::ofstream(Path(), std::ios::binary | std::ios::trunc) << "2026-12-25T08:00:00Z puzzel=7";
    std::vector<pid_t> children;
    for (int i = 0; i < kGames; ++i) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) _exit(AppendRecordLine(Path(), kLine) ? 1 : 0);
      children.push_back(child);
    }
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::string expected = "2026-12-25T08:00:00Z puzzel=7\n";
    for (int i = 0; i < kGames; ++i) expected += kLine;
    ASSERT_EQ(Contents(Path()), expected) << "round " << round;
  }
}

TEST(DutchReason, TheCommonErrorsAreInDutchAndTheRestAsTheSystemSaysThem) {
  for (int error : {ENOENT, EACCES, EPERM, ENOTDIR, EISDIR, ENOSPC, EROFS, EFBIG}) {
    SCOPED_TRACE(error);
    EXPECT_NE(DutchReason(error), std::strerror(error));
    EXPECT_FALSE(DutchReason(error).empty());
  }
  EXPECT_EQ(DutchReason(ENOSPC), "de schijf is vol");
  EXPECT_EQ(DutchReason(EACCES), "geen toestemming");
  EXPECT_EQ(DutchReason(ENOTDIR), "een deel van de weg ernaartoe is geen map");
  EXPECT_EQ(DutchReason(EMLINK), std::strerror(EMLINK));
}

// A disk that fills up partway through the line: the write takes only the
// part there is room for, and that is no success. A child with a file size
// limit, and SIGXFSZ ignored, gets such a short write.
TEST_F(RecordFile, ALineWrittenOnlyInPartGivesTheReason) {
  fs::create_directories(fs::path(Path()).parent_path());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit room{40, 40};
    if (setrlimit(RLIMIT_FSIZE, &room) != 0) _exit(2);
    _exit(AppendRecordLine(Path(), kLine) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the short write was taken for the whole line";
}

}  // namespace
}  // namespace rooster

#endif  // __EMSCRIPTEN__
