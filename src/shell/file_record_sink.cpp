// Apart from the recorder, so that the page, which keeps its record
// elsewhere, links no file access.
#include "record/record_file.h"
#include "shell/recorder.h"

namespace rooster {

std::optional<std::string> FileRecordSink::Keep(const std::string& line) {
  if (!path_) return "de uitslagen worden niet bewaard: HOME en XDG_STATE_HOME wijzen geen map aan";
  if (std::optional<std::string> failure = AppendRecordLine(*path_, line))
    return "de uitslag is niet bewaard: " + *failure;
  return std::nullopt;
}

}  // namespace rooster
