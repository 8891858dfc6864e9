// The save text: the model turned into one text and back, kept in the local save file and in the
// game backend's cloud slots.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/task.h"

namespace game {

// One read of a cloud slot. A failed read (no answer, an error answer, or a success that carries
// no value) is told apart from an empty slot, so nothing is ever saved over a slot that could not
// be read.
struct SlotRead {
  bool ok = false;
  std::string text;    // the save text; "" for an empty slot
  std::string stored;  // the slot's value as stored
};

class nanoo_data {
 public:
  static constexpr std::string_view PREFIX = "|||||";
  static constexpr const char* KEY_SAVE = "savedata";
  static constexpr const char* KEY_FORCE = "savedata_force";
  static constexpr const char* KEY_BACKUP = "backupdata";
  // A cloud call that has not answered within settings::backend_timeout_s counts as failed.
  // The longest save text accepted; a longer one is refused as damaged.
  static constexpr std::size_t kMaxSaveText = 8u << 20;
  // The largest local save file read; a larger one is set aside as damaged.
  static constexpr std::int64_t kMaxSaveFile = 8ll << 20;

  static inline bool isSaving = false;

  // <data folder>/saveData, created when missing, and the files in it.
  static std::string path_saveFolder();
  static std::string path_saveFile();
  static std::string path_saveFile_temp();
  static std::string path_saveFile_backup();
  // Keeps the fingerprint of an adopted forced save until its slot is cleared.
  static std::string path_forceAdopted();
  // Where save texts that could not be read are set aside instead of being lost, numbered from 1
  // ("damaged_<source>.txt", then "damaged_<source>-2.txt", ...): a second damaged copy never
  // replaces the first. path_damaged(source) is the first copy; next_damaged the first free name.
  static std::string path_damaged(std::string_view source, int n = 1);
  static std::string next_damaged(std::string_view source);

  // Five sections joined by "#", each its name, "@" and its JSON: data_sys, data_outgame,
  // data_ingame, data_timestamp and summary. Entries whose key or value holds "#" or "@" are left
  // out (logged), so the text always reads back.
  static std::string getMakeSaveData();
  // PREFIX followed by the packed save text.
  static std::string MakeStoredData();

  // Writes the stored form to the local save file crash-safely (temp file, fsync, rename): after a
  // crash the file holds the previous save or this one. False while another save runs or when the
  // write failed; lastError() says why.
  static bool Save();
  static const std::string& lastError();
  // The local save text: "" when there is no file or it cannot be read (a file that is not a
  // regular file, or is over the save cap, is set aside like a damaged one); the raw text when it
  // cannot be unpacked (it then fails to parse). Leftovers of a save cut short are removed first.
  static std::string Load();
  // Unpacks a stored form; a text without PREFIX, or one that cannot be unpacked, comes back as is.
  static std::string Decompress(std::string_view stored);
  // Deletes the local save file: false when there is none or it could not be deleted.
  static bool Clear_localData();
  // Deletes the local save file only when the last successful upload covers it: the file still
  // holds the uploaded text, or has not been written since that upload took its snapshot.
  static bool Clear_localData_ifUploaded();
  // Moves an unreadable local save file aside (to next_damaged("local")).
  static bool SetAside_localData();
  // Keeps an unreadable cloud value in next_damaged(key).
  static bool Keep_damaged(std::string_view key, std::string_view stored);

  // Parses a save text into the model. Only a complete text is adopted: data_sys, data_outgame and
  // data_ingame must be present and every known section must read; data_timestamp is optional.
  // Otherwise the damaged-save alert (text 174) is shown and the model is left unchanged.
  static bool MakeLoadData(std::string_view text);

  // Saves the stored form of the model under "savedata". Uploads run one at a time, each taking
  // its snapshot of the model when it starts sending, so an older upload never lands after a
  // newer one. Refused while the model is not loaded.
  static eng::Task<bool> Upload();
  static eng::Task<SlotRead> Download();
  static eng::Task<SlotRead> Download_force();
  // Saves "" under "savedata_force"; on success also forgets the forced save's fingerprint.
  static eng::Task<bool> Clear_forceData();
  static eng::Task<bool> Backup();

  // Whether this forced value was adopted already (its slot could not be cleared since).
  static bool IsForceAdopted(std::string_view stored);
  static bool Mark_forceAdopted(std::string_view stored);

  // Uploads started and not finished, waiting ones included.
  static int uploads_in_flight();
  static void Reset();
};

}  // namespace game
