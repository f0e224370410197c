#pragma once
// Installs the outside services in a scene and keeps them for the run: the local clock, the ad
// network client (pumped once per frame, so its callbacks arrive on the frame loop), the analytics
// service, and the Ads component that paces interstitials.
//
// How the scene builder installs them, before the scene's first frame:
//
//     const ServiceSettings settings = LoadServiceSettings(*scene.GetServices().resources);
//     const InstalledServices installed =
//         InstallServices(scene, settings, {.clock = headless ? LocalClockKind::Frame : LocalClockKind::System,
//                                           .dataDir = dataDir});
//     analytics.service = &installed.host.Analytics();
//
// This makes one object "Services" holding Ads (Ads::ads) and ServiceHost (ServiceHost::host), with a
// local ad network whose interstitial shows over the main camera's view. The builder wires the
// analytics component to the host that InstallServices returns; game code calls Ads::ads->ShowAd(),
// ConsentSDK::ShowConsentForm(...) and AppUtils::OpenPrivacyPolicy(). Tests pass their own client and
// clock to InstallAds.

#include <filesystem>
#include <memory>

#include "platform/component.h"
#include "services/analytics_service.h"
#include "services/service_settings.h"

namespace cr {

class Ads;
class AdNetworkClient;
class LocalClock;
class LocalConsentManager;
class Scene;

enum class LocalClockKind { System, Frame };

struct ServiceInstallOptions {
    LocalClockKind clock = LocalClockKind::Frame;  // Frame on the headless backend, so runs repeat exactly
    std::filesystem::path dataDir;                  // where analytics.jsonl is written (empty: the working folder)
};

class ServiceHost : public Component {
public:
    // Set at creation, for code that no builder hands the host to: AppUtils' operations take no
    // arguments, and the browser's front end finds the settings here.
    static inline ServiceHost* host = nullptr;

    // What the host owns; parts given by reference elsewhere belong to the caller.
    struct Owned {
        std::unique_ptr<LocalClock> clock;
        std::unique_ptr<AdNetworkClient> adClient;
        std::unique_ptr<AnalyticsService> analytics;
        std::unique_ptr<LocalConsentManager> consent;  // none where the caller brings its own bridge
    };

    ServiceHost(ServiceSettings settings, LocalClock& clock, AdNetworkClient& adClient, AnalyticsService& analytics,
                Owned owned);
    ~ServiceHost() override;

    void Awake() override;
    // Delivers the ad client's due callbacks.
    void Update() override;
    void OnDestroy() override;

    const ServiceSettings& Settings() const { return settings_; }
    LocalClock& Clock() const { return clock_; }
    AdNetworkClient& AdClient() const { return adClient_; }
    AnalyticsService& Analytics() const { return analytics_; }
    // The game's own consent manager, which ConsentSDK reaches; null where InstallAds was used.
    LocalConsentManager* Consent() const { return owned_.consent.get(); }

private:
    ServiceSettings settings_;
    LocalClock& clock_;
    AdNetworkClient& adClient_;
    AnalyticsService& analytics_;
    Owned owned_;
};

// What InstallServices put in the scene; both live as long as the scene.
struct InstalledServices {
    Ads& ads;
    ServiceHost& host;
    // Most callers only keep the Ads component.
    operator Ads&() const { return ads; }
};

// Everything owned by the scene: a local ad network, the chosen clock, the analytics sink of the
// settings, and the local consent manager (keeping its answer in the scene's preference store), which
// ConsentSDK then calls.
InstalledServices InstallServices(Scene& scene, const ServiceSettings& settings, const ServiceInstallOptions& options);

// With a client and clock that the caller owns and that outlive the scene; analytics go nowhere.
Ads& InstallAds(Scene& scene, const ServiceSettings& settings, AdNetworkClient& client, LocalClock& clock);

}  // namespace cr
