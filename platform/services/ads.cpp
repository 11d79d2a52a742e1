#include "platform/services/ads.h"

#include "platform/services/prefs.h"

namespace pw {

void LocalAds::initialise() {
  record("initialise");
  if (initialised_) return;  // a repeated initialise does nothing
  initialised_ = true;
  consent_ = prefs_.getInt("ConsentSet") == 1;
}

void LocalAds::record(const char* call) {
  std::string c = call;
  if (c == "show-banner") banner_ = true;
  if (c == "hide-banner") banner_ = false;
  // Every request reads the stored consent: anything but 1 asks for non-personalised ads.
  calls_.push_back({now_, c, prefs_.getInt("ConsentSet") == 1});
  if (calls_.size() > 10000) calls_.erase(calls_.begin(), calls_.begin() + 5000);
}

}  // namespace pw
