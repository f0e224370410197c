#include "services/service_settings.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/json_depth.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace cr {
namespace {

using nlohmann::json;

// A value of the wrong kind makes the whole file count as broken: a half-read account is worse than the
// defaults, which at least fail in a way that is easy to see.
struct Broken {
    std::string why;  // names the key, never its value: the values are account ids
};

void ReadString(const json& doc, const char* key, std::string& out) {
    const auto it = doc.find(key);
    if (it == doc.end()) return;
    if (!it->is_string()) throw Broken{std::string(key) + " is not a string"};
    out = it->get<std::string>();
}

void ReadNumber(const json& doc, const char* key, double& out) {
    const auto it = doc.find(key);
    if (it == doc.end()) return;
    if (!it->is_number()) throw Broken{std::string(key) + " is not a number"};
    out = it->get<double>();
}

ServiceSettings Read(const json& doc) {
    if (!doc.is_object()) throw Broken{"the file is not a JSON object"};
    ServiceSettings s;
    ReadString(doc, "application_id", s.applicationId);
    ReadString(doc, "interstitial_ad_unit_id", s.interstitialAdUnitId);
    ReadString(doc, "banner_ad_unit_id", s.bannerAdUnitId);
    ReadString(doc, "publisher_id", s.publisherId);
    ReadString(doc, "privacy_policy_url", s.privacyPolicyUrl);
    ReadString(doc, "consent_manager_class", s.consentManagerClass);
    if (const auto it = doc.find("test_device_ids"); it != doc.end()) {
        if (!it->is_array()) throw Broken{"test_device_ids is not a list"};
        for (const json& id : *it) {
            if (!id.is_string()) throw Broken{"test_device_ids holds something other than a string"};
            s.testDeviceIds.push_back(id.get<std::string>());
        }
    }
    if (const auto it = doc.find("analytics_sink"); it != doc.end()) {
        const std::string sink = it->is_string() ? it->get<std::string>() : std::string();
        if (sink == "file") s.analyticsSink = AnalyticsSinkKind::File;
        else if (sink == "none") s.analyticsSink = AnalyticsSinkKind::None;
        else throw Broken{"analytics_sink is neither \"file\" nor \"none\""};
    }
    if (const auto it = doc.find("local_ad_network"); it != doc.end()) {
        if (!it->is_object()) throw Broken{"local_ad_network is not an object"};
        ReadNumber(*it, "load_delay_seconds", s.localAdNetwork.loadDelaySeconds);
        ReadNumber(*it, "failure_rate", s.localAdNetwork.failureRate);
    }
    return s;
}

}  // namespace

ServiceSettings ParseServiceSettings(const std::string* text) {
    if (!text) {
        log::Line("service settings: services.json not found, using defaults");
        return {};
    }
    // Parsed without exceptions: the parser's own messages quote the text they stopped at, and that
    // text may be an account id.
    if (const std::string deep = JsonNestingProblem(*text, "services.json"); !deep.empty()) {
        log::Line("service settings: " + deep + ", using defaults");
        return {};
    }
    const json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        log::Line("service settings: services.json is not valid JSON, using defaults");
        return {};
    }
    try {
        return Read(doc);
    } catch (const Broken& b) {
        log::Line("service settings: services.json is broken (" + b.why + "), using defaults");
        return {};
    }
}

ServiceSettings LoadServiceSettings(const Resources& resources) {
    const std::optional<std::string> text = resources.LoadText("services");
    return ParseServiceSettings(text ? &*text : nullptr);
}

}  // namespace cr
