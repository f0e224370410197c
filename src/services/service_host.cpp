/*
 * Builds the clock, ad client, analytics and consent manager, then hands them to a ServiceHost
 * component on a scene object. From then on the host's Update pumps the ad client, which is what
 * delivers finished loads. InstallServices creates all the parts itself, while InstallAds borrows
 * the client and clock and owns only a null analytics service.
 */
#include "services/service_host.h"

#include <utility>

#include "platform/scene.h"
#include "services/ads.h"
#include "services/consent_sdk.h"
#include "services/local_ad_network.h"
#include "services/local_clock.h"
#include "services/local_consent_manager.h"

namespace cr {
namespace {

// Ads goes onto the object before the host, so it is freed first, while the client it uses is still there.
InstalledServices Build(Scene& scene, const ServiceSettings& settings, LocalClock& clock, AdNetworkClient& client,
                        AnalyticsService& analytics, ServiceHost::Owned owned) {
    // Sets only the class name; the bridge stays whatever ConsentSDK already uses, which matters
    // for InstallAds, as it configures none.
    ConsentSDK::consentManagerClass = settings.consentManagerClass;
    GameObject& o = scene.CreateObject("Services");
    Ads& ads = o.AddComponent<Ads>(clock, client, settings);
    ServiceHost& host = o.AddComponent<ServiceHost>(settings, clock, client, analytics, std::move(owned));
    return {.ads = ads, .host = host};
}

}  // namespace

ServiceHost::ServiceHost(ServiceSettings settings, LocalClock& clock, AdNetworkClient& adClient,
                         AnalyticsService& analytics, Owned owned)
    : settings_(std::move(settings)), clock_(clock), adClient_(adClient), analytics_(analytics), owned_(std::move(owned)) {}

ServiceHost::~ServiceHost() = default;

void ServiceHost::Awake() { host = this; }

void ServiceHost::Update() { adClient_.Pump(); }

// Clears the pointer only if it is still this host, so a newer host that took over in Awake stays
// reachable.
void ServiceHost::OnDestroy() {
    if (host == this) host = nullptr;
}

InstalledServices InstallServices(Scene& scene, const ServiceSettings& settings, const ServiceInstallOptions& options) {
    // Members of Owned are destroyed in reverse order, so the ad client and analytics go before
    // the clock they were given.
    ServiceHost::Owned owned;
    if (options.clock == LocalClockKind::System) owned.clock = std::make_unique<SystemClock>();
    else owned.clock = std::make_unique<FrameClock>(scene);
    owned.adClient = std::make_unique<LocalAdNetwork>(scene, *owned.clock, settings.localAdNetwork);
    owned.analytics = MakeAnalyticsService(settings, options.dataDir, *owned.clock);
    owned.consent = std::make_unique<LocalConsentManager>(settings.consentManagerClass, scene);
    ConsentSDK::Configure(settings.consentManagerClass, *owned.consent);
    // These references are taken before owned is moved from; the move passes on the pointers but
    // leaves the objects in place, so they stay valid inside the host.
    LocalClock& clock = *owned.clock;
    AdNetworkClient& client = *owned.adClient;
    AnalyticsService& analytics = *owned.analytics;
    return Build(scene, settings, clock, client, analytics, std::move(owned));
}

Ads& InstallAds(Scene& scene, const ServiceSettings& settings, AdNetworkClient& client, LocalClock& clock) {
    ServiceHost::Owned owned;
    owned.analytics = std::make_unique<NullAnalytics>();
    AnalyticsService& analytics = *owned.analytics;
    return Build(scene, settings, clock, client, analytics, std::move(owned)).ads;
}

}  // namespace cr
