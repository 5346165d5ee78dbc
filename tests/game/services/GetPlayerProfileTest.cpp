// The profile widget: the name cut by character, the score, and the picture downloaded from
// a server on the loopback address, with every way a download can go wrong.
#include <chrono>
#include <string>
#include <thread>

#include "engine/services/WebDownload.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/services/GetPlayerProfile.h"
#include "tests/support/LoopbackHttp.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TestSupport.h"

namespace {
// Runs the profile widget against a small HTTP server inside the test process. The fixture
// registers one path per kind of answer, builds the widget with a picture of its own and sets
// tight download limits. A download runs in the background and its picture is applied during a
// later frame, so tests call UpdateProfile, step frames until nothing is loading, and then look at
// the sprite and the captured log. While the sprite is still the fixture's scenePicture, no
// download has been applied.
class GetPlayerProfileTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(server.Ok());
    server.Add("/red.png", LoopbackHttp::Answer(200, test_pictures::Png(6, 4, 255, 0, 0)));
    server.Add("/blue.png", LoopbackHttp::Answer(200, test_pictures::Png(3, 3, 0, 0, 255)));
    server.Add("/slow-red.png", LoopbackHttp::Answer(200, test_pictures::Png(6, 4, 255, 0, 0), {}, 400));
    server.Add("/garbage.png", LoopbackHttp::Answer(200, "GIF? no, just words"));
    // 307200 bytes against the limit of 131072 set below, so this answer has to be refused for its
    // size.
    server.Add("/huge.png", LoopbackHttp::Answer(200, std::string(300 * 1024, '\x89')));
    server.Add("/silent.png", LoopbackHttp::Silent());
    // The address asked for is plain http and passes the widget's own scheme check; the refusal
    // has to come when the redirect is followed.
    server.Add("/to-file.png", LoopbackHttp::Redirect("file:///etc/hostname"));
    Scenes::BuildNow([&](Scene& s) {
      Node* n = s.CreateNode("Profile");
      profile = n->AddComponent<GetPlayerProfile>();
      profile->playerName = s.CreateNode("Name", n)->AddComponent<Text>();
      profile->ScoreText = s.CreateNode("Score", n)->AddComponent<Text>();
      profile->playerImage = s.CreateNode("Picture", n)->AddComponent<Image>();
      profile->defaultSprite = &scenePicture;
      profile->playerImage->sprite = &scenePicture;
      // Short, so that the path that never answers fails quickly. The cancel test raises it.
      profile->downloadOptions.totalTimeoutMs = 700;
      profile->downloadOptions.maxBytes = 128 * 1024;
    });
    Frames(1);
  }
  void TearDown() override {
    EngineTest::TearDown();
    // The server is a member and is destroyed after TearDown, so no download may still be talking
    // to it. One left running would also upset the next test's count of running downloads.
    web::WaitIdle();
  }
  // Runs frames until no download is left; a minute of wall time at most.
  void Settle() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (profile->Loading() && std::chrono::steady_clock::now() < until) {
      // Frames have to run while waiting, because a finished download is only applied on the main
      // thread.
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(profile->Loading()) << "the download never ended";
  }
  const Sprite* Shown() const { return profile->playerImage->sprite; }

  LoopbackHttp server;
  Sprite scenePicture;
  GetPlayerProfile* profile = nullptr;
};

TEST_F(GetPlayerProfileTest, NameAndScore) {
  // Names are cut to eight characters, not bytes: eight bytes of the accented name would end after
  // its fifth letter. The lowest score is written as -2147483647 - 1 because 2147483648 does not
  // fit an int.
  struct Case {
    std::string name;
    int score;
    std::string shownName, shownScore;
  } cases[] = {
      {"Abhishek", 0, "Abhishek", "0"},
      {"Abhisheka", 12, "Abhishek", "12"},
      {"Mo", -4, "Mo", "-4"},
      {"", 2147483647, "", "2147483647"},
      // Nine Devanagari characters of three bytes each: eight are kept, none split.
      {"\u0905\u092D\u093F\u0937\u0947\u0915\u0915\u0941\u092E", -2147483647 - 1,
       "\u0905\u092D\u093F\u0937\u0947\u0915\u0915\u0941", "-2147483648"},
      {"Ünïcødé!!", 1, "Ünïcødé!", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    profile->UpdateProfile(c.name, c.score, server.Url("/red.png"));
    EXPECT_EQ(profile->playerName->text, c.shownName);
    EXPECT_EQ(profile->ScoreText->text, c.shownScore);
    EXPECT_EQ(profile->imageurl, server.Url("/red.png"));
  }
  // The texts change inside the call, so the loop needs no waiting; only the last picture is
  // waited for here.
  Settle();
}

TEST_F(GetPlayerProfileTest, AGoodPictureIsShownWithItsPivotAtTheCentre) {
  profile->UpdateProfile("Asha", 3, server.Url("/red.png"));
  EXPECT_EQ(Shown(), &scenePicture) << "the picture comes later, on the main thread";
  Settle();
  ASSERT_NE(Shown(), &scenePicture);
  ASSERT_NE(Shown(), nullptr);
  // The widget makes the new picture its default as well, so a later failure leaves this one in
  // place.
  EXPECT_EQ(Shown(), profile->defaultSprite);
  EXPECT_EQ(Shown()->width, 6);
  EXPECT_EQ(Shown()->height, 4);
  EXPECT_EQ(Shown()->pivot, Vec2(0.5f, 0.5f));
  // Four bytes per pixel, 6 * 4 * 4 = 96. Byte 0 is red and byte 2 is blue, so swapped channels
  // would fail the next checks.
  ASSERT_EQ(Shown()->rgba.size(), 6u * 4u * 4u);
  EXPECT_EQ(Shown()->rgba[0], 255);
  EXPECT_EQ(Shown()->rgba[2], 0);
  EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(GetPlayerProfileTest, FailedDownloadsAreLoggedAndLeaveThePicture) {
  profile->UpdateProfile("Asha", 3, server.Url("/blue.png"));
  Settle();
  // Starting from a downloaded picture shows that a failure keeps the latest one and does not go
  // back to the scene's.
  const Sprite* before = Shown();
  ASSERT_EQ(before->width, 3);
  struct Case {
    std::string url;
    const char* logHas;
  } cases[] = {
      {server.Url("/missing.png"), "HTTP error 404"},
      {server.Url("/garbage.png"), "not a picture"},
      {server.Url("/huge.png"), "larger than 131072 bytes"},
      {server.Url("/silent.png"), "timed out"},
      {server.Url("/to-file.png"), "Protocol \"file\" not supported"},
      {"file:///etc/hostname", "only http and https"},
      {"ftp://127.0.0.1/x.png", "only http and https"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Cleared for each case so that exactly one line per failure can be required.
    Log::ClearCapture();
    profile->UpdateProfile("Asha", 3, c.url + "?token=secret");
    Settle();
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(profile->defaultSprite, before);
    ASSERT_EQ(Log::Captured().size(), 1u);
    const std::string& line = Log::Captured()[0];
    EXPECT_NE(line.find(c.logHas), std::string::npos) << line;
    EXPECT_EQ(line.find("secret"), std::string::npos) << "the query is not logged: " << line;
  }
  // One for the blue picture and one each for missing, garbage, huge, silent and the redirect.
  EXPECT_EQ(server.Requests().size(), 6u) << "the file and ftp addresses never reached the network";
}

TEST_F(GetPlayerProfileTest, OnlyTheLatestRequestAppliesItsPicture) {
  profile->UpdateProfile("Asha", 3, server.Url("/slow-red.png"));
  profile->UpdateProfile("Asha", 3, server.Url("/blue.png"));
  Settle();
  // Settle ends with the latest request, while the older one may still be running. The extra
  // frames then give its result every chance to be applied by mistake.
  web::WaitIdle();  // the older one has ended too
  Frames(3);
  ASSERT_NE(Shown(), &scenePicture);
  EXPECT_EQ(Shown()->width, 3) << "blue, the latest, is shown";
  EXPECT_EQ(Shown()->rgba[2], 255);
  EXPECT_TRUE(Log::Captured().empty()) << "a dropped request says nothing";
}

TEST_F(GetPlayerProfileTest, ADestroyedWidgetCancelsItsDownload) {
  profile->downloadOptions.totalTimeoutMs = 60000;  // only the cancel can end it
  profile->UpdateProfile("Asha", 3, server.Url("/silent.png"));
  // Gives the request time to get under way, so that the cancel hits a running download.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(web::Running(), 1);
  Node::Destroy(profile->GetNode());
  Frames(1);
  web::WaitIdle();
  EXPECT_EQ(web::Running(), 0);
  Frames(2);
  EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(GetPlayerProfileTest, AnImageThatOutlivesTheWidgetLetsGoOfThePicture) {
  profile->UpdateProfile("Asha", 3, server.Url("/red.png"));
  Settle();
  // Kept in a local because the widget is gone by the time the sprite is checked.
  Image* image = profile->playerImage;
  ASSERT_EQ(image->sprite->width, 6);
  // Only the widget goes; its image stays on screen.
  Component::Destroy(profile);
  Frames(1);
  EXPECT_EQ(image->sprite, nullptr) << "no pointer to the freed picture";
}

TEST(LoggableUrlTest, CredentialsQueriesAndFragmentsStayOutOfTheLog) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"https://pics.example/a/b.png", "https://pics.example/a/b.png"},
      {"https://user:pw@pics.example/b.png?sig=1#x", "https://pics.example/b.png"},
      {"http://pics.example?x=@y", "http://pics.example"},
      // A password holding '?', '#' or '/' is still the user part, never a query or a path.
      {"https://me:se?cr@pics.example/c.png", "https://pics.example/c.png"},
      {"https://me:se#cr@pics.example/c.png", "https://pics.example/c.png"},
      {"https://me:se/cr@pics.example/c.png", "https://pics.example/c.png"},
      {"https://pics.example:8080/d@2x.png", "https://pics.example:8080/d@2x.png"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GetPlayerProfile::LoggableUrl(c.in), c.out) << c.in;
}
}  // namespace
