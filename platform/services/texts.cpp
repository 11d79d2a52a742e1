/*
 * Picks a language from the player's locale names and finds texts in its catalogue, falling back
 * to English. desktopLanguageTags gathers the raw names, chooseLanguage reduces them to a code
 * that has a catalogue, and Texts looks keys up under that code.
 */
#include "platform/services/texts.h"

#include <algorithm>
#include <cctype>

namespace pw {
namespace {

const TextCatalogue* catalogueFor(std::string_view language) {
  for (const TextCatalogue& c : textCatalogues())
    if (c.language == language) return &c;
  return nullptr;
}

const TextEntry* lookup(const TextCatalogue* c, std::string_view key) {
  if (!c) return nullptr;
  auto it = std::find_if(c->entries.begin(), c->entries.end(),
                         [&](const TextEntry& e) { return e.key == key; });
  return it == c->entries.end() ? nullptr : &*it;
}

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

}  // namespace

// The code is compared exactly as given, without the lowering and shortening that chooseLanguage
// does, so a raw locale name such as "de_DE.UTF-8" should go through that first.
Texts::Texts(std::string_view language) {
  own_ = catalogueFor(language);
  if (!own_) own_ = catalogueFor("en");
  language_ = own_ ? std::string(own_->language) : "en";
}

std::string_view Texts::get(std::string_view key) const {
  if (const TextEntry* e = lookup(own_, key)) return e->text;
  if (const TextEntry* e = lookup(catalogueFor("en"), key)) return e->text;
  return {};
}

bool Texts::known(std::string_view key) {
  return lookup(catalogueFor("en"), key) != nullptr;
}

std::string chooseLanguage(std::span<const std::string> tags) {
  for (const std::string& tag : tags) {
    // "de_DE.UTF-8@euro" and "de-DE" alike: the region after '_' or '-', the rest dropped.
    std::string t = lowered(tag.substr(0, tag.find_first_of(".@")));
    std::replace(t.begin(), t.end(), '_', '-');
    if (t.empty() || t == "c" || t == "posix") continue;
    // "pt_BR.UTF-8" has become "pt-br" here, so "pt-br" is tried and then "pt". A tag without a
    // region is merely tried twice.
    for (std::string candidate : {t, t.substr(0, t.find('-'))})
      if (catalogueFor(candidate)) return candidate;
  }
  return "en";
}

std::vector<std::string> desktopLanguageTags(
    const std::function<const char*(const char*)>& environment) {
  std::vector<std::string> tags;
  auto value = [&](const char* name) {
    const char* v = environment(name);
    return std::string(v ? v : "");
  };
  const std::string list = value("LANGUAGE");
  // Empty entries are skipped: "de::en" gives "de" and "en". For an empty list the first turn adds
  // nothing and moves past the end.
  for (std::size_t at = 0; at <= list.size();) {
    const std::size_t end = std::min(list.find(':', at), list.size());
    if (end > at) tags.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (std::string v = value(name); !v.empty()) {
      // gettext leaves LANGUAGE aside when the locale is plain C.
      if (v == "C" || v.rfind("C.", 0) == 0 || v == "POSIX") tags.clear();
      // A plain C locale is pushed too, but chooseLanguage passes over it; with the list cleared,
      // LANGUAGE "de" and LANG "C.UTF-8" end in "en".
      tags.push_back(v);
      break;
    }
  return tags;
}

}  // namespace pw
