#pragma once
// A small widget with a player's name, score and picture. The picture is downloaded from a
// web address on a thread of its own and applied here on the main thread; only the latest
// request may apply its picture, and a download still running when the widget goes is
// cancelled and never calls back into it.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/services/WebDownload.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widgets.h"

class Text;

class GetPlayerProfile : public Component {
 public:
  // Names longer than this many characters are cut.
  static constexpr int kNameLength = 8;
  // The largest picture accepted, in pixels on a side.
  static constexpr int kMaxPictureSide = 1024;

  Text* playerName = nullptr;
  Image* playerImage = nullptr;
  const Sprite* defaultSprite = nullptr;
  Text* ScoreText = nullptr;
  std::string imageurl;

  // Limits of the picture download (time-outs, size cap, redirects).
  web::Options downloadOptions{5000, 15000, 2u << 20, 5};

  void UpdateProfile(const std::string& name, int32_t score, const std::string& imageurl);

  // The first `count` characters (not bytes) of a UTF-8 string.
  static std::string FirstCharacters(const std::string& s, int count);
  // A web address as it may be written to the log: no user name, password, query or fragment.
  static std::string LoggableUrl(const std::string& url);

  // A picture download is running.
  bool Loading() const { return static_cast<bool>(download_); }

  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Finish();
  std::shared_ptr<web::Download> download_;
  std::unique_ptr<Sprite> picture_;
  Ref<Image> shownOn_;
};
