#pragma once
// The strict reading of scene data's values: every value is checked for its kind and range,
// and a value that does not fit names the file and its place (a JSON pointer).
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/base/math.h"
#include "platform/base/numbers.h"
#include "platform/scene/scene_data_error.h"

namespace pw {

// A key as one step of a JSON pointer.
inline std::string pointerToken(const std::string& key) {
  std::string t;
  for (char c : key) t += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return t;
}

struct Reader {
  using json = nlohmann::json;
  const std::string& file;

  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw SceneDataError(file, where, what);
  }
  // Every number the loader reads comes through here: it must fit a float.
  float number(const json& j, const std::string& where) const {
    if (!j.is_number()) fail(where, "expected a number");
    const auto v = checkedFloat(j.get<double>());
    if (!v) fail(where, "the number is out of range");
    return *v;
  }
  float number(const json& j, const std::string& where, float lo, float hi) const {
    const float v = number(j, where);
    if (!(v >= lo && v <= hi))
      fail(where, "must lie between " + shortNumber(lo) + " and " + shortNumber(hi));
    return v;
  }
  int integer(const json& j, const std::string& where) const {
    if (!j.is_number()) fail(where, "expected a number");
    const auto v = wholeInteger<int>(j.get<double>());
    if (!v) fail(where, "expected a whole number that fits an int");
    return *v;
  }
  static std::string shortNumber(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }
  Vec3 vec3(const json& j, const std::string& where) const {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) fail(where, "expected 2 or 3 numbers");
    Vec3 v{number(j[0], where + "/0"), number(j[1], where + "/1"), 0};
    if (j.size() == 3) v.z = number(j[2], where + "/2");
    return v;
  }
  Vec2 vec2(const json& j, const std::string& where) const {
    if (!j.is_array() || j.size() != 2) fail(where, "expected 2 numbers");
    return {number(j[0], where + "/0"), number(j[1], where + "/1")};
  }
  Color color(const json& j, const std::string& where) const {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) fail(where, "expected 3 or 4 numbers");
    Color c{number(j[0], where + "/0"), number(j[1], where + "/1"), number(j[2], where + "/2"), 1};
    if (j.size() == 4) c.a = number(j[3], where + "/3");
    return c;
  }
  std::string string(const json& j, const std::string& where) const {
    if (!j.is_string()) fail(where, "expected a string");
    return j.get<std::string>();
  }
  bool flag(const json& j, const std::string& where) const {
    if (!j.is_boolean()) fail(where, "expected true or false");
    return j.get<bool>();
  }
  const json& object(const json& j, const std::string& where) const {
    if (!j.is_object()) fail(where, "expected an object");
    return j;
  }
  // Every key the data may use at this place; any other (a misspelling) is an error.
  // `alsoKnown`, when given, admits more keys.
  void allowOnly(const json& j, const std::string& where,
                 std::initializer_list<std::string_view> keys,
                 bool (*alsoKnown)(std::string_view) = nullptr) const {
    if (!j.is_object()) return;
    for (auto& [key, value] : j.items()) {
      bool known = alsoKnown && alsoKnown(key);
      for (std::string_view k : keys) known = known || k == key;
      if (!known) fail(where + "/" + pointerToken(key), "unknown key \"" + key + "\"");
    }
  }
};

}  // namespace pw
