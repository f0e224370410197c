#pragma once
// The operator's account settings for ads, consent and analytics, read from the "services" asset.
// The ids in here belong to the operator's ad account: they are handed to the ad client and to the
// consent manager and never written to the log.

#include <string>
#include <vector>

namespace cr {

class Resources;

enum class AnalyticsSinkKind { File, None };

// The ad network that runs inside the game (desktop and headless builds).
struct LocalAdNetworkSettings {
    double loadDelaySeconds = 2.0;  // local date-time seconds from Load to its outcome
    double failureRate = 0.0;       // share of loads that fail, 0..1, spread evenly over the loads
};

struct ServiceSettings {
    std::string applicationId;
    std::string interstitialAdUnitId;
    std::string bannerAdUnitId;  // no banner unit is booked yet
    std::string publisherId;
    std::vector<std::string> testDeviceIds;  // added to every ad request, in order
    // The page that ships with the game (assets/privacy.html); an address with a scheme is opened as it is.
    std::string privacyPolicyUrl = "privacy.html";
    std::string consentManagerClass;  // fully qualified Java class name of the consent manager
    AnalyticsSinkKind analyticsSink = AnalyticsSinkKind::File;
    LocalAdNetworkSettings localAdNetwork;
};

// Reads the "services" asset. A missing or unreadable file, or one whose values have the wrong kinds,
// gives the defaults and one log line; keys the file leaves out keep their defaults silently.
ServiceSettings LoadServiceSettings(const Resources& resources);

// Same, from the text of such a file (nothing: the file is missing).
ServiceSettings ParseServiceSettings(const std::string* text);

}  // namespace cr
