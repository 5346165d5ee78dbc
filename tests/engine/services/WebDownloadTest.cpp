// Downloads against a server on the loopback address: what is fetched, what is refused,
// time-outs, the size cap, cancellation; and the decoding of what came.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/services/ImageDecode.h"
#include "engine/services/PictureCheck.h"
#include "engine/services/WebDownload.h"
#include "tests/support/LoopbackHttp.h"
#include "tests/support/TestPictures.h"

namespace {
// Waits for the download to end; gives up after a minute so a fault cannot hang the run.
const web::Result& Wait(const std::shared_ptr<web::Download>& d) {
  // The steady clock is not affected by changes to the system time, so the limit holds.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!d->Done() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(d->Done()) << d->Url() << " never ended";
  return d->Outcome();
}

// Limits small enough to be hit quickly: the silent route ends after 0.8 s, and 65536 bytes is
// well below the 204800 of the huge one.
web::Options Quick() {
  web::Options o;
  o.connectTimeoutMs = 2000;
  o.totalTimeoutMs = 800;
  o.maxBytes = 64 * 1024;
  return o;
}

// Every test gets its own server with the same routes, so the list of requests starts out empty.
class WebDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Ok()) << "no loopback server";
    server.Add("/good.png", LoopbackHttp::Answer(200, png));
    server.Add("/huge", LoopbackHttp::Answer(200, std::string(200 * 1024, 'x')));
    server.Add("/silent", LoopbackHttp::Silent());
    // A redirect can change the scheme after the first address has passed the check. These two
    // routes make sure that the target is checked again.
    server.Add("/to-file", LoopbackHttp::Redirect("file:///etc/passwd"));
    server.Add("/to-ftp", LoopbackHttp::Redirect("ftp://127.0.0.1/x"));
    server.Add("/to-good", LoopbackHttp::Redirect(server.Url("/good.png")));
    server.Add("/teapot", LoopbackHttp::Answer(418, "short and stout"));
  }
  // Runs before the members are destroyed, so no transfer is still talking to the server when it
  // goes.
  void TearDown() override { web::WaitIdle(); }
  LoopbackHttp server;
  const std::string png = test_pictures::Png(4, 3, 10, 200, 30);
};

TEST_F(WebDownloadTest, AnswersOfTheServer) {
  struct Case {
    const char* path;
    bool ok;
    const char* errorHas;  // part of the error text
    std::string finalUrl;  // where it ended; a refused redirect names its target, unfetched
  } cases[] = {
      {"/good.png", true, "", server.Url("/good.png")},
      {"/to-good", true, "", server.Url("/good.png")},
      {"/missing", false, "HTTP error 404", server.Url("/missing")},
      {"/teapot", false, "HTTP error 418", server.Url("/teapot")},
      {"/huge", false, "larger than 65536 bytes", server.Url("/huge")},
      {"/silent", false, "imed out", server.Url("/silent")},  // "Operation timed out ..."
      {"/to-file", false, "file", "file:///etc/passwd"},
      {"/to-ftp", false, "ftp", "ftp://127.0.0.1/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto d = web::Download::Start(server.Url(c.path), Quick());
    // The result belongs to the download, so d has to stay alive while r is in use.
    const web::Result& r = Wait(d);
    EXPECT_EQ(r.ok, c.ok) << r.error;
    if (c.ok) {
      EXPECT_EQ(r.body, png);
      EXPECT_TRUE(r.error.empty());
    } else {
      EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << "error text: " << r.error;
      EXPECT_TRUE(r.body.empty()) << "a failed download hands over no body";
    }
    EXPECT_EQ(r.finalUrl, c.finalUrl);
  }
  // The redirects to other schemes were never followed anywhere.
  for (const auto& p : server.Requests()) EXPECT_EQ(p.find("passwd"), std::string::npos);
}

TEST_F(WebDownloadTest, OtherSchemesAreRefusedWithoutARequest) {
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "", "127.0.0.1/good.png",
                          "javascript:alert(1)", "FILE:///etc/hostname"}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(web::AllowedUrl(url));
    const auto d = web::Download::Start(url, Quick());
    // No Wait here: the refusal must be there when Start returns, before any transfer begins.
    ASSERT_TRUE(d->Done()) << "refused at once";
    EXPECT_FALSE(d->Outcome().ok);
    EXPECT_NE(d->Outcome().error.find("only http and https"), std::string::npos);
  }
  // The scheme is matched regardless of case, so capitals are accepted here just as they do not
  // help FILE above.
  EXPECT_TRUE(web::AllowedUrl("HTTPS://example.org/a.png"));
  EXPECT_TRUE(web::AllowedUrl("http://127.0.0.1/"));
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(WebDownloadTest, ANetworkErrorCarriesItsText) {
  // A port nobody listens on: bind one, note it, close it.
  int port = 0;
  {
    // Lives in this block only, so its port is closed again before the download tries it.
    LoopbackHttp gone;
    port = std::stoi(gone.Url("").substr(std::string("http://127.0.0.1:").size()));
  }
  const auto d = web::Download::Start("http://127.0.0.1:" + std::to_string(port) + "/x", Quick());
  const web::Result& r = Wait(d);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  // 0 means that no HTTP answer came at all.
  EXPECT_EQ(r.httpStatus, 0);
}

TEST_F(WebDownloadTest, CancelledOrDroppedTransfersEnd) {
  web::Options slow = Quick();
  slow.totalTimeoutMs = 60000;  // only the cancel can end these
  auto kept = web::Download::Start(server.Url("/silent"), slow);
  auto dropped = web::Download::Start(server.Url("/silent"), slow);
  // Gives both transfers time to get under way, so that the cancel meets running ones.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(web::Running(), 2);
  EXPECT_FALSE(web::WaitIdleFor(50)) << "both still waiting for an answer";
  kept->Cancel();
  // There is no handle left to ask, so letting go of the last one has to end the transfer by
  // itself.
  dropped.reset();
  // 30 s is below the transfers' own limit of 60 s, so a time-out cannot pass for a working
  // cancel.
  EXPECT_TRUE(web::WaitIdleFor(30000)) << "cancelled transfers end";
  web::WaitIdle();  // returns at once now
  EXPECT_EQ(web::Running(), 0);
  ASSERT_TRUE(kept->Done());
  EXPECT_FALSE(kept->Outcome().ok);
  EXPECT_EQ(kept->Outcome().error, "cancelled");
}

TEST(ImageDecodeTest, PicturesAndRefusals) {
  DecodedImage img;
  std::string error;
  ASSERT_TRUE(DecodeImage(test_pictures::Png(5, 2, 255, 0, 0), img, &error)) << error;
  EXPECT_EQ(img.width, 5);
  EXPECT_EQ(img.height, 2);
  ASSERT_EQ(img.rgba.size(), 5u * 2u * 4u);
  EXPECT_EQ(img.rgba[0], 255);
  EXPECT_EQ(img.rgba[1], 0);
  EXPECT_EQ(img.rgba[3], 255);
  ASSERT_TRUE(DecodeImage(test_pictures::Encoded(test_pictures::Format::Jpeg, 16, 8, 0, 0, 255), img, &error)) << error;
  EXPECT_EQ(img.width, 16);
  EXPECT_EQ(img.height, 8);
  EXPECT_GT(img.rgba[2], 200);

  struct Case {
    std::string bytes;
    int maxSide;
    const char* errorHas;
  } cases[] = {
      {"", 64, "no picture data"},
      {"GIF89a not really", 64, "not a picture"},
      // The shared decoder reads BMP too; a download is only ever PNG or JPEG.
      {test_pictures::Encoded(test_pictures::Format::Bmp, 4, 4, 0, 0, 0), 64, "neither PNG nor JPEG"},
      {test_pictures::Png(5, 2, 0, 0, 0).substr(0, 40), 64, "picture"},  // cut short
      {test_pictures::Png(80, 10, 0, 0, 0), 64, "larger than 64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errorHas);
    DecodedImage out;
    error.clear();
    EXPECT_FALSE(DecodeImage(c.bytes, out, &error, c.maxSide));
    EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
    EXPECT_TRUE(out.rgba.empty());
  }
}
}  // namespace

namespace {
// A Huffman table claiming more than 256 codes would have the decoder write past its
// arrays: the file is refused before the decoder sees it, with fill bytes before the
// start marker too (the decoder skips them). Found by the picture fuzz target.
TEST(ImageDecodeTest, AJpegWhoseHuffmanTableDoesNotFitIsRefused) {
  std::string table = "\xFF\xC4";
  table += '\x00';
  table += '\x13';
  table += '\x00';
  table += std::string(16, '\x11');  // 16 lengths of 17 codes: 272
  for (const std::string& start : {std::string("\xFF\xD8"), std::string("\xFF\xFF\xFF\xD8")}) {
    DecodedImage img;
    std::string error;
    EXPECT_FALSE(DecodeImage(start + table + std::string(300, '\x01'), img, &error));
    // With fill bytes first the data no longer starts as a JPEG, and is refused as such.
    const bool filled = start.size() > 2;
    EXPECT_NE(error.find(filled ? "neither PNG nor JPEG" : "Huffman"), std::string::npos) << error;
  }
  std::string why;
  EXPECT_TRUE(JpegTablesFit(test_pictures::Png(3, 3, 1, 2, 3), &why)) << "not a JPEG: nothing to refuse";
}

// An empty data chunk holds nothing; dropped, the picture decodes as it would without it.
TEST(ImageDecodeTest, EmptyPngDataChunksAreDropped) {
  const std::string png = test_pictures::Png(4, 3, 10, 20, 30);
  const size_t idat = png.find("IDAT") - 4;
  const std::string empty("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12);
  const std::string padded = png.substr(0, idat) + empty + png.substr(idat);
  EXPECT_EQ(WithoutEmptyPngData(padded), png);
  DecodedImage img;
  std::string error;
  ASSERT_TRUE(DecodeImage(padded, img, &error)) << error;
  EXPECT_EQ(img.width, 4);
  EXPECT_EQ(WithoutEmptyPngData("not a picture"), "not a picture");
}
}  // namespace
