// The ranking window's labels and rows, built from the cached lists on every open.
#pragma once
#include <string>

#include "online/Rank.h"
#include "platform/core/object.h"

namespace eng {
class Label;
}

namespace game {

class Rank_ui : public eng::Component {
 public:
  static constexpr const char* kRowTemplate = "prefab/ui/rank_item";
  static constexpr const char* kNextUpdate = "Next Update : ";

  eng::Ref<eng::Label> t_title, t_close, t_noty, t_empty, t_score, t_rank, t_desc;
  eng::Ref<eng::GameObject> objEmpty, tr, trContent, item;

  // Binds the labels and the row template (kept inactive).
  void Pre();
  // Texts, the score, one row per cached top record in rank order, the own rank.
  void Refresh();
  void SetUI_leftTime(const std::string& str);
  void SetUI_rank(const std::string& str);

  // One row from a cached record: rank, plain-text name, leader and era, flag, score.
  void SetUI_row(eng::GameObject* row, int rank, const Rank::Record& record) const;
  // The era of an average age: "BC 3000" / "AD 250", in Korean "기원전 3000년" / "250년".
  static std::string Era(std::int64_t age, const std::string& language);
  // The flag sprite for a country field, "" unless it is two letters with a sprite.
  static std::string FlagSprite(const std::string& country);
  // A name from another player as the row draws it: at most the nickname field's length.
  static std::string ShownName(const std::string& name);
  // The own rank label: the ordinal, "-" with no own record, "" when the record has no rank.
  static std::string RankText(const Rank::Record& own);

  const char* type_name() const override { return "Rank_ui"; }
};

}  // namespace game
