#pragma once
// Routes each kind of ad to the provider that serves it. Today one ad-network provider serves all
// three kinds; the routing is where a second network would come in.

#include <memory>

#include "services/admob_android.h"
#include "services/ads_provider.h"

namespace cr {

class AdsBalancerAndroid final : public AdsProvider {
public:
    // The client outlives the balancer.
    AdsBalancerAndroid(AdNetworkClient& client, const ServiceSettings& settings);

    void ShowBanner() override { currentBannerAdProvider->ShowBanner(); }
    void HideBanner() override { currentBannerAdProvider->HideBanner(); }
    void LoadEntryAd() override { currEntryAdProvider->LoadEntryAd(); }
    void CancelEntryAd() override { currEntryAdProvider->CancelEntryAd(); }
    void ShowEntryAd() override { currEntryAdProvider->ShowEntryAd(); }
    void LoadInterstitialAd() override { currInterstitialAdProvider->LoadInterstitialAd(); }
    void ShowInterstitialAd() override { currInterstitialAdProvider->ShowInterstitialAd(); }
    void ShowAlternativeInterstitialAd() override {}
    bool IsEntryAdLoaded() override { return currEntryAdProvider->IsEntryAdLoaded(); }
    bool IsInterstitialAdLoaded() override { return currInterstitialAdProvider->IsInterstitialAdLoaded(); }
    bool IsAdVisible() override {
        return currEntryAdProvider->IsAdVisible() || currInterstitialAdProvider->IsAdVisible();
    }
    void CloseVisibleAds() override {}

    std::unique_ptr<AdMobAndroid> admob;
    AdsProvider* currEntryAdProvider;
    AdsProvider* currInterstitialAdProvider;
    AdsProvider* currentBannerAdProvider;
};

}  // namespace cr
