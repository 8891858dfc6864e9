// Stand-in for the save model until it is built: the two text sections, nothing loaded or saved.
#pragma once
#include <map>
#include <string>

#include "platform/core/task.h"

namespace game {

class userData {
 public:
  static inline std::map<std::string, std::string> data_sys;
  static inline std::map<std::string, std::string> data_outgame;

  static void Load_sys();
  static eng::Task<void> Load() { co_return; }
  static void Save() {}

  // Language code of the system section; "en" while it holds none.
  static std::string language() {
    auto it = data_sys.find("LANGUAGE");
    return it == data_sys.end() ? "en" : it->second;
  }
  static void set_language(const std::string& code) { data_sys["LANGUAGE"] = code; }
  static bool isBgm() {
    auto it = data_sys.find("IS_BGM");
    return it == data_sys.end() || it->second == "t";
  }

  static void Reset() {
    data_sys.clear();
    data_outgame.clear();
  }
};

}  // namespace game
