// The game's part of start-up: what the engine must know before the first scene is built.
#include <memory>

#include "platform/app/app.h"
#include "platform/backend/embedded_backend.h"
#include "platform/io/app_paths.h"
#include "shell/register_components.h"
#include "shell/register_services.h"

namespace game {

void boot() {
  register_services();
  register_components();
  // The locale's tag ("ko-kr") gives a new guest account its country.
  eng::Backend::install(std::make_shared<eng::EmbeddedBackend>(eng::EmbeddedBackendOptions{
      .db_path = eng::AppPaths::join(eng::AppPaths::data_dir(), eng::kBackendDbFileName),
      .locale = eng::App::system_language()}));
}

}  // namespace game
