/*
 * Creates uniquely named folders for tests and reports a failure through the returned path.
 */
#include "support/temporary_folder.h"

#include <stdlib.h>

#include <filesystem>

namespace rooster::testing {

std::string MakeTemporaryFolder(const std::string& prefix) {
  std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the X's inside name itself, so name then holds the real path.
  return mkdtemp(name.data()) ? name : std::string();
}

std::string FreshStateHome() {
  const std::string folder = MakeTemporaryFolder("rooster-state");
  return folder.empty() ? "/nonexistent/rooster-test-state" : folder;
}

}  // namespace rooster::testing
