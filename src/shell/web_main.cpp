// rooster in a web browser: the game on the page's canvas until the player
// ends it, after which the page keeps the black screen and offers a new start.
#include <exception>
#include <string>

#include "platform/frontend.h"
#include "platform/web/web_session.h"
#include "screen/console.h"
#include "shell/program.h"

int main() {
  rooster::platform::web::WebSession session;
  try {
    rooster::Console console(session.frontend, session.clock, session.tones);
    rooster::RunProgram(console);
    session.Ended();
  } catch (const rooster::platform::ProgramInterrupted&) {
    session.Ended();
  } catch (const std::exception& failure) {
    session.Failed(std::string("programmafout: ") + failure.what());
  } catch (...) {
    session.Failed("programmafout");
  }
  return 0;
}
