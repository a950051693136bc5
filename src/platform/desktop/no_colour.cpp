/*
 * Looks up NO_COLOR afresh at each call, testing for null before reading its first character.
 */
#include "platform/desktop/no_colour.h"

#include <cstdlib>

namespace rooster::platform {

bool NoColourWanted() {
  const char* noColour = std::getenv("NO_COLOR");
  return noColour && *noColour;
}

}  // namespace rooster::platform
