#include "services/ads.h"

#include <utility>

#include "services/ads_balancer_android.h"
#include "services/local_clock.h"

namespace cr {

Ads::Ads(LocalClock& clock, AdNetworkClient& client, ServiceSettings settings)
    : lastAdTime(clock.NowSeconds() - 100.0), clock_(clock), client_(client), settings_(std::move(settings)) {}

void Ads::Awake() { ads = this; }

void Ads::Start() {
    if (!adsProvider) adsProvider = std::make_unique<AdsBalancerAndroid>(client_, settings_);
    LoadAd();
}

void Ads::OnDestroy() {
    if (ads == this) ads = nullptr;
}

// Before the first frame there is no provider yet: nothing is loaded and nothing can be shown.

void Ads::LoadAd() {
    if (adsProvider) adsProvider->LoadInterstitialAd();
}

void Ads::ShowAd() {
    const double now = clock_.NowSeconds();
    if (now - lastAdTime < MIN_TIME_BETWEEN_ADS || !adsProvider) return;
    if (adsProvider->IsInterstitialAdLoaded()) {
        lastAdTime = now;
        adsProvider->ShowInterstitialAd();
    } else {
        adsProvider->ShowAlternativeInterstitialAd();
    }
    // Right after a show the provider refuses this load (the ad is on screen) and does it on close.
    LoadAd();
}

bool Ads::IsAdLoaded() const { return adsProvider && adsProvider->IsInterstitialAdLoaded(); }

bool Ads::IsAdVisible() const { return adsProvider && adsProvider->IsAdVisible(); }

void Ads::CloseVisibleAds() {
    if (adsProvider) adsProvider->CloseVisibleAds();
}

}  // namespace cr
