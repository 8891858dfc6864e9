// Stand-in until the design table download is built: no tables, straight on to the title.
#include "data/json_downloader.h"

#include "shell/Title.h"

namespace game {

eng::Task<void> json_downloader::get_online() {
  Title::Pre();
  co_return;
}

}  // namespace game
