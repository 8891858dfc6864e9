// Stand-in for the save text's local file and cloud slots until they are built.
#pragma once
#include <string>

#include "platform/core/task.h"
#include "platform/io/app_paths.h"
#include "platform/io/files.h"

namespace game {

class nanoo_data {
 public:
  // <data folder>/saveData/queue_gamedata.json
  static std::string path_saveFile() {
    return eng::AppPaths::join(eng::AppPaths::join(eng::AppPaths::data_dir(), "saveData"), "queue_gamedata.json");
  }
  // Uploads the current model to the player's cloud slot; whether that worked.
  static eng::Task<bool> Upload() { co_return true; }
  // Deletes the local save file: false when there was none or it could not be deleted.
  static bool Clear_localData() {
    const std::string path = path_saveFile();
    return eng::fs::exists(path) && eng::fs::remove(path);
  }
};

}  // namespace game
