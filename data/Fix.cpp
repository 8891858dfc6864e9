#include "data/Fix.h"

#include "data/userData.h"

namespace game {

void Fix::Set_20241011() {
  if (!userData::data_sys.contains("account_type")) userData::data_sys.emplace("account_type", "");
}

}  // namespace game
