#pragma once
// The provider backed by the ad network client: one interstitial that is loaded, shown, and loaded
// again once it has closed, and a banner made on first use. Entry ads are not offered.

#include <memory>
#include <string>

#include "services/ad_network_client.h"
#include "services/ads_provider.h"
#include "services/service_settings.h"

namespace cr {

class AdMobAndroid final : public AdsProvider {
public:
    // Initialises the client with the application id and creates the interstitial. The client
    // outlives the provider.
    AdMobAndroid(AdNetworkClient& client, const ServiceSettings& settings);
    ~AdMobAndroid() override;
    AdMobAndroid(const AdMobAndroid&) = delete;
    AdMobAndroid& operator=(const AdMobAndroid&) = delete;

    // A request with the test devices and the consent flag ("npa": "1" = not personalised). The
    // consent is asked anew for every request, so a change reaches the next load.
    static AdRequest CreateAdRequest(const ServiceSettings& settings);

    void ShowBanner() override;
    void HideBanner() override;
    void LoadEntryAd() override {}
    void CancelEntryAd() override {}
    void ShowEntryAd() override {}
    void LoadInterstitialAd() override;
    void ShowInterstitialAd() override;
    void ShowAlternativeInterstitialAd() override {}
    bool IsEntryAdLoaded() override { return false; }
    bool IsInterstitialAdLoaded() override;
    bool IsAdVisible() override { return false; }
    void CloseVisibleAds() override;

    std::unique_ptr<BannerAd> bannerView;  // made by the first ShowBanner
    std::unique_ptr<InterstitialAd> gameOverAd;
    bool isGameOverAdVisible = false;
    // A load was asked for while the ad was on screen; the closing handler carries it out.
    bool shouldLoadAd = true;
    const std::string gameOverAdId;
    const std::string bannerAdId;

private:
    void CreateGameOverAd();
    void HandleAdClosing();

    AdNetworkClient& client_;
    ServiceSettings settings_;
    AdHandlerId closingHandler_ = 0;
};

}  // namespace cr
