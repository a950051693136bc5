// The record on a desktop: one text file under the user's XDG state folder,
// only ever appended to, a whole line per write, so that a game recorded is
// never lost and a line that is not ours is never rewritten away.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "record/record.h"

namespace rooster {

// $XDG_STATE_HOME/rooster/uitslagen.txt, or ~/.local/state/rooster/uitslagen.txt
// when XDG_STATE_HOME is unset, empty or not an absolute path (as the XDG
// rules say). Nothing when neither it nor HOME gives a place.
std::optional<std::string> RecordPath(const char* xdgStateHome, const char* home);
std::optional<std::string> RecordPathFromEnvironment();

// Appends the line (which ends in a line feed) in one write to a file opened
// for appending, making the file and its folders when they are missing. A
// last line left without its line feed (a write cut short) gets one first,
// in the same write, so the new line stays whole; the look at the last byte
// and the write are made under a lock, so that games ending together cannot
// both add it. Only a regular file is written to: never a device, a pipe or
// a folder. The reason, in Dutch, when it could not be done, as a clause
// ("... kon niet geopend worden: geen toestemming") for the caller's sentence.
std::optional<std::string> AppendRecordLine(const std::string& path, const std::string& line);

// More than a lifetime of games; a larger file is not read at all.
inline constexpr long long kLargestRecordBytes = 64LL * 1024 * 1024;

struct RecordFileContents {
  ReadRecord record;
  // The file is there but cannot be read, as a clause: "/pad: geen toestemming".
  std::optional<std::string> failure;
};
// A missing file is an empty record. Only a regular file of at most
// kLargestRecordBytes is read, and opening it never waits.
RecordFileContents ReadRecordFile(const std::string& path);

// The common system errors in Dutch; the system's own text for the rest.
std::string DutchReason(int error);

}  // namespace rooster
