// The user's wish, stated in the environment, that programs show no colours.
#pragma once

namespace rooster::platform {

// NO_COLOR set to anything but the empty string, as its convention says.
bool NoColourWanted();

}  // namespace rooster::platform
