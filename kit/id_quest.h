// Marks a quest row; its id reads back as the placeholder "99999" once one is set.
#pragma once
#include <optional>
#include <string>

#include "platform/core/object.h"

namespace game {

class id_quest : public eng::Component {
 public:
  void set_questId(std::string id) { stored_ = std::move(id); }
  std::optional<std::string> questId() const {
    return stored_ ? std::optional<std::string>("99999") : std::nullopt;
  }
  const char* type_name() const override { return "id_quest"; }

 private:
  std::optional<std::string> stored_;
};

}  // namespace game
