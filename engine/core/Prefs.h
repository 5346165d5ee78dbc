#pragma once
// The preference store: 32-bit integers by key; a key never written reads 0.
// Every write replaces the file atomically (temporary file, flush, rename).
#include <cstdint>
#include <map>
#include <string>

class Prefs {
 public:
  // Folder used when none is set: $ELEVENS_CONFIG_DIR, else $XDG_CONFIG_HOME/elevens,
  // else $HOME/.config/elevens.
  static std::string DefaultFolder();
  // Points the store at a folder and loads it. A damaged file is kept aside and every
  // key that can still be read is kept.
  static void Open(const std::string& folder);
  // The folder in use (opened on first use with DefaultFolder()).
  static const std::string& Folder();
  static std::string FilePath();

  static int32_t GetInt(const std::string& key, int32_t fallback = 0);
  static void SetInt(const std::string& key, int32_t value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  // Writes the file now; false (and a log line) when it could not be written.
  static bool Save();
  // Forgets the open folder (tests).
  static void Close();
  // On: writes change the values in memory only and the file is left as it is (pictures
  // taken for tests and people must not change a player's settings).
  static void SetMemoryOnly(bool on) { memoryOnly_ = on; }
  static bool MemoryOnly() { return memoryOnly_; }

 private:
  static void EnsureOpen();
  static void Load();
  static inline std::map<std::string, int32_t> values_;
  static inline std::string folder_;
  static inline bool open_ = false;
  static inline bool memoryOnly_ = false;
};
