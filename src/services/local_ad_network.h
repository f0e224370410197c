#pragma once
// The ad network that runs inside the game, for desktop and headless builds: every load completes
// after a delay on the local clock, some fail by a fixed rule, and a shown interstitial is the game's
// own full-screen house ad with a close button. Nothing leaves the machine.
//
// Deterministic: outcomes depend only on the order of loads and on the clock, never on the game's
// random source, so a seeded headless run (frame clock) is the same every time.

#include <memory>
#include <string>

#include "services/ad_network_client.h"
#include "services/service_settings.h"

namespace cr {

class AdOverlay;
class LocalClock;
class Scene;

class LocalAdNetwork final : public AdNetworkClient {
public:
    // A failed load is retried at once by the game, so the delay is what spaces the retries (and their
    // log lines) when every load fails; it never goes below this.
    static constexpr double MIN_LOAD_DELAY_SECONDS = 0.5;
    static constexpr const char* NO_FILL_MESSAGE = "No fill";

    // The scene shows the ads; scene and clock outlive the network. Ads created here may outlive it:
    // they then do nothing.
    LocalAdNetwork(Scene& scene, LocalClock& clock, LocalAdNetworkSettings settings = {});
    ~LocalAdNetwork() override;
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    void Initialize(const std::string& applicationId) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    // The house banner always fills.
    std::unique_ptr<BannerAd> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    // Delivers every load whose delay has run out by now, in the order the ads were created.
    void Pump() override;

    // ---- what tests and tools look at
    bool IsInitialized() const;
    int InterstitialsCreated() const;
    int LoadsStarted() const;  // Load calls on live ads, interstitials and banners
    const AdRequest& LastRequest() const;  // the most recent Load's request
    AdOverlay* VisibleOverlay() const;  // the interstitial on screen, if one is
    bool IsBannerVisible() const;
    // The settings in force: the delay raised to the minimum, the rate brought into 0..1.
    const LocalAdNetworkSettings& Settings() const;

    struct Shared;  // what the network and its ads share; lives as long as the longest of them

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace cr
