// Stand-ins for every service the start-up chain calls: each records its name and completes at once,
// handing on as the real one does (the remote configuration starts Ready; the tables hand over to the
// title, whose sign-in starts Prepare). Only the version gate is the real one.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "kit/states.h"
#include "platform/core/task.h"
#include "shell/states_startup.h"
#include "shell/states_versionChecker.h"

namespace test {

using Trace = std::vector<std::string>;

inline eng::Task<void> record_async(Trace* trace, std::string name) {
  if (trace) trace->push_back(std::move(name));
  co_return;
}

// `trace` (may be null) receives the names of the calls in order.
inline void instant_startup(Trace* trace) {
  auto& c = game::states::calls();
  auto rec = [trace](const char* name) {
    return [trace, name] {
      if (trace) trace->push_back(name);
    };
  };
  auto rec_async = [trace](const char* name) { return [trace, name] { return record_async(trace, name); }; };
  c.firebase_Init = [trace] {
    if (trace) trace->push_back("firebase.Init");
    game::states::Ready();
  };
  c.anal_Pre = rec_async("anal.Pre");
  c.time_Check = rec_async("time.Check");
  c.nanoo_Pre = rec_async("nanoo.Pre");
  c.userData_Load_sys = rec("userData.Load_sys");
  c.Dialog_Pre = rec("Dialog.Pre");
  c.versionChecker_isAllowed = [trace] {
    if (trace) trace->push_back("states_versionChecker.isAllowed");
    return game::states_versionChecker::isAllowed();
  };
  c.Dialog_notice_Show_back_submit = [trace](const std::string& title, const std::string& desc, std::function<void()>) {
    if (trace) trace->push_back("Dialog_notice.Show_back_submit(" + title + ", " + desc + ")");
  };
  c.json_get_online = [trace] {
    if (trace) {
      trace->push_back("json.get_online");
      trace->push_back("Title.Pre");
      trace->push_back("Dialog_login.Show");
    }
    game::states::Prepare();
    return record_async(nullptr, "");
  };
  c.Shop_Pre = rec("Shop.Pre");
  c.ads_Pre = rec("ads.Pre");
  c.Tutorial_Pre = rec("Tutorial.Pre");
  c.userData_Load = rec_async("userData.Load");
  c.anal_amplitude_Init = rec("anal_amplitude.Init");
  for (auto& [name, fn] : c.preparations)
    if (name != "Ingame.Pre") fn = [trace, n = name] {
        if (trace) trace->push_back(n);
      };
    else
      fn = [trace, real = fn] {
        if (trace) trace->push_back("Ingame.Pre");
        real();
      };
  c.cheat_Init = rec("cheat.Init");
  c.Title_Login_complete = rec("Title.Login_complete");
}

}  // namespace test
