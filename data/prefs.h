// The typed preference store: named ints, floats, texts, flags, date-times, lists and maps kept as
// filled text in the platform store.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/prefs_serializers.h"
#include "kit/tool.h"

namespace game {

// Every read goes to the platform store; nothing is cached here. Main thread only.
//
// Most values pass through the filler interleaving before they are stored: each character is
// followed by one random filler, so stored values are not plain. Characters are UTF-8 code points,
// never bytes, so a multi-byte character is never split by a filler. Separators are not escaped:
// keys and values must not hold the separators of their encoding.
class prefs {
 public:
  static constexpr std::string_view noiseString =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!$%&*()-_=?";
  static_assert(noiseString.size() == 73);
  static constexpr std::string_view split_1 = ",";
  static constexpr std::string_view split_2 = "+";
  static constexpr std::string_view split_3 = "#";
  static constexpr std::string_view split_4 = "=";
  static constexpr int length_divide = 2;
  static constexpr int length_divide_deep = 7;

  static bool Is(std::string_view key);
  static void Del(std::string_view key);

  // The filler interleaving: n characters become 2n, each followed by a random filler.
  static std::string EncodeValue(std::string_view text);
  // Keeps the characters at positions 0, 2, 4, ...; an odd length keeps its last character.
  static std::string DecodeValue(std::string_view text);
  // The same with six fillers after each character (stride 7).
  static std::string EncodeDeepValue(std::string_view text);
  static std::string DecodeDeepValue(std::string_view text);
  // The text reversed character by character (UTF-8 aware), for the plain reversed encodings.
  static std::string Reverse(std::string_view text);

  static std::string Join1(const std::vector<std::string>& items);
  static std::string Join2(const std::vector<std::string>& items);
  static std::string Join3(const std::vector<std::string>& items);
  static std::string Join4(const std::vector<std::string>& items);
  // Split at the separator, keeping empty pieces ("" gives one empty piece).
  static std::vector<std::string> Split1(std::string_view text);
  static std::vector<std::string> Split2(std::string_view text);
  static std::vector<std::string> Split3(std::string_view text);
  static std::vector<std::string> Split4(std::string_view text);

  static void Set_int(std::string_view key, int32_t value);
  static int32_t Get_int(std::string_view key);
  static void Set_long(std::string_view key, int64_t value);
  // 0 when absent, not a whole number or outside 64 bits.
  static int64_t Get_long(std::string_view key);
  // Five decimals (1.5 is stored as 1.50000).
  static void Set_float(std::string_view key, float value);
  static float Get_float(std::string_view key);
  static void Set_string(std::string_view key, std::string_view value);
  static std::string Get_string(std::string_view key);
  // Stored as the platform integer 1 or 0, without fillers; true only for exactly 1.
  static void Set_bool(std::string_view key, bool value);
  static bool Get_bool(std::string_view key);
  static void Set_dateTime(std::string_view key, DateTime value);
  // DateTime{} when the key is absent or its text is not "yyyyMMddHHmmss"; callers test Is first.
  static DateTime Get_dateTime(std::string_view key);

  // Lists: items joined by ","; an empty list deletes the key. A stored empty text reads as one
  // empty item.
  static void Set_listString(std::string_view key, const std::vector<std::string>& value);
  static std::vector<std::string> Get_listString(std::string_view key);
  // "T" or "F" per item; reads true exactly for "T".
  static void Set_listBool(std::string_view key, const std::vector<bool>& value);
  static std::vector<bool> Get_listBool(std::string_view key);
  // Items that are not "yyyyMMddHHmmss" are left out of the result.
  static void SetList_dateTime(std::string_view key, const std::vector<DateTime>& value);
  static std::vector<DateTime> GetList_dateTime(std::string_view key);

  // Maps: entries key, "+", value as a filled list. Readers take the first two pieces of an entry
  // and skip an entry without "+" (it can only come from a value that held a ","). An empty map
  // deletes the key.
  static void Set_dicString_dateTime(std::string_view key, const std::map<std::string, DateTime>& value);
  static std::map<std::string, DateTime> Get_dicString_dateTime(std::string_view key);
  static void Set_dicString_string(std::string_view key, const std::map<std::string, std::string>& value);
  static std::map<std::string, std::string> Get_dicString_string(std::string_view key);
  static void SetStringStringDictionary(std::string_view key, const std::map<std::string, std::string>& value);
  static std::map<std::string, std::string> GetStringStringDictionary(std::string_view key);
  static void SetIntIntDictionary(std::string_view key, const std::map<int32_t, int32_t>& value);
  static std::map<int32_t, int32_t> GetIntIntDictionary(std::string_view key);
  static void SetDicInt_int(std::string_view key, const std::map<int32_t, int32_t>& value);
  static std::map<int32_t, int32_t> GetDicInt_int(std::string_view key);
  // Values "1" or "0"; reads true exactly when the value converts to 1.
  static void SetDicIntBool(std::string_view key, const std::map<int32_t, bool>& value);
  static std::map<int32_t, bool> GetDicIntBool(std::string_view key);
  // Text to int, values by tool.StrN (the play clock "ingame_time").
  static void Set_dicString_int(std::string_view key, const std::map<std::string, int32_t>& value);
  static std::map<std::string, int32_t> Get_dicString_int(std::string_view key);

  // Lists of maps: per map, entries key, "#", value joined by "+"; maps joined by ",".
  // A piece without "#" is skipped.
  static void SetList_dicString_string(std::string_view key,
                                       const std::vector<std::map<std::string, std::string>>& value);
  static std::vector<std::map<std::string, std::string>> GetList_dicString_string(std::string_view key);
  // The value is parsed as a decimal integer; 0 when it is not one.
  static void SetList_dicStringInt(std::string_view key, const std::vector<std::map<std::string, int32_t>>& value);
  static std::vector<std::map<std::string, int32_t>> GetList_dicStringInt(std::string_view key);
  // Forwarders to the typed serializers (data/prefs_serializers.h), one pair per shape.
  static void Set_listInt(std::string_view key, const std::vector<int32_t>& value);
  static std::vector<int32_t> Get_listInt(std::string_view key);
  static void Set_list_listString(std::string_view key, const std::vector<std::vector<std::string>>& value);
  static std::vector<std::vector<std::string>> Get_list_listString(std::string_view key);
  static void Set_dicString_bool(std::string_view key, const std::map<std::string, bool>& value);
  static std::map<std::string, bool> Get_dicString_bool(std::string_view key);
  static void Set_dicInt_string(std::string_view key, const std::map<int32_t, std::string>& value);
  static std::map<int32_t, std::string> Get_dicInt_string(std::string_view key);
  static void Set_dicString_float(std::string_view key, const std::map<std::string, float>& value);
  static std::map<std::string, float> Get_dicString_float(std::string_view key);
  static void Set_dicInt_float(std::string_view key, const std::map<int32_t, float>& value);
  static std::map<int32_t, float> Get_dicInt_float(std::string_view key);
  static void Set_dicString_listInt(std::string_view key, const std::map<std::string, std::vector<int32_t>>& value);
  static std::map<std::string, std::vector<int32_t>> Get_dicString_listInt(std::string_view key);
  static void Set_dicString_listString(std::string_view key, const std::map<std::string, std::vector<std::string>>& value);
  static std::map<std::string, std::vector<std::string>> Get_dicString_listString(std::string_view key);
  static void SetDicString_dicIntInt(std::string_view key, const std::map<std::string, std::map<int32_t, int32_t>>& value);
  static std::map<std::string, std::map<int32_t, int32_t>> GetDicString_dicIntInt(std::string_view key);
  static void Set_dicInt_listInt(std::string_view key, const std::map<int32_t, std::vector<int32_t>>& value);
  static std::map<int32_t, std::vector<int32_t>> Get_dicInt_listInt(std::string_view key);
  static void Set_dicInt_listString(std::string_view key, const std::map<int32_t, std::vector<std::string>>& value);
  static std::map<int32_t, std::vector<std::string>> Get_dicInt_listString(std::string_view key);
  static void Set_dicString_dicStringInt(std::string_view key, const std::map<std::string, std::map<std::string, int32_t>>& value);
  static std::map<std::string, std::map<std::string, int32_t>> Get_dicString_dicStringInt(std::string_view key);
  static void Set_dicString_dicIntString(std::string_view key, const std::map<std::string, std::map<int32_t, std::string>>& value);
  static std::map<std::string, std::map<int32_t, std::string>> Get_dicString_dicIntString(std::string_view key);
  // The legacy per-leader sections.
  static void Set_dicString_dicStringString(std::string_view key, const prefs_dicStringDicStringString::Outer& value);
  static prefs_dicStringDicStringString::Outer Get_dicString_dicStringString(std::string_view key);
};

}  // namespace game
