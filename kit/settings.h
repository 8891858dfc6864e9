// Values fixed by the build rather than by data: addresses of the outside world and how long to wait.
#pragma once
#include <cstdint>
#include <string>

namespace game {

struct settings {
  // The web page whose "date" header sets the server clock; any page that answers serves. Empty
  // (the default, as no clock host of ours exists yet) reads the device clock without a request;
  // `game --clock-host URL` sets one.
  static std::string clock_url;
  // Waits on the clock's page. A reading that runs out of time falls back like any failure.
  // Short, because the start-up waits for the first reading before the title: a host that hangs
  // costs the player under a second, and the clock reads the page again two minutes later.
  static double clock_connect_timeout_s;
  static double clock_total_timeout_s;
  // Base address of the design table host; by default the tables shipped with the game, through a
  // file:// address. `game --table-host URL` overrides it.
  static std::string table_host;
  // Waits on the table host, for connecting, the size query and the download; one that runs out fails.
  static double table_connect_timeout_s;
  static double table_head_timeout_s;
  static double table_get_timeout_s;
  // The largest table file taken, downloaded or cached, in bytes (the shipped ones are under
  // 1 MB); a longer download is stopped. JSON nested deeper than table_max_depth is refused.
  static std::int64_t table_max_bytes;
  static int table_max_depth;
  // Seconds every backend call waits for its answer; one that runs out fails.
  static double backend_timeout_s;
  // How long a failing guest sign-in is retried, with growing pauses, before the player is told
  // and asked whether to retry or go on; 0 asks after the first failure.
  static double signin_retry_s;
  // The analytics project's key, 32 lower-case hexadecimal characters; a secret of the build,
  // never logged or shown in clear.
  static std::string analytics_project_key;
  // The help pages the settings window opens.
  static std::string help_url;

  // Back to the built-in defaults.
  static void Reset();
};

}  // namespace game
