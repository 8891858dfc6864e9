// Values fixed by the build rather than by data: addresses of the outside world and how long to wait.
#pragma once
#include <string>

namespace game {

struct settings {
  // The web page whose "date" header sets the server clock; any page that answers serves.
  static std::string clock_url;
  // Waits on the clock's page. A reading that runs out of time falls back like any failure.
  static double clock_connect_timeout_s;
  static double clock_total_timeout_s;
  // Seconds the sign-in and nickname calls wait for the backend; one that runs out fails.
  static double backend_timeout_s;

  // Back to the built-in defaults.
  static void Reset();
};

}  // namespace game
