// The parents' texts in their language: every catalogue complete, the language chosen from
// the desktop's settings, the browser's list or --lang, and English for anything else.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/services/texts.h"

namespace {

// English comes first in the expected codes, so the catalogue at the front is the yardstick for
// the others. It is compared with itself too, which catches an English entry with an empty text.
TEST(Texts, EveryLanguageHasEveryTextAndKeepsTheGatesPlaceForTheDigits) {
  const auto all = pw::textCatalogues();
  std::vector<std::string> codes;
  for (const pw::TextCatalogue& c : all) codes.emplace_back(c.language);
  EXPECT_EQ(codes, (std::vector<std::string>{"en", "de", "el", "es", "fr", "it", "nl", "pl", "pt",
                                             "ru", "tr", "uk"}));
  const pw::TextCatalogue& english = all.front();
  for (const pw::TextCatalogue& c : all) {
    SCOPED_TRACE(std::string(c.language));
    // Equal sizes work together with the key search below: if every English key is found and the
    // counts agree, a catalogue has no room for a key that English lacks, as long as no key is
    // listed twice.
    EXPECT_EQ(c.entries.size(), english.entries.size()) << "no text more or less than English";
    const pw::Texts texts(c.language);
    for (const pw::TextEntry& e : english.entries) {
      bool own = false;
      // An entry with an empty text counts as missing, so a key copied over without its
      // translation fails here.
      for (const pw::TextEntry& t : c.entries) own = own || (t.key == e.key && !t.text.empty());
      EXPECT_TRUE(own) << e.key;
    }
    // The placeholder must stay letter for letter the same in each language; a translated or
    // dropped {digits} makes find return npos.
    EXPECT_NE(texts.get("gate.ask").find("{digits}"), std::string_view::npos);
  }
}

TEST(Texts, AMissingLanguageOrTextIsEnglish) {
  EXPECT_EQ(pw::Texts("xx").language(), "en");
  EXPECT_EQ(pw::Texts("de").get("parents.music"), "Musik");
  // An unknown key gives an empty string, not an error, so a caller that needs to tell the
  // difference asks known() first.
  EXPECT_EQ(pw::Texts("de").get("no.such.text"), "");
  EXPECT_TRUE(pw::Texts::known("privacy.line1"));
  EXPECT_FALSE(pw::Texts::known("no.such.text"));
}

TEST(Texts, TheFirstLanguageOfTheListThatTheGameHas) {
  struct Case {
    std::vector<std::string> tags;
    const char* chosen;
  };
  // The tags are tried in order and compared without region, encoding, modifier or case: in the
  // third case zh and ja are passed over and FR-ca gives fr. "C" is passed over as well, so ru
  // wins there; English comes only when no tag fits.
  for (const Case& c : std::vector<Case>{{{"de-AT", "en"}, "de"},
                                         {{"pt_BR.UTF-8"}, "pt"},
                                         {{"zh-CN", "ja", "FR-ca"}, "fr"},
                                         {{"el_GR.UTF-8@euro"}, "el"},
                                         {{"C", "ru"}, "ru"},
                                         {{"sr@latin", "zh"}, "en"},
                                         {{}, "en"},
                                         {{""}, "en"}}) {
    // front() on an empty vector is undefined, hence the separate name for the case without tags.
    SCOPED_TRACE(c.tags.empty() ? "none" : c.tags.front());
    EXPECT_EQ(pw::chooseLanguage(c.tags), c.chosen);
  }
}

TEST(Texts, TheDesktopsWishInGettextsOrder) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    std::vector<std::string> tags;
  };
  // LANGUAGE is split at its colons and goes before the locale, which is LC_ALL, else LC_MESSAGES,
  // else LANG. A locale of "C" switches LANGUAGE off: LANGUAGE=de with LC_ALL=C leaves just C.
  for (const Case& c : std::vector<Case>{
           {{{"LANG", "de_DE.UTF-8"}}, {"de_DE.UTF-8"}},
           {{{"LANGUAGE", "uk:ru"}, {"LANG", "en_US.UTF-8"}}, {"uk", "ru", "en_US.UTF-8"}},
           {{{"LC_ALL", "tr_TR.UTF-8"}, {"LC_MESSAGES", "it_IT"}, {"LANG", "es_ES"}},
            {"tr_TR.UTF-8"}},
           {{{"LC_MESSAGES", "it_IT"}, {"LANG", "es_ES"}}, {"it_IT"}},
           {{{"LANGUAGE", "de"}, {"LC_ALL", "C"}}, {"C"}},
           {{}, {}}}) {
    // The lookup is handed in, so the cases never touch the real environment. It answers like
    // getenv, with nullptr for an unset name.
    const auto tags = pw::desktopLanguageTags([&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(tags, c.tags);
  }
}

// The privacy popup's first line, as the game shows it on a fresh install.
std::string privacyText(const std::string& environment, const std::string& options) {
  const auto data = pwtest::freshDir("pw-lang");
  const auto script = data / "find.txt";
  // The temporary stream closes at the end of this statement, so the script is on disk before the
  // game starts.
  std::ofstream(script) << "find privacyText1\n";
  // The tester's own language variables are removed first, then the case's are set. The shell
  // splits the unquoted text at spaces, so one string can set several variables.
  const std::string cmd = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG " + environment + " " +
                          PW_BINARY + " --headless --data-dir " + data.string() + " --script " +
                          script.string() + " " + options + " 2>/dev/null";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    // An int holds EOF apart from every byte value; the German text has bytes above 127.
    for (int c; (c = std::fgetc(p)) != EOF;) out.push_back(static_cast<char>(c));
    pclose(p);
  }
  std::filesystem::remove_all(data);
  // With exceptions off, output that is not JSON parses to a value that is no object, and the raw
  // output is returned, so a failed comparison shows what the game printed.
  const auto j = nlohmann::json::parse(out, nullptr, false);
  return j.is_object() && j.contains("text") ? j["text"].get<std::string>() : out;
}

TEST(Texts, ThePrivacyPopupSpeaksTheDesktopsLanguageOrTheOneAskedFor) {
  const std::string german = "Dieses Spiel sammelt nichts über Sie oder Ihr Kind.";
  const std::string english = "This game collects nothing about you or your child.";
  struct Case {
    const char* environment;
    const char* options;
    std::string shown;
  };
  // --lang beats the desktop even when the game lacks that language: with LANG=de_DE.UTF-8 and
  // --lang xx the popup is English, not German.
  for (const Case& c : {Case{"", "--lang de", german}, Case{"LANG=de_DE.UTF-8", "", german},
                        Case{"LANG=fr_FR.UTF-8", "--lang de", german},
                        Case{"LANGUAGE=xx:de LANG=fr_FR.UTF-8", "", german},
                        Case{"LANG=de_DE.UTF-8", "--lang xx", english},
                        Case{"LANGUAGE=de LC_ALL=C", "", english}, Case{"", "", english}}) {
    SCOPED_TRACE(std::string(c.environment) + " " + c.options);
    EXPECT_EQ(privacyText(c.environment, c.options), c.shown);
  }
}

}  // namespace
