#pragma once

namespace rooster::platform {

// Throws TerminalUnavailable unless standard input and output are a terminal
// whose type terminfo knows and that can place the cursor. Writes nothing.
void RequireUsableTerminal();

}  // namespace rooster::platform
