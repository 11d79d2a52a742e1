/*
 * Turns a key's usage number into a fixed string: range checks pick out the digits, a switch the
 * rest. The strings are literals, so a returned pointer stays valid.
 */
#include "platform/input/key_names.h"

namespace pw {
namespace {

// The keyboard page's usages the game knows.
enum Usage : int {
  kDigit1 = 30,  // to 9, then 0 at 39
  kDigit0 = 39,
  kReturn = 40,
  kTab = 43,
  kSpace = 44,
  kRight = 79,
  kLeft = 80,
  kDown = 81,
  kUp = 82,
  kKeypadEnter = 88,
  kKeypad1 = 89,  // to 9, then 0 at 98
  kKeypad0 = 98,
};

// Zero comes last, as both runs of usages number it after 9: usage 39 gives index 9.
constexpr const char* kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};

}  // namespace

const char* keyNameOfUsage(int usage, bool shift, bool numLock) {
  if (usage >= kDigit1 && usage <= kDigit0) return kDigits[usage - kDigit1];
  if (usage >= kKeypad1 && usage <= kKeypad0 && numLock) return kDigits[usage - kKeypad1];
  switch (usage) {
    // Reached only with Num Lock off, as the range check above returns otherwise; 89 + 1 is the
    // keypad's 2.
    case kKeypad1 + 1:
      return "Down";
    case kKeypad1 + 3:
      return "Left";
    case kKeypad1 + 5:
      return "Right";
    case kKeypad1 + 7:
      return "Up";
    case kTab:
      return shift ? "Shift+Tab" : "Tab";
    case kReturn:
    case kKeypadEnter:
      return "Return";
    case kSpace:
      return "space";
    case kLeft:
      return "Left";
    case kRight:
      return "Right";
    case kUp:
      return "Up";
    case kDown:
      return "Down";
    default:
      return nullptr;
  }
}

}  // namespace pw
