#pragma once
// The ad network client: what the network's client library offers the game. The game only decides
// when to load and show; what "loaded" means and how ads reach the device is the client's business.
//
// Callbacks ("loaded", "failed to load", "closed") reach the game only from Pump, which the scene calls
// once per frame, so a handler never runs inside the call that started the work and never on another
// thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/ad_request.h"

namespace cr {

using AdHandlerId = std::uint64_t;  // from 1, never reused within one event

// A list of handlers. Every handler subscribed when the event is raised hears it, even when one of
// them unsubscribes another or destroys the ad that raised it.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    AdHandlerId Subscribe(Handler handler) {
        handlers_.emplace_back(nextId_, std::move(handler));
        return nextId_++;
    }
    void Unsubscribe(AdHandlerId id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    std::size_t HandlerCount() const { return handlers_.size(); }

    void Raise(Args... args) const {
        // A copy, so nothing here is touched after the first handler has run.
        const auto handlers = handlers_;
        for (const auto& h : handlers) h.second(args...);
    }

private:
    std::vector<std::pair<AdHandlerId, Handler>> handlers_;
    AdHandlerId nextId_ = 1;
};

// A full-screen ad for one ad unit. One loaded ad can be shown once.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    // Gives the ad up: it leaves the screen without raising "closed" and raises nothing ever after.
    virtual void Destroy() = 0;

    AdEvent<> loaded;
    AdEvent<const std::string&> failedToLoad;  // the network's message
    AdEvent<> closed;
};

enum class AdSize { Smart };  // adaptive, the full width of the screen
enum class AdPosition { Top, Bottom };

class BannerAd {
public:
    virtual ~BannerAd() = default;

    virtual void Load(const AdRequest& request) = 0;
    // A banner shown before its load completes appears when it does.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
};

class AdNetworkClient {
public:
    virtual ~AdNetworkClient() = default;

    virtual void Initialize(const std::string& applicationId) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual std::unique_ptr<BannerAd> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    // Delivers the callbacks that are due. Once per frame.
    virtual void Pump() = 0;
};

}  // namespace cr
