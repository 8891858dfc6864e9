// The game's part of start-up: what the engine must know before the first scene is built.
#include <cstdlib>
#include <memory>

#include "platform/backend/embedded_backend.h"
#include "platform/core/log.h"
#include "platform/io/app_paths.h"
#include "shell/register_components.h"

namespace game {

namespace {
std::string system_locale() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return "";
}
}  // namespace

void boot() {
  register_components();
  eng::Backend::install(std::make_shared<eng::EmbeddedBackend>(eng::EmbeddedBackendOptions{
      .db_path = eng::AppPaths::join(eng::AppPaths::data_dir(), eng::kBackendDbFileName),
      .locale = system_locale()}));
}

}  // namespace game
