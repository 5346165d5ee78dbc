/*
 * Keeps a run's inputs as settings and frame-stamped lines, turns them into text and back, and
 * moves that text to and from a file. While recording, Note stamps a line with the frames since
 * Begin and appends it to the current tape; in playback a Reader per channel hands the lines out
 * again as their frames come. Both directions rely on the entries standing in frame order.
 */
#include "engine/input/InputTape.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>

#include "engine/core/OutputFile.h"
#include "engine/core/Time.h"

// Overwrites in place, so a key appears once in the header and keeps its first position.
void InputTape::Set(const std::string& key, const std::string& value) {
  for (auto& [k, v] : header_)
    if (k == key) {
      v = value;
      return;
    }
  header_.emplace_back(key, value);
}

std::string InputTape::Get(const std::string& key, const std::string& fallback) const {
  for (const auto& [k, v] : header_)
    if (k == key) return v;
  return fallback;
}

// Checks nothing: the caller has to add frames in rising or equal order and text without a line
// break, or FromText will not read the saved tape back.
void InputTape::Add(long long frame, char channel, std::string text) {
  entries_.push_back({frame, channel, std::move(text)});
}

std::string InputTape::ToText() const {
  std::ostringstream s;
  s << "elevens-inputs 1\n";
  for (const auto& [k, v] : header_) s << "set " << k << " " << v << "\n";
  for (const Entry& e : entries_) s << e.frame << " " << e.channel << " " << e.text << "\n";
  // The count is whatever SetFrames stored; adding entries does not move it.
  s << "end " << frames_ << "\n";
  return s.str();
}

namespace {
// The whole text must be a number from 0 to kMaxFrame: "12x" fails because parsing stops at the x,
// and "-1" fails the range.
bool ParseCount(std::string_view s, long long& out) {
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= 0 && out <= InputTape::kMaxFrame;
}
}  // namespace

bool InputTape::FromText(std::string_view text, std::string* error) {
  // Parsed into a tape of its own, so a refused text leaves this one as it was.
  InputTape t;
  bool ended = false;
  long long lineNo = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t nl = text.find('\n', pos);
    const std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
    ++lineNo;
    if (lineNo == 1) {
      if (line != "elevens-inputs 1") return fail("not an input recording (it starts with no 'elevens-inputs 1')");
      continue;
    }
    if (line.empty()) continue;
    // Blank lines are skipped before this test, so they may follow the end line.
    if (ended) return fail("lines after the end");
    if (line.find('\0') != std::string_view::npos) return fail("a NUL byte");
    const size_t sp = line.find(' ');
    const std::string_view first = line.substr(0, sp);
    const std::string_view rest = sp == std::string_view::npos ? std::string_view() : line.substr(sp + 1);
    if (first == "set") {
      const size_t sp2 = rest.find(' ');
      if (rest.empty() || sp2 == 0) return fail("a setting without a name");
      // Only the first space splits: "set name a b" stores "a b" under "name", and a name alone
      // stores an empty value.
      t.Set(std::string(rest.substr(0, sp2)), sp2 == std::string_view::npos ? "" : std::string(rest.substr(sp2 + 1)));
    } else if (first == "end") {
      if (!ParseCount(rest, t.frames_)) return fail("the end line needs a frame count");
      ended = true;
    } else {
      long long frame = 0;
      if (!ParseCount(first, frame)) return fail("expected a frame number");
      // In "120 w key down 4 0" the rest is "w key down 4 0": the letter, a space, then the text
      // from index 2.
      if (rest.size() < 1 || (rest.size() > 1 && rest[1] != ' ')) return fail("expected a channel letter");
      // Equal frames pass, since one frame can hold several events.
      if (!t.entries_.empty() && frame < t.entries_.back().frame) return fail("frames out of order");
      t.entries_.push_back({frame, rest[0], rest.size() > 2 ? std::string(rest.substr(2)) : std::string(), lineNo});
    }
  }
  if (lineNo == 0) return fail("empty file");
  if (!ended) return fail("the recording has no end line (cut short?)");
  *this = std::move(t);
  return true;
}

bool InputTape::Save(const std::string& path, std::string* error) const {
  return output_file::Write(path, ToText(), error);
}

bool InputTape::Load(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // Not blocking: a pipe with no writer must not hold the game at its start.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail("cannot open " + path + ": " + std::strerror(errno));
  struct stat st {};
  // Asks about the open descriptor and not the path, so the file checked is the one read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(path + " is not a regular file (a recording is read from a file)");
  }
  if (static_cast<unsigned long long>(st.st_size) > kMaxBytes) {
    ::close(fd);
    return fail(path + " is larger than " + std::to_string(kMaxBytes >> 20) + " MB: not a recording");
  }
  std::string bytes;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) {
      // Saved first, because close may overwrite errno.
      const int err = errno;
      ::close(fd);
      return fail("cannot read " + path + ": " + std::strerror(err));
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<size_t>(n) > kMaxBytes) {  // it grew while being read
      ::close(fd);
      return fail(path + " is larger than " + std::to_string(kMaxBytes >> 20) + " MB: not a recording");
    }
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return FromText(bytes, error);
}

// Until the next simulation frame starts, Frame() is 0.
void InputTape::Begin() { base_ = Time::FrameCount(); }
long long InputTape::Frame() { return Time::FrameCount() - base_; }

void InputTape::Note(char channel, std::string text) {
  if (recording_) recording_->Add(Frame(), channel, std::move(text));
}

// Lines of other channels are passed over for good, but a line still to come stays put: with lines
// at frames 3, 3 and 5, calls for frame 4 give both 3s, then null, and the 5 waits. The pointer
// goes into the tape's own vector, so entries must not be added while it is in use.
const InputTape::Entry* InputTape::Reader::Next(long long frame) {
  if (!tape_) return nullptr;
  const auto& all = tape_->entries_;
  while (at_ < all.size() && all[at_].channel != channel_) ++at_;
  if (at_ >= all.size() || all[at_].frame > frame) return nullptr;
  return &all[at_++];
}
