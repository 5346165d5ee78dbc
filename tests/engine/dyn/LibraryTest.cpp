// The functions that open their library on first use hand every value through unchanged,
// the variadic ones by the type each option or piece of information has.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/dyn/Library.h"

namespace {
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

TEST(DynLibrary, AFirstCallOpensTheLibraryAndForwardsItsResult) {
  EXPECT_STREQ(curl_easy_strerror(CURLE_OK), "No error");
  EXPECT_TRUE(dyn::Loaded(dyn::Lib::kCurl));
  EXPECT_NE(std::string(dyn::SoName(dyn::Lib::kCurl)).find("libcurl"), std::string::npos);
}

// curl refuses values out of range, so a value read as the wrong type shows.
TEST(DynLibrary, EachKindOfCurlOptionPassesItsValue) {
  CURL* curl = curl_easy_init();
  ASSERT_NE(curl, nullptr);
  struct Case {
    const char* what;
    CURLcode got, want;
  };
  int marker = 0;
  const Case cases[] = {
      {"a long", curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L), CURLE_OK},
      {"a long out of range", curl_easy_setopt(curl, CURLOPT_MAXREDIRS, -2L), CURLE_BAD_FUNCTION_ARGUMENT},
      {"a string", curl_easy_setopt(curl, CURLOPT_URL, "http://127.0.0.1/"), CURLE_OK},
      {"a pointer", curl_easy_setopt(curl, CURLOPT_PRIVATE, static_cast<void*>(&marker)), CURLE_OK},
      {"a function", curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard), CURLE_OK},
      {"a size", curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(1) << 40), CURLE_OK},
      {"a size out of range", curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(-1)),
       CURLE_BAD_FUNCTION_ARGUMENT},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  void* back = nullptr;
  ASSERT_EQ(curl_easy_getinfo(curl, CURLINFO_PRIVATE, &back), CURLE_OK);
  EXPECT_EQ(back, &marker);
  curl_easy_cleanup(curl);
}

TEST(DynLibrary, AnObjectSetHoldsEveryNameBeforeTheNull) {
  FcObjectSet* set = FcObjectSetBuild(FC_FILE, FC_FAMILY, FC_STYLE, nullptr);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->nobject, 3);
  std::string names;  // the library keeps them in an order of its own
  for (int i = 0; i < set->nobject; ++i) names += std::string(set->objects[i]) + " ";
  for (const char* name : {FC_FILE, FC_FAMILY, FC_STYLE})
    EXPECT_NE(names.find(std::string(name) + " "), std::string::npos) << name << " missing from " << names;
  FcObjectSetDestroy(set);
  FcObjectSet* one = FcObjectSetBuild(FC_FILE, nullptr);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->nobject, 1);
  FcObjectSetDestroy(one);
}

TEST(DynLibraryDeathTest, AFunctionTheLibraryLacksEndsTheProgramWithAMessage) {
  EXPECT_EXIT(dyn::Symbol(dyn::Lib::kCurl, "curl_no_such_function"), ::testing::ExitedWithCode(127),
              "cannot find curl_no_such_function");
}
}  // namespace
