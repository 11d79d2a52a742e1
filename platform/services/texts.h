#pragma once
// The texts a parent reads (the privacy popup, the grown-up gate, the parents' settings),
// one small catalogue per language, made from po/ when the game is built. A text missing
// in a language is shown in English. The child reads nothing, so nothing else changes.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

struct TextEntry {
  std::string_view key, text;
};
struct TextCatalogue {
  std::string_view language;  // "en", "de", "pt" ...
  std::span<const TextEntry> entries;
};
// Every language the game has, English first (made from po/ at build time).
std::span<const TextCatalogue> textCatalogues();

class Texts {
 public:
  // An unknown language is English.
  explicit Texts(std::string_view language = "en");
  const std::string& language() const { return language_; }
  // The text under key in this language, else in English; empty when English has none.
  std::string_view get(std::string_view key) const;
  static bool known(std::string_view key);  // English has a text under key

 private:
  std::string language_;
  const TextCatalogue* own_ = nullptr;
};

// The first of the tags that the game has a catalogue for, as a language code; "en" when
// none. Tags are a browser's (navigator.languages: "de-AT", "pt-BR") or a desktop's locale
// names ("de_DE.UTF-8", "sr_RS@latin"); each is tried whole and then as its language alone.
std::string chooseLanguage(std::span<const std::string> tags);

// The desktop's wish, in the order gettext reads it: the list in LANGUAGE, then the first
// of LC_ALL, LC_MESSAGES and LANG that is set. A "C" or "POSIX" locale means English.
std::vector<std::string> desktopLanguageTags(
    const std::function<const char*(const char*)>& environment);

}  // namespace pw
