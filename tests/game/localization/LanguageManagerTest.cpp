// The word table, the singleton rule across scene loads, and the relabelling pass.
#include <array>
#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Utf.h"
#include "engine/text/Font.h"
#include "engine/ui/Text.h"
#include "game/localization/LanguageManager.h"
#include "tests/game/localization/KrutidevTestUtil.h"
#include "tests/support/TestSupport.h"

namespace {

using krutidev_test::AllCp1252;
using krutidev_test::CodePoints;

// Checks the word table, the life of the one shared LanguageManager and the pass that writes words
// into labels. The table tests need no scene: a manager made on the stack answers from its table.
// The singleton tests build scenes and run frames, because duplicates are judged only after a load
// has taken effect. The relabelling tests call the pass on plain Text objects and then look at
// both the word and the font of each label.
TEST(LanguageManagerWords, HindiWordsLeaveAsKrutiDev) {
  const LanguageManager words;
  const std::array<const char*, LanguageManager::kWords> expected = {"Iys eSp",     "yhMjcksMZ", "vphoesaV",
                                                                     "Vhe",         "QkesZ'ku",  "LDokM",
                                                                     "Vhe , [vki]", "Vhe ch",    "\xC3\xA7kjaHk djsa",
                                                                     "e/;karj",     "fLdi",      "fjT;we",
                                                                     "fjLVkVZ",     " esuw",     "fotsrk",
                                                                     "ijkLr",       "eSp VkbZ"};
  for (int k = 0; k < LanguageManager::kWords; ++k) {
    SCOPED_TRACE(k);
    const std::string got = words.returnConvLanguage(1, k);
    EXPECT_EQ(got, expected[static_cast<std::size_t>(k)]);
    // Checked after conversion to UTF-16, because the words are stored as UTF-8: the first
    // character of word 8 is two bytes there but the single unit U+00E7 here, which the check
    // accepts.
    EXPECT_TRUE(AllCp1252(Utf::ToUtf16(got))) << CodePoints(Utf::ToUtf16(got));
  }
}

TEST(LanguageManagerWords, EnglishAndBanglaComeOutAsStored) {
  const LanguageManager words;
  struct Word {
    int language, word;
    std::string expected;
  };
  // Some literals are split after an escape because a hex escape takes in every hex digit that
  // follows it: written in one piece, the c after \xA1 would become part of the escape.
  const std::vector<Word> cases = {
      {0, 0, "PLAY MATCH"},
      {0, 6, "TEAM A [YOU]"},
      {0, 16, "TIE"},
      // Bangla glyph codes, byte for byte: U+2021, the soft hyphen in word 0, the grave accent.
      {2, 0,
       "\xE2\x80\xA1"
       "c\xC2\xAD g\xC2\xA8vP"},
      {2, 1,
       "\xE2\x80\xA1jqv\xE2\x80\xA1`i\xE2\x80\xA1"
       "evW\xC2\xA9"},
      {2, 6, "Uxg G [BD ]"},
      {2, 13, "\xE2\x80\xA1gby"},
      {2, 16, "g\xC2\xA8vP UvB"},
  };
  for (const Word& w : cases) {
    SCOPED_TRACE(std::to_string(w.language) + "," + std::to_string(w.word));
    EXPECT_EQ(words.returnConvLanguage(w.language, w.word), w.expected);
  }
}

TEST(LanguageManagerWords, EveryWordIsItsOwn) {
  const LanguageManager words;
  for (int lang = 0; lang < LanguageManager::kLanguages; ++lang) {
    for (int k = 0; k < LanguageManager::kWords; ++k) {
      const std::string w = words.returnConvLanguage(lang, k);
      EXPECT_FALSE(w.empty()) << lang << "," << k;
      // Compares with the earlier words only, so each pair is checked once: 136 pairs for the 17
      // words of a language. The same text in two languages is allowed.
      for (int other = 0; other < k; ++other)
        EXPECT_NE(w, words.returnConvLanguage(lang, other)) << lang << ": " << other << " and " << k;
    }
  }
}

TEST(LanguageManagerWords, OutsideTheTableThrows) {
  const LanguageManager words;
  // Language and word must each be checked against their own range. In a flat index of 17 words
  // per language, {0, 17} would land on word 0 of language 1 and {2, -1} on word 16 of language 1.
  const std::vector<std::pair<int, int>> outside = {{3, 0},  {0, 17}, {-1, 0},      {0, -1},
                                                    {1, 17}, {2, -1}, {INT_MIN, 0}, {0, INT_MAX}};
  for (const auto& [lang, word] : outside)
    EXPECT_THROW(words.returnConvLanguage(lang, word), std::out_of_range) << lang << "," << word;
}

class LanguageManagerTest : public EngineTest {};

TEST_F(LanguageManagerTest, FirstInstanceServesAcrossLoadsAndDuplicatesRemoveTheirNode) {
  // The Refs turn false once their object is destroyed, so they can be tested after a load, when a
  // raw pointer to a removed duplicate must not be used.
  std::vector<Ref<Node>> menuCopies;
  std::vector<LanguageManager*> menuManagers;
  Ref<Node> matchCopy;
  Ref<Node> matchChild;
  Ref<Text> matchLabel;
  Scenes::Register(0, "menu", [&](Scene& s) {
    Node* n = s.CreateNode("LanguageManager");
    menuManagers.push_back(n->AddComponent<LanguageManager>());
    menuCopies.emplace_back(n);
    s.CreateNode("menuLabel");
  });
  Scenes::Register(1, "match", [&](Scene& s) {
    // A copy with company on the same node and below it.
    Node* n = s.CreateNode("LanguageManager");
    matchLabel = n->AddComponent<Text>();
    n->AddComponent<LanguageManager>();
    matchChild = s.CreateNode("child", n);
    matchCopy = n;
  });
  EXPECT_EQ(LanguageManager::Instance(), nullptr);

  Scenes::LoadNow(0);
  ASSERT_EQ(menuManagers.size(), 1u);
  LanguageManager* first = menuManagers[0];
  EXPECT_EQ(LanguageManager::Instance(), first);
  EXPECT_TRUE(menuCopies[0]->KeptAcrossLoads());

  Frames(1);
  Scenes::Load(1);
  // After Load the frames have to run before anything is checked, unlike LoadNow above, whose
  // result is read at once.
  Frames(2);
  EXPECT_EQ(Scenes::ActiveIndex(), 1);
  // An ordinary node of the menu has to vanish. Otherwise the manager's survival would show only
  // that nothing was unloaded.
  EXPECT_EQ(Node::Find("menuLabel"), nullptr) << "the rest of the menu is gone";
  EXPECT_TRUE(menuCopies[0]) << "the first manager survives the load";
  EXPECT_FALSE(matchCopy) << "the duplicate takes its whole node with it";
  EXPECT_FALSE(matchChild);
  EXPECT_FALSE(matchLabel);
  EXPECT_EQ(LanguageManager::Instance(), first);
  EXPECT_EQ(LanguageManager::Instance()->returnConvLanguage(0, 16), "TIE");

  // Back to the menu: its fresh copy is a duplicate too.
  Scenes::Load(0);
  Frames(2);
  // The menu's builder ran a second time and added a second entry; entry 0 is still the manager
  // from the first load.
  ASSERT_EQ(menuCopies.size(), 2u);
  EXPECT_TRUE(menuCopies[0]);
  EXPECT_FALSE(menuCopies[1]);
  EXPECT_EQ(LanguageManager::Instance(), first);
  // Both menu copies had the same name, so finding the first one by name shows that the duplicate
  // is out of the lookup too.
  EXPECT_EQ(Node::Find("LanguageManager"), menuCopies[0].Get());
}

TEST_F(LanguageManagerTest, ShutdownFreesTheSingletonForAFreshStart) {
  Scenes::BuildNow([](Scene& s) { s.CreateNode("LanguageManager")->AddComponent<LanguageManager>(); });
  ASSERT_NE(LanguageManager::Instance(), nullptr);
  Application::Shutdown();
  // A leftover instance would make the next manager count as a duplicate, and a restarted game
  // would lose its words.
  EXPECT_EQ(LanguageManager::Instance(), nullptr) << "no pointer to a dead manager";
  LanguageManager* again = nullptr;
  Scenes::BuildNow([&](Scene& s) { again = s.CreateNode("LanguageManager")->AddComponent<LanguageManager>(); });
  EXPECT_EQ(LanguageManager::Instance(), again);
}

class RelabelTest : public EngineTest {
 protected:
  const LanguageManager words;
  const Font english{"english", "en.ttf"};
  const Font hindi{"hindi", "hi.ttf", Font::Encoding::KrutiDev};
  const Font bangla{"bangla", "bn.ttf", Font::Encoding::BanglaLegacy};
  // Indexed by language number, so the order has to be English, Hindi, Bangla, as in the word
  // table.
  const std::array<const Font*, 3> fonts{&english, &hindi, &bangla};
  std::array<Text, 12> labels;

  // Gives the first n labels, at most 12, and resets their text but not their font. A font set by
  // an earlier pass therefore stays, which the last test relies on.
  std::vector<Text*> List(std::size_t n) {
    std::vector<Text*> out;
    for (std::size_t k = 0; k < n; ++k) {
      labels[k].text = "old";
      out.push_back(&labels[k]);
    }
    return out;
  }
};

TEST_F(RelabelTest, EachElementShowsItsWordInTheLanguagesFont) {
  struct Pass {
    int language, offset;
    std::size_t count;
  };
  // The passes cover words 6 to 16, which ends on the table's last word, then 0 to 11, then 12 and
  // 13. They reuse the same labels, so each must overwrite what the one before left.
  for (const Pass& p : {Pass{1, 6, 11}, Pass{2, 0, 12}, Pass{0, 12, 2}}) {
    SCOPED_TRACE(std::to_string(p.language) + " from " + std::to_string(p.offset));
    words.RelabelTexts(List(p.count), p.language, p.offset, fonts);
    for (std::size_t k = 0; k < p.count; ++k) {
      EXPECT_EQ(labels[k].text, words.returnConvLanguage(p.language, static_cast<int>(k) + p.offset)) << k;
      EXPECT_EQ(labels[k].font, fonts[static_cast<std::size_t>(p.language)]) << k;
    }
  }
  EXPECT_EQ(labels[0].text, "RESTART");
  EXPECT_EQ(labels[1].text, "HOME");
}

TEST_F(RelabelTest, MissingElementIsLoggedAndSkipped) {
  std::vector<Text*> list = List(3);
  list[1] = nullptr;
  // Replaces the "old" set by List, after the label's slot in the list has been emptied.
  labels[1].text = "untouched";
  words.RelabelTexts(list, 1, 0, fonts);
  EXPECT_TRUE(Log::Contains("Relabel: text 1 of the list is missing"));
  EXPECT_EQ(labels[0].text, "Iys eSp");
  EXPECT_EQ(labels[1].text, "untouched");
  // Label 2 still gets word 2: a missing element uses up its index, so later words do not move up.
  EXPECT_EQ(labels[2].text, "vphoesaV") << "the pass goes on after a gap";
  EXPECT_EQ(labels[2].font, &hindi);
}

TEST_F(RelabelTest, WordPastTheTableStopsThePassThere) {
  // Twelve labels from word 6 ask for word 17 at the last one.
  std::vector<Text*> list = List(12);
  EXPECT_THROW(words.RelabelTexts(list, 0, 6, fonts), std::out_of_range);
  // Label 10 asks for word 16, the last one, and keeps it: labels written before the exception are
  // not rolled back.
  EXPECT_EQ(labels[10].text, "TIE");
  EXPECT_EQ(labels[11].text, "old");
  EXPECT_EQ(labels[11].font, nullptr);

  list = List(2);
  // Language 3 has no entry in fonts either, so the word lookup has to throw before the font is
  // picked.
  EXPECT_THROW(words.RelabelTexts(list, 3, 0, fonts), std::out_of_range);
  EXPECT_EQ(labels[0].text, "old");
  EXPECT_EQ(labels[0].font, &english) << "the failed pass changed nothing";
  // The first label already asks for word INT_MAX and must throw; going on to the second would
  // overflow the sum of index and offset.
  EXPECT_THROW(words.RelabelTexts(list, 0, INT_MAX, fonts), std::out_of_range);
}

}  // namespace
