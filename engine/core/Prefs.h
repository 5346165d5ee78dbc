#pragma once
// The preference store: 32-bit integers by key; a key never written reads 0.
// Every write replaces the file whole (atomic_file), so a kill at any instant leaves
// either the old or the new file.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class Prefs {
 public:
  // Folder used when none is set: $ELEVENS_CONFIG_DIR, else $XDG_CONFIG_HOME/elevens,
  // else <home>/.config/elevens, with <home> from $HOME or the password database.
  static std::string DefaultFolder();
  // The user's home folder: $HOME, else the password database; empty when neither.
  static std::string HomeFolder();
  // Points the store at a folder and loads it. A damaged file is repaired (every key
  // that can still be read is written back first) and then kept aside under a unique
  // name. A file that exists but cannot be read is reported and never replaced.
  static void Open(const std::string& folder);
  // The folder in use (opened on first use with DefaultFolder()).
  static const std::string& Folder();
  static std::string FilePath();

  static int32_t GetInt(const std::string& key, int32_t fallback = 0);
  // The value as the file holds it: the last one loaded or saved, which differs from
  // GetInt after a failed save.
  static int32_t StoredInt(const std::string& key, int32_t fallback = 0);
  static void SetInt(const std::string& key, int32_t value);
  // Sets several keys in one write: a kill or failure keeps all of them or none.
  static bool SetInts(const std::vector<std::pair<std::string, int32_t>>& values);
  // value + delta, held at the ends of the 32-bit range instead of wrapping.
  static int32_t SaturatingAdd(int32_t value, int32_t delta);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  // Writes the file now; false when it could not be written. The first failure in a run
  // is also printed on standard error, whatever the log settings.
  static bool Save();
  // True while everything set has reached the file (no failed save since the last good one).
  static bool Stored();
  // The reason of the last failed save or load ("" when none).
  static const std::string& LastError();
  // Forgets the open folder (tests).
  static void Close();
  // On: writes change the values in memory only and the file is left as it is (pictures
  // taken for tests and people must not change a player's settings).
  static void SetMemoryOnly(bool on) { memoryOnly_ = on; }
  static bool MemoryOnly() { return memoryOnly_; }

 private:
  static void EnsureOpen();
  static void Load();
  static void Warn(const std::string& message);
  static inline std::map<std::string, int32_t> values_;
  static inline std::map<std::string, int32_t> saved_;  // what the file holds
  static inline std::string folder_;
  static inline std::string lastError_;
  static inline bool open_ = false;
  static inline bool stored_ = true;
  // Set when the file exists but cannot be read: saving would destroy it.
  static inline bool readOnly_ = false;
  static inline bool warned_ = false;
  static inline bool memoryOnly_ = false;
};
