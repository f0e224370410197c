#pragma once
// What an ad load asks the network for: the devices that must only ever get test ads, and extra
// key/value pairs the network reads (such as "npa", non-personalised ads).

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace cr {

struct AdRequest {
    std::vector<std::string> testDevices;
    std::map<std::string, std::string> extras;

    // The extra's value, or an empty text when the request has none.
    std::string Extra(const std::string& key) const {
        const auto it = extras.find(key);
        return it == extras.end() ? std::string() : it->second;
    }
};

class AdRequestBuilder {
public:
    AdRequestBuilder& AddTestDevice(std::string deviceId) {
        request_.testDevices.push_back(std::move(deviceId));
        return *this;
    }
    // A second value for the same key replaces the first.
    AdRequestBuilder& AddExtra(const std::string& key, std::string value) {
        request_.extras[key] = std::move(value);
        return *this;
    }
    AdRequest Build() const { return request_; }

private:
    AdRequest request_;
};

}  // namespace cr
