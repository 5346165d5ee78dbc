// The first run's language from the system's locales, before the language panel asks.
#include "game/localization/FirstRunLanguage.h"

#include <cstdlib>

#include "engine/app/SystemLocale.h"
#include "engine/core/Prefs.h"
#include "tests/support/TestSupport.h"

namespace {
TEST(FirstRunLanguage, TheFirstLanguageTheGameSpeaksIsChosen) {
  struct Case {
    std::vector<std::string> preferred;
    int lang;
  } cases[] = {
      {{}, 0},
      {{"hi"}, 1},
      {{"bn"}, 2},
      {{"en"}, 0},
      {{"fr", "de"}, 0},
      {{"fr", "bn", "hi"}, 2},  // the user's order, skipping what the game lacks
      {{"en", "hi"}, 0},
      {{"hin"}, 0},  // not a code the game knows
  };
  for (const auto& c : cases) {
    std::string list;
    for (const auto& p : c.preferred) list += p + " ";
    EXPECT_EQ(first_run::LanguageFor(c.preferred), c.lang) << list;
  }
}

class FirstRunLanguageStore : public EngineTest {
 protected:
  void TearDown() override {
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) ::unsetenv(v);
    EngineTest::TearDown();
  }
};

TEST_F(FirstRunLanguageStore, TheSystemLocaleChoosesOnlyOnTheFirstRun) {
  struct Case {
    const char* lang;  // $LANG of the user's session
    int chosen;
  } cases[] = {{"hi_IN.UTF-8", 1}, {"bn_BD.UTF-8", 2}, {"bn_IN", 2}, {"en_GB.UTF-8", 0}, {"de_DE.UTF-8", 0}};
  for (const auto& c : cases) {
    Prefs::Close();
    TempDir dir;
    Prefs::Open(dir.Path());
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) ::unsetenv(v);
    ::setenv("LANG", c.lang, 1);
    EXPECT_EQ(first_run::ChooseLanguage(system_locale::PreferredLanguages()), c.chosen) << c.lang;
    Prefs::Close();
    Prefs::Open(dir.Path());
    EXPECT_EQ(Prefs::GetInt("Lang"), c.chosen) << c.lang << ": stored";
    // A later run with another locale keeps the stored choice.
    ::setenv("LANG", "hi_IN.UTF-8", 1);
    Prefs::SetInt("Lang", 2);
    EXPECT_EQ(first_run::ChooseLanguage(system_locale::PreferredLanguages()), 2) << c.lang;
    Prefs::Close();
  }
  Prefs::Open(prefsDir_.Path());
}

TEST_F(FirstRunLanguageStore, LanguageListsOrderTheChoice) {
  for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) ::unsetenv(v);
  ::setenv("LANGUAGE", "fr:bn:hi", 1);
  const auto langs = system_locale::PreferredLanguages();
  ASSERT_FALSE(langs.empty());
  EXPECT_EQ(langs.front(), "fr");
  EXPECT_EQ(first_run::ChooseLanguage(langs), 2);
}
}  // namespace
