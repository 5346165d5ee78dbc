#pragma once
// The inputs of a run, frame by frame, so that it can be played again: a header of
// settings (key and value) and, per simulation frame, lines on channels (the window's
// events as the player's controls handled them, a scripted player's actions). A run
// records into one tape or plays one back, never both at once with the same tape.
//
// File format, one item a line:
//   elevens-inputs 1
//   set KEY VALUE...
//   FRAME CHANNEL TEXT...
//   end FRAMES
#include <string>
#include <string_view>
#include <vector>

class InputTape {
 public:
  struct Entry {
    long long frame = 0;
    char channel = '?';
    std::string text;
    long long line = 0;  // in the file it was read from (0: recorded in this run)
  };
  // Larger recordings are refused (a whole match of a person's inputs is far smaller).
  static constexpr size_t kMaxBytes = 64u << 20;
  // Frame numbers and the end count stop here: 10^10 frames are five years of play.
  static constexpr long long kMaxFrame = 10'000'000'000LL;

  void Set(const std::string& key, const std::string& value);
  // The value of `key`, or `fallback` when the tape has none.
  std::string Get(const std::string& key, const std::string& fallback = "") const;
  const std::vector<Entry>& Entries() const { return entries_; }
  void Add(long long frame, char channel, std::string text);
  long long Frames() const { return frames_; }
  void SetFrames(long long frames) { frames_ = frames; }

  std::string ToText() const;
  // False with `*error` set when the text is not a tape (a line that does not parse,
  // frames out of order, no end line).
  bool FromText(std::string_view text, std::string* error);
  bool Save(const std::string& path, std::string* error) const;
  // Reads a regular file of at most kMaxBytes (a device or a pipe is refused rather than
  // waited on), then FromText.
  bool Load(const std::string& path, std::string* error);

  // The tape being recorded and the one being played back (null: none). Frames count
  // from the call of Begin: the first simulation frame after it is frame 1.
  static void Begin();
  static long long Frame();
  static void Record(InputTape* tape) { recording_ = tape; }
  static InputTape* Recording() { return recording_; }
  static void Play(const InputTape* tape) { playing_ = tape; }
  static const InputTape* Playing() { return playing_; }
  // Adds a line to the tape being recorded at the current frame; nothing when none.
  static void Note(char channel, std::string text);

  // Walks one channel of a tape in order.
  class Reader {
   public:
    Reader(const InputTape* tape, char channel) : tape_(tape), channel_(channel) {}
    // The next line of the channel recorded at or before `frame`, or null.
    const Entry* Next(long long frame);

   private:
    const InputTape* tape_;
    char channel_;
    size_t at_ = 0;
  };

 private:
  std::vector<std::pair<std::string, std::string>> header_;
  std::vector<Entry> entries_;
  long long frames_ = 0;
  static inline InputTape* recording_ = nullptr;
  static inline const InputTape* playing_ = nullptr;
  static inline long long base_ = 0;
};
