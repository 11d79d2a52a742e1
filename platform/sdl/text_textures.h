#pragma once
// Text components as textures, rendered white with SDL2_ttf in the game's rounded font
// (Comic Neue Bold, else DejaVu Sans) and tinted when drawn. A text with a letter the
// rounded font lacks (Cyrillic, Greek) is drawn whole in DejaVu Sans Bold
// (fonts-dejavu-core), which has every language the parents' texts come in. Fonts and rendered
// lines are cached by pixel size; a text that changes every frame (a timer) replaces its own entry
// instead of piling up.
#include <map>
#include <string>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace pw::sdl {

struct TextPicture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // pixels
  int fontPixels = 0;         // the size it was rendered at
};

class TextTextures {
 public:
  explicit TextTextures(SDL_Renderer* renderer);
  ~TextTextures();
  TextTextures(const TextTextures&) = delete;
  TextTextures& operator=(const TextTextures&) = delete;

  // owner: a stable key for the text's object, so its old pictures can be dropped.
  TextPicture picture(unsigned long long owner, const std::string& text, float pixels);
  // How wide the text is drawn at that size, in pixels; 0 without a font.
  float width(const std::string& text, float pixels);
  bool haveFont() const { return !fontPath_.empty(); }

 private:
  TTF_Font* font(const std::string& path, int pixels);
  // The font that has every letter of the text: the game's own, else the fallback.
  TTF_Font* fontFor(const std::string& text, int pixels);

  SDL_Renderer* renderer_;
  std::string fontPath_, fallbackPath_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  struct Entry {
    std::string text;
    TextPicture picture;
  };
  std::map<unsigned long long, Entry> pictures_;
};

}  // namespace pw::sdl
