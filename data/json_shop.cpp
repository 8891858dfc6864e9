// The shop items.
#include "data/json_shop.h"

#include "data/json_language.h"
#include "kit/reset_registry.h"

namespace game {
namespace {
// Load fills this table, Reset empties it in place, and data() hands out a reference to it, so a
// held reference sees both changes.
TextTable g_data;
const Record* find(std::string_view id) { return reading::row(g_data, id, "json_shop"); }

}  // namespace

void json_shop::Load(const nlohmann::json& item) {
  reading::load_keyed(
      g_data, item, "shop", reading::UseTest::BeforeDuplicate,
      [](const std::string& id) { reading::show("error : duplicated shop id : " + id); },
      [](const nlohmann::json& row) {
        Record rec;
        // Copies just these four columns, so another column of the sheet stays out of reach of the
        // accessors and of data() until it is named here.
        for (const char* c : {"id", "price", "pricetype", "reward"}) rec.append(c, reading::cell(row, c));
        return rec;
      });
}

void json_shop::Reset() { g_data.clear(); }

const TextTable& json_shop::data() { return g_data; }
std::string json_shop::price(std::string_view sId) { return reading::text_of(find(sId), "price"); }
std::string json_shop::priceType(std::string_view sId) { return reading::text_of(find(sId), "pricetype"); }
std::string json_shop::reward(std::string_view sId) { return reading::text_of(find(sId), "reward"); }

std::string json_shop::name(std::string_view sId) {
  // The text is looked up in the language table by item id and g_data is not consulted, so an item
  // can have a price here and still lack a name there.
  return json_language::text(json_language::data_shop(), "json_shop.name", sId, "name_");
}

std::string json_shop::desc(std::string_view sId) {
  return json_language::text(json_language::data_shop(), "json_shop.desc", sId, "desc_");
}

}  // namespace game
