#pragma once
// The advertising service. The game only ever fires calls at it; the local stand-in shows
// nothing, opens no connection and records every call.
#include <string>
#include <utility>
#include <vector>

namespace pw {

class Prefs;

struct AdCall {
  double t = 0;
  std::string call;  // "initialise", "show-banner", "hide-banner", "show-interstitial"
  bool personalised = false;
};

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void initialise() = 0;
  virtual void showBanner() = 0;
  virtual void hideBanner() = 0;
  virtual void showInterstitial() = 0;
};

class LocalAds final : public AdService {
 public:
  LocalAds(const Prefs& prefs, const double& clock) : prefs_(prefs), now_(clock) {}
  void initialise() override;
  void showBanner() override { record("show-banner"); }
  void hideBanner() override { record("hide-banner"); }
  void showInterstitial() override { record("show-interstitial"); }

  std::vector<AdCall> take() { return std::exchange(calls_, {}); }
  bool initialised() const { return initialised_; }
  bool bannerShown() const { return banner_; }
  bool consentGiven() const { return consent_; }

 private:
  void record(const char* call);
  const Prefs& prefs_;
  const double& now_;
  std::vector<AdCall> calls_;
  bool initialised_ = false;
  bool consent_ = false;
  bool banner_ = false;
};

}  // namespace pw
