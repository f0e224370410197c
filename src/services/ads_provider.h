#pragma once
// A source of ads as the game sees it. The game's flows use only the interstitial operations; banners
// and entry ads are here for providers that offer them.

namespace cr {

class AdsProvider {
public:
    virtual ~AdsProvider() = default;

    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void LoadEntryAd() = 0;
    virtual void CancelEntryAd() = 0;
    virtual void ShowEntryAd() = 0;
    virtual void LoadInterstitialAd() = 0;
    virtual void ShowInterstitialAd() = 0;
    // What to show when no interstitial is loaded.
    virtual void ShowAlternativeInterstitialAd() = 0;
    virtual bool IsEntryAdLoaded() = 0;
    virtual bool IsInterstitialAdLoaded() = 0;
    virtual bool IsAdVisible() = 0;
    virtual void CloseVisibleAds() = 0;
};

}  // namespace cr
