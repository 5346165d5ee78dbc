#include "game/services/GetPlayerProfile.h"

#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "engine/services/ImageDecode.h"
#include "engine/services/WebDownload.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

std::string GetPlayerProfile::FirstCharacters(const std::string& s, int count) {
  std::u32string chars = Utf::ToUtf32(s);
  // Counts code points, so a cut never splits a UTF-8 sequence; a negative count gives an empty
  // string.
  if (static_cast<int>(chars.size()) <= count) return Utf::ToUtf8(chars);
  chars.resize(static_cast<size_t>(count < 0 ? 0 : count));
  return Utf::ToUtf8(chars);
}

std::string GetPlayerProfile::LoggableUrl(const std::string& url) {
  // The user part goes first: a password may hold '?' or '#' itself.
  const std::string bare = web::WithoutUserInfo(url);
  std::string u = bare.substr(0, bare.find_first_of("?#"));
  if (u.size() > 200) u = u.substr(0, 200) + "...";
  return u;
}

void GetPlayerProfile::UpdateProfile(const std::string& name, int32_t score, const std::string& url) {
  const std::string shown = FirstCharacters(name, kNameLength);
  if (playerName)
    playerName->text = shown;
  else
    Log::Debug("GetPlayerProfile: no name text (playerName)");
  if (ScoreText)
    ScoreText->text = std::to_string(score);
  else
    Log::Debug("GetPlayerProfile: no score text (ScoreText)");
  imageurl = url;
  // The latest request wins: an older download is dropped, whatever it brings.
  if (download_) download_->Cancel();
  download_.reset();
  // No address, no picture of its own: nothing is fetched and the picture stays.
  if (imageurl.empty()) return;
  download_ = web::Download::Start(imageurl, downloadOptions);
}

void GetPlayerProfile::OnUpdate() {
  if (download_ && download_->Done()) Finish();
}

void GetPlayerProfile::Finish() {
  // Taken out of download_ first, so Loading() is false whatever the outcome.
  const std::shared_ptr<web::Download> d = std::move(download_);
  download_.reset();
  const web::Result& r = d->Outcome();
  if (!r.ok) {
    Log::Debug("Profile picture " + LoggableUrl(d->Url()) + ": " + r.error);
    return;
  }
  DecodedImage img;
  std::string error;
  if (!DecodeImage(r.body, img, &error, kMaxPictureSide)) {
    Log::Debug("Profile picture " + LoggableUrl(d->Url()) + ": " + error);
    return;
  }
  auto sprite = std::make_unique<Sprite>();
  sprite->name = "ProfilePicture";
  sprite->width = img.width;
  sprite->height = img.height;
  sprite->rgba = std::move(img.rgba);
  sprite->pivot = {0.5f, 0.5f};
  // Replacing picture_ frees the sprite it held, so defaultSprite must be pointed at the new one
  // straight away.
  picture_ = std::move(sprite);
  defaultSprite = picture_.get();
  if (playerImage) {
    // Remembered through a Ref for OnDestroy, which clears this image only if it still shows
    // picture_.
    shownOn_ = playerImage;
    playerImage->sprite = picture_.get();
    playerImage->color = {1.0f, 1.0f, 1.0f, 1.0f};
  } else {
    Log::Debug("GetPlayerProfile: no picture image (playerImage)");
  }
}

void GetPlayerProfile::OnDestroy() {
  if (download_) download_->Cancel();
  download_.reset();
  // An image that outlives the widget must not keep showing the picture freed with it.
  if (Image* img = shownOn_.Get(); img && img->sprite == picture_.get()) img->sprite = nullptr;
}
