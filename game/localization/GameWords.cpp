/*
 * Holds the game's extra words as one fixed table of English, Hindi and Bangla and turns an
 * English phrase into the chosen language. Say looks the phrase up by its exact English through an
 * index built from the table at the first call, then fills the {0} and {1} marks in whichever text
 * it ended up with. Any miss falls back to the English that was passed in, so a caller gets a
 * usable line even for a phrase the table lacks. Language reads the stored choice and limits it to
 * the three columns, and a caller passes that number to Say.
 */
#include "game/localization/GameWords.h"

#include <unordered_map>

#include "engine/core/Prefs.h"

namespace game_words {
namespace {
// English, Hindi, Bangla. Names of keys and pad buttons (Space, J, A, Enter, F3) stay in
// Latin letters: they are what is printed on them.
const std::vector<Word> kWords = {
    // The result page's figures and the goal banner.
    {"SHOTS", "शॉट", "শট"},
    {"POSSESSION", "कब्ज़ा", "বল দখল"},
    {"PASSES", "पास", "পাস"},
    {"CORNERS", "कॉर्नर", "কর্নার"},
    {"GOAL!", "गोल!", "গোল!"},
    // The difficulty button of the main menu.
    {"DIFFICULTY: {0}", "कठिनाई: {0}", "কাঠিন্য: {0}"},
    {"EASY", "आसान", "সহজ"},
    {"NORMAL", "सामान्य", "সাধারণ"},
    {"HARD", "कठिन", "কঠিন"},
    // The restart prompts, with the control of the device in use.
    {"hold {0} to pass the kick-off", "किक-ऑफ़ पास करने के लिए {0} दबाए रखें", "কিক-অফ পাস করতে {0} চেপে রাখুন"},
    {"hold {0} to pass the goal kick", "गोल किक पास करने के लिए {0} दबाए रखें", "গোল কিক পাস করতে {0} চেপে রাখুন"},
    {"hold {0} to shoot the corner", "कॉर्नर मारने के लिए {0} दबाए रखें", "কর্নার মারতে {0} চেপে রাখুন"},
    {"aim with {0}, hold {1} to throw in", "{0} से निशाना लें, थ्रो-इन के लिए {1} दबाए रखें",
     "{0} দিয়ে লক্ষ্য ঠিক করুন, থ্রো-ইন করতে {1} চেপে রাখুন"},
    {"the shoot button", "शूट बटन", "শুট বোতাম"},
    {"the pass button", "पास बटन", "পাস বোতাম"},
    {"the throw-in button", "थ्रो-इन बटन", "থ্রো-ইন বোতাম"},
    {"the arrows", "तीर कुंजियों", "তীর চাবি"},
    {"the stick", "स्टिक", "স্টিক"},
    {"the joystick", "जॉयस्टिक", "জয়স্টিক"},
    // The leaderboard, the achievements and their buttons.
    {"CLOSE", "बंद करें", "বন্ধ করুন"},
    {"PROFILE", "प्रोफ़ाइल", "প্রোফাইল"},
    {"WINS", "जीत", "জয়"},
    {"This computer's profiles, most wins first. Signed in as {0}.",
     "इस कंप्यूटर की प्रोफ़ाइलें, सबसे ज़्यादा जीत वाली पहले। {0} के रूप में साइन इन।",
     "এই কম্পিউটারের প্রোফাইল, বেশি জয় আগে। {0} নামে সাইন ইন।"},
    {"Not signed in: the board shows this computer's profiles.",
     "साइन इन नहीं: बोर्ड पर इस कंप्यूटर की प्रोफ़ाइलें हैं।", "সাইন ইন নেই: বোর্ডে এই কম্পিউটারের প্রোফাইল।"},
    {"No scores yet: win a match while signed in.", "अभी कोई स्कोर नहीं: साइन इन करके एक मैच जीतें।",
     "এখনও কোনো স্কোর নেই: সাইন ইন করে একটি ম্যাচ জিতুন।"},
    {"First Goal", "पहला गोल", "প্রথম গোল"},
    {"Score a goal in a match.", "किसी मैच में एक गोल करें।", "একটি ম্যাচে একটি গোল করুন।"},
    {"Five Star Striker", "पाँच सितारा स्ट्राइकर", "পাঁচ তারকা স্ট্রাইকার"},
    {"Score five goals in one match.", "एक मैच में पाँच गोल करें।", "এক ম্যাচে পাঁচটি গোল করুন।"},
    {"Never Give Up", "हार न मानें", "হাল ছেড়ো না"},
    {"Keep playing through ten defeats.", "दस हार के बाद भी खेलते रहें।", "দশটি হারের পরেও খেলে যান।"},
    {"Ten Wins", "दस जीत", "দশ জয়"},
    {"Win ten matches.", "दस मैच जीतें।", "দশটি ম্যাচ জিতুন।"},
    {"Half Century", "अर्धशतक", "হাফ সেঞ্চুরি"},
    {"Win fifty matches.", "पचास मैच जीतें।", "পঞ্চাশটি ম্যাচ জিতুন।"},
    {"Unlocked", "खुल गया", "খোলা হয়েছে"},
    {"Unlocked {0}", "खुला {0}", "খোলা {0}"},
    {"Locked  {0} / {1}", "बंद  {0} / {1}", "বন্ধ  {0} / {1}"},
    // The advertisement card and the banner.
    {"A word from the game between screens", "स्क्रीनों के बीच खेल की ओर से एक बात",
     "পর্দার মাঝে খেলার পক্ষ থেকে একটি কথা"},
    {"Watch to the end to earn your reward", "इनाम पाने के लिए अंत तक देखें", "পুরস্কার পেতে শেষ পর্যন্ত দেখুন"},
    {"ELEVENS  REWARD", "ELEVENS  इनाम", "ELEVENS  পুরস্কার"},
    {"TIP", "सुझाव", "পরামর্শ"},
    {"CONTROLS", "नियंत्रण", "নিয়ন্ত্রণ"},
    {"You can close this now.", "अब आप इसे बंद कर सकते हैं।", "এখন এটি বন্ধ করতে পারেন।"},
    {"Close in {0} s", "{0} सेकंड में बंद", "{0} সেকেন্ডে বন্ধ"},
    {"Hold shoot or pass to charge the strike; let go to play it.",
     "शॉट या पास को ज़ोरदार बनाने के लिए बटन दबाए रखें; छोड़ते ही गेंद चलेगी।",
     "শট বা পাস জোরালো করতে বোতাম চেপে রাখুন; ছাড়লেই বল যাবে।"},
    {"Q switches you to the footballer nearest the ball.", "Q से आप गेंद के सबसे पास वाले खिलाड़ी पर चले जाते हैं।",
     "Q চাপলে বলের সবচেয়ে কাছের খেলোয়াড় আপনার হবে।"},
    {"E sends your footballer after the ball; T takes a throw-in.",
     "E से आपका खिलाड़ी गेंद के पीछे दौड़ता है; T से थ्रो-इन होता है।",
     "E চাপলে আপনার খেলোয়াড় বলের পিছনে ছোটে; T চাপলে থ্রো-ইন।"},
    {"A match is two halves of a minute each: 90 minutes on the clock.",
     "एक मैच में एक-एक मिनट के दो हाफ़ होते हैं: घड़ी पर 90 मिनट।", "এক ম্যাচে এক মিনিট করে দুই অর্ধ: ঘড়িতে 90 মিনিট।"},
    {"Score in a match to unlock First Goal; five in one for Five Star Striker.",
     "मैच में गोल करें तो 'पहला गोल' खुलेगा; एक मैच में पाँच गोल पर 'पाँच सितारा स्ट्राइकर'।",
     "ম্যাচে গোল করলে 'প্রথম গোল' খুলবে; এক ম্যাচে পাঁচ গোলে 'পাঁচ তারকা স্ট্রাইকার'।"},
    {"Win 10 matches for Ten Wins, 50 for Half Century.", "10 मैच जीतें तो 'दस जीत', 50 जीतें तो 'अर्धशतक'।",
     "10 ম্যাচ জিতলে 'দশ জয়', 50 জিতলে 'হাফ সেঞ্চুরি'।"},
    {"Arrows / WASD / left stick    run", "तीर / WASD / बायाँ स्टिक    दौड़ें", "তীর / WASD / বাম স্টিক    দৌড়ান"},
    {"Space / pad A    shoot", "Space / पैड A    शॉट", "Space / প্যাড A    শট"},
    {"J / Enter / pad X    pass", "J / Enter / पैड X    पास", "J / Enter / প্যাড X    পাস"},
    {"Left Shift / right shoulder    sprint", "Left Shift / दायाँ शोल्डर    तेज़ दौड़", "Left Shift / ডান শোল্ডার    জোরে দৌড়"},
    {"Q / pad B    switch footballer", "Q / पैड B    खिलाड़ी बदलें", "Q / প্যাড B    খেলোয়াড় বদলান"},
    {"E / left shoulder    chase the ball", "E / बायाँ शोल्डर    गेंद का पीछा", "E / বাম শোল্ডার    বলের পিছনে"},
    {"T / pad Y    throw in", "T / पैड Y    थ्रो-इन", "T / প্যাড Y    থ্রো-ইন"},
    {"Escape / P / Start    pause", "Escape / P / Start    रोकें", "Escape / P / Start    বিরতি"},
    {"H / F1    this list in the match", "H / F1    मैच में यह सूची", "H / F1    ম্যাচে এই তালিকা"},
    {"F3    frame time", "F3    फ़्रेम समय", "F3    ফ্রেম সময়"},
    {"ELEVENS   11-a-side football against the computer", "ELEVENS   कंप्यूटर के विरुद्ध 11 खिलाड़ियों का फ़ुटबॉल",
     "ELEVENS   কম্পিউটারের বিরুদ্ধে 11 জনের ফুটবল"},
    {"Eleven teams, five formations, one match at a time.", "ग्यारह टीमें, पाँच फ़ॉर्मेशन, एक बार में एक मैच।",
     "এগারোটি দল, পাঁচটি ফর্মেশন, একবারে একটি ম্যাচ।"},
    // The help list (H or F1).
    {"Arrows / WASD / left stick / drag left side   move", "तीर / WASD / बायाँ स्टिक / बाईं ओर खींचें   चलें",
     "তীর / WASD / বাম স্টিক / বাঁ দিকে টানুন   চলুন"},
    {"F11 / Alt+Enter   full screen", "F11 / Alt+Enter   पूरी स्क्रीन", "F11 / Alt+Enter   পূর্ণ পর্দা"},
    {"F3   frame time      H / F1   this help      Z   closer view",
     "F3   फ़्रेम समय      H / F1   यह सहायता      Z   नज़दीक से", "F3   ফ্রেম সময়      H / F1   এই সাহায্য      Z   কাছ থেকে"},
    {"Space / pad A   shoot", "Space / पैड A   शॉट", "Space / প্যাড A   শট"},
    {"J / Enter / pad X   pass", "J / Enter / पैड X   पास", "J / Enter / প্যাড X   পাস"},
    {"Left Shift / right shoulder   sprint", "Left Shift / दायाँ शोल्डर   तेज़ दौड़", "Left Shift / ডান শোল্ডার   জোরে দৌড়"},
    {"Q / pad B   switch footballer", "Q / पैड B   खिलाड़ी बदलें", "Q / প্যাড B   খেলোয়াড় বদলান"},
    {"E / left shoulder   chase the ball", "E / बायाँ शोल्डर   गेंद का पीछा", "E / বাম শোল্ডার   বলের পিছনে"},
    {"T / pad Y   throw in", "T / पैड Y   थ्रो-इन", "T / প্যাড Y   থ্রো-ইন"},
    {"Escape / P / Start   pause, resume", "Escape / P / Start   रोकें, फिर चलाएँ", "Escape / P / Start   বিরতি, আবার চালু"},
    {"Arrows / d-pad, Enter / pad A on a panel   choose, press", "पैनल पर तीर / डी-पैड, Enter / पैड A   चुनें, दबाएँ",
     "প্যানেলে তীর / ডি-প্যাড, Enter / প্যাড A   বাছুন, চাপুন"},
    {"Arrows / d-pad   move between buttons", "तीर / डी-पैड   बटनों के बीच जाएँ", "তীর / ডি-প্যাড   বোতাম থেকে বোতামে যান"},
    {"Enter / pad A   press (on a team's arrows: change team)", "Enter / पैड A   दबाएँ (टीम के तीरों पर: टीम बदलें)",
     "Enter / প্যাড A   চাপুন (দলের তীরে: দল বদলান)"},
    {"Escape / pad B   back", "Escape / पैड B   वापस", "Escape / প্যাড B   ফিরে যান"},
};

// Replaces each occurrence of mark in place and leaves s alone when the mark does not occur. An
// empty value simply removes the mark, which is what happens to a {0} or {1} whose argument the
// caller of Say left at its default.
void Fill(std::string& s, const std::string& mark, const std::string& value) {
  // The search resumes behind the inserted value, not at its start. A value that itself contains
  // the mark is therefore not expanded again, which would otherwise loop without end. With mark
  // "{0}" and value "J", a match at 5 puts "J" at 5 and the next search begins at 6.
  for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at + value.size()))
    s.replace(at, mark.size(), value);
}
}  // namespace

// Hands out the table itself, not a copy, so the reference stays good for the whole run. The table
// is filled during static initialisation, so a static initialiser in another source file cannot
// count on finding it ready.
const std::vector<Word>& All() { return kWords; }

// The phrase is the key, so it has to match the table letter for letter, spaces included. The
// controls line for shooting has four spaces before "shoot" and the help line has three, and they
// are two separate entries. Changing an English text in the table means changing it in the callers
// too, or they silently get English in every language.
std::string Say(const std::string& english, int language, const std::string& a0, const std::string& a1) {
  // Built once, at the first call, and shared by all later ones. The values point into kWords,
  // which works because that vector is const and never moves its elements.
  static const std::unordered_map<std::string, const Word*> byEnglish = [] {
    std::unordered_map<std::string, const Word*> m;
    // emplace keeps the entry already present, so if two rows had the same English the earlier one
    // would win and the later translation would never be shown.
    for (const Word& w : kWords) m.emplace(w.english, &w);
    return m;
  }();
  // Starting from the English makes it the fallback for language 0, for a number out of range and
  // for a phrase that is not in the table.
  std::string s = english;
  // Only 1 and 2 have a translated column to look up. A language of 0, 7 or -1 skips the search
  // and keeps the English.
  if (language == 1 || language == 2)
    if (auto it = byEnglish.find(english); it != byEnglish.end())
      s = language == 1 ? it->second->hindi : it->second->bangla;
  // The marks are filled after the translation is chosen, because each language puts them where
  // its own word order wants them: the Hindi kick-off prompt has {0} near its end, the English one
  // near its start. Say("Locked  {0} / {1}", 0, "3", "10") becomes "Locked  3 / {1}" here and
  // "Locked  3 / 10" after the next line. The second pass also runs over the text that a0 brought
  // in.
  Fill(s, "{0}", a0);
  Fill(s, "{1}", a1);
  return s;
}

// Nothing is cached here: the preference is asked for at every call, so callers need not be told
// when the language changes.
int Language() {
  const int lang = Prefs::GetInt("Lang");
  // A stored 5 or -1 reads as 0, English. The stored value itself is not corrected.
  return lang >= 0 && lang <= 2 ? lang : 0;
}
}  // namespace game_words
