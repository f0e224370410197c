#include "services/admob_android.h"

#include "platform/log.h"
#include "services/consent_sdk.h"

namespace cr {

AdMobAndroid::AdMobAndroid(AdNetworkClient& client, const ServiceSettings& settings)
    : gameOverAdId(settings.interstitialAdUnitId),
      bannerAdId(settings.bannerAdUnitId),
      client_(client),
      settings_(settings) {
    shouldLoadAd = true;
    client_.Initialize(settings_.applicationId);
    CreateGameOverAd();
}

AdMobAndroid::~AdMobAndroid() = default;

AdRequest AdMobAndroid::CreateAdRequest(const ServiceSettings& settings) {
    AdRequestBuilder builder;
    for (const std::string& id : settings.testDeviceIds) builder.AddTestDevice(id);
    const std::string firstDevice = settings.testDeviceIds.empty() ? std::string() : settings.testDeviceIds.front();
    const bool nonPersonalised = ConsentSDK::CheckConsent(settings.publisherId, firstDevice, settings.privacyPolicyUrl);
    builder.AddExtra("npa", nonPersonalised ? "1" : "0");
    return builder.Build();
}

void AdMobAndroid::CreateGameOverAd() {
    gameOverAd = client_.CreateInterstitial(gameOverAdId);
    closingHandler_ = gameOverAd->closed.Subscribe([this] { HandleAdClosing(); });
    gameOverAd->loaded.Subscribe([] { log::Line("Interstitial ad loaded!"); });
    gameOverAd->failedToLoad.Subscribe([this](const std::string& message) {
        log::Line("Interstitial ad failed to load: " + message);
        // Retried at once. This cannot spin: the client reports the outcome only from its per-frame pump,
        // and the local network waits its load delay before each one, so a network that always fails
        // costs one failure (and its few log lines) per delay.
        LoadInterstitialAd();
    });
}

void AdMobAndroid::LoadInterstitialAd() {
    log::Line("Try to load Interstitial Ad");
    if (isGameOverAdVisible) {
        log::Line("Can't load interstitial ad -> is still visible");
        shouldLoadAd = true;
        return;
    }
    log::Line("Load Interstitial Ad");
    gameOverAd->Load(CreateAdRequest(settings_));
    shouldLoadAd = false;
}

void AdMobAndroid::ShowInterstitialAd() {
    log::Line("Show Interstitial Ad");
    gameOverAd->Show();
    isGameOverAdVisible = true;
}

bool AdMobAndroid::IsInterstitialAdLoaded() { return gameOverAd->IsLoaded(); }

void AdMobAndroid::HandleAdClosing() {
    isGameOverAdVisible = false;
    log::Line("Ad closing!");
    if (shouldLoadAd) LoadInterstitialAd();
}

void AdMobAndroid::CloseVisibleAds() {
    log::Line("Close all visible ads");
    if (!isGameOverAdVisible) return;
    gameOverAd->closed.Unsubscribe(closingHandler_);
    gameOverAd->Destroy();
    // The new ad gets the same three handlers as the first: with the closing handler alone its load
    // failures would go unretried.
    CreateGameOverAd();
    isGameOverAdVisible = false;
    // The load refused while the ad was on screen would otherwise wait for a close that never comes (a
    // destroyed ad raises nothing), and no ad would be loaded for the rest of the run.
    if (shouldLoadAd) LoadInterstitialAd();
}

void AdMobAndroid::ShowBanner() {
    log::Line("show banner called");
    if (bannerView) {
        log::Line("only show the banner");
    } else {
        log::Line("create new banner");
        bannerView = client_.CreateBanner(bannerAdId, AdSize::Smart, AdPosition::Top);
        bannerView->Load(CreateAdRequest(settings_));
        log::Line("show the banner");
    }
    bannerView->Show();
}

void AdMobAndroid::HideBanner() {
    if (bannerView) bannerView->Hide();
}

}  // namespace cr
