// Folders of a test's own under the system's temporary folder.
#pragma once

#include <string>

namespace rooster::testing {

// A new, empty folder whose name starts with `prefix`; empty when none could
// be made.
std::string MakeTemporaryFolder(const std::string& prefix);

// A new folder for the program's record of games (XDG_STATE_HOME), so that a
// test never writes to the real one; where none can be made, a folder that
// does not exist, so that the program's writes fail instead of going home.
std::string FreshStateHome();

}  // namespace rooster::testing
