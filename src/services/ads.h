#pragma once
// The game's door to ads: paces interstitials to at most one per MIN_TIME_BETWEEN_ADS seconds of
// local time and asks the provider to load the next one. The view navigation's ad hook is the only
// caller that shows ads.
//
// Lives for the whole run. The provider is created on the first frame and kept; lastAdTime moves only
// when an ad is really shown.

#include <memory>

#include "platform/component.h"
#include "services/ads_provider.h"
#include "services/service_settings.h"

namespace cr {

class AdNetworkClient;
class LocalClock;

class Ads : public Component {
public:
    static inline Ads* ads = nullptr;
    static constexpr double MIN_TIME_BETWEEN_ADS = 30.0;  // seconds of local time

    // Clock and client outlive the component.
    Ads(LocalClock& clock, AdNetworkClient& client, ServiceSettings settings);

    void Awake() override;
    // Creates the provider (unless one was set before) and loads the first ad.
    void Start() override;
    void OnDestroy() override;

    void LoadAd();
    // Shows an interstitial unless one was shown less than MIN_TIME_BETWEEN_ADS ago, then asks for the
    // next load either way.
    void ShowAd();
    bool IsAdLoaded() const;
    bool CanShowInterstitial() const { return IsAdLoaded(); }
    bool IsAdVisible() const;
    void CloseVisibleAds();

    const ServiceSettings& Settings() const { return settings_; }

    // When the last interstitial was shown (local clock). Starts 100 s before construction, so the
    // first ad of a run is never held back.
    double lastAdTime;
    // Set before the first frame to use another provider; otherwise the first frame makes the
    // ad network's.
    std::unique_ptr<AdsProvider> adsProvider;

private:
    LocalClock& clock_;
    AdNetworkClient& client_;
    ServiceSettings settings_;
};

}  // namespace cr
