#include "services/local_ad_network.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/log.h"
#include "platform/scene.h"
#include "services/ad_views.h"
#include "services/local_clock.h"

namespace cr {
namespace {

// An ad of the local network, as the network's pump sees it.
class LocalAd {
public:
    virtual ~LocalAd() = default;
    virtual void DeliverDue(double now) = 0;
};

}  // namespace

struct LocalAdNetwork::Shared {
    Scene* scene;
    LocalClock* clock;
    LocalAdNetworkSettings settings;
    bool networkAlive = true;  // cleared when the network goes; ads left behind then do nothing
    bool initialized = false;
    int interstitialsCreated = 0;
    int loadsStarted = 0;
    double failureDebt = 0;  // builds up by the failure rate at each load; a load fails when it reaches 1
    AdRequest lastRequest;
    std::vector<LocalAd*> ads;  // live ads, in creation order
    std::vector<LocalAd*> pumpScratch;  // Pump's copy of `ads`, kept so a frame's Pump does not allocate
    AdOverlay* overlay = nullptr;
    int visibleBanners = 0;

    // Spreads failures evenly: a rate of 0.25 fails every fourth load, 1 fails all, 0 none.
    bool NextLoadFails() {
        failureDebt += settings.failureRate;
        if (failureDebt < 1.0 - 1e-9) return false;
        failureDebt -= 1.0;
        return true;
    }
    double DueTime() const { return clock->NowSeconds() + settings.loadDelaySeconds; }
    void Remove(LocalAd* ad) { std::erase(ads, ad); }
};

namespace {

using Shared = LocalAdNetwork::Shared;

// One load in flight. A second Load while one is pending keeps the pending one's time and outcome.
struct PendingLoad {
    bool pending = false;
    bool fails = false;
    double due = 0;

    void Start(Shared& shared, const AdRequest& request, bool canFail) {
        shared.lastRequest = request;
        ++shared.loadsStarted;
        if (pending) return;
        pending = true;
        fails = canFail && shared.NextLoadFails();
        due = shared.DueTime();
    }
    // True once, when the load's time has come.
    bool Due(double now) {
        if (!pending || now < due) return false;
        pending = false;
        return true;
    }
};

class LocalInterstitial final : public InterstitialAd, public LocalAd {
public:
    explicit LocalInterstitial(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {
        shared_->ads.push_back(this);
        ++shared_->interstitialsCreated;
    }
    ~LocalInterstitial() override {
        Destroy();
        shared_->Remove(this);
    }

    void Load(const AdRequest& request) override {
        if (!Usable()) return;
        loaded_ = false;
        load_.Start(*shared_, request, true);
    }
    bool IsLoaded() const override { return loaded_; }

    void Show() override {
        if (!Usable() || overlay_) return;
        if (!loaded_) {
            log::Line("local ad network: no interstitial loaded to show");
            return;
        }
        loaded_ = false;  // one loaded ad is shown once
        overlay_ = &AdOverlay::Open(*shared_->scene);
        shared_->overlay = overlay_;
        overlay_->onClose = [this] { ClosePressed(); };
        overlay_->onRemoved = [this] { Forget(); };
    }

    void Destroy() override {
        destroyed_ = true;
        loaded_ = false;
        load_.pending = false;
        TakeDownOverlay();
    }

    void DeliverDue(double now) override {
        if (destroyed_ || !load_.Due(now)) return;
        // Raising is the last thing done: a handler may destroy this ad.
        if (load_.fails) {
            failedToLoad.Raise(LocalAdNetwork::NO_FILL_MESSAGE);
        } else {
            loaded_ = true;
            loaded.Raise();
        }
    }

private:
    bool Usable() const { return !destroyed_ && shared_->networkAlive; }

    void ClosePressed() {
        TakeDownOverlay();
        closed.Raise();
    }
    void TakeDownOverlay() {
        if (!overlay_) return;
        AdOverlay* o = overlay_;
        Forget();
        o->onRemoved = nullptr;
        o->Remove();
    }
    // The overlay is gone or going; no call reaches it from here on.
    void Forget() {
        if (shared_->overlay == overlay_) shared_->overlay = nullptr;
        overlay_ = nullptr;
    }

    std::shared_ptr<Shared> shared_;
    PendingLoad load_;
    bool loaded_ = false;
    bool destroyed_ = false;
    AdOverlay* overlay_ = nullptr;
};

class LocalBanner final : public BannerAd, public LocalAd {
public:
    explicit LocalBanner(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) { shared_->ads.push_back(this); }
    ~LocalBanner() override {
        TakeDown();
        shared_->Remove(this);
    }

    void Load(const AdRequest& request) override {
        if (!shared_->networkAlive) return;
        load_.Start(*shared_, request, false);
    }
    void Show() override {
        wanted_ = true;
        PutUp();
    }
    void Hide() override {
        wanted_ = false;
        TakeDown();
    }
    bool IsVisible() const override { return view_ != nullptr; }

    void DeliverDue(double now) override {
        if (!load_.Due(now)) return;
        loaded_ = true;
        PutUp();
    }

private:
    void PutUp() {
        if (!wanted_ || !loaded_ || view_ || !shared_->networkAlive) return;
        view_ = &AdBannerView::Open(*shared_->scene);
        ++shared_->visibleBanners;
        view_->onRemoved = [this] { Forget(); };
    }
    void TakeDown() {
        if (!view_) return;
        AdBannerView* v = view_;
        Forget();
        v->onRemoved = nullptr;
        v->Remove();
    }
    void Forget() {
        if (view_) --shared_->visibleBanners;
        view_ = nullptr;
    }

    std::shared_ptr<Shared> shared_;
    PendingLoad load_;
    bool loaded_ = false;
    bool wanted_ = false;
    AdBannerView* view_ = nullptr;
};

LocalAdNetworkSettings Sanitized(LocalAdNetworkSettings s) {
    if (!std::isfinite(s.loadDelaySeconds) || s.loadDelaySeconds < LocalAdNetwork::MIN_LOAD_DELAY_SECONDS)
        s.loadDelaySeconds = LocalAdNetwork::MIN_LOAD_DELAY_SECONDS;
    s.failureRate = std::isnan(s.failureRate) ? 0.0 : std::clamp(s.failureRate, 0.0, 1.0);
    return s;
}

}  // namespace

LocalAdNetwork::LocalAdNetwork(Scene& scene, LocalClock& clock, LocalAdNetworkSettings settings)
    : shared_(std::make_shared<Shared>(Shared{.scene = &scene, .clock = &clock, .settings = Sanitized(settings)})) {}

LocalAdNetwork::~LocalAdNetwork() { shared_->networkAlive = false; }

void LocalAdNetwork::Initialize(const std::string&) { shared_->initialized = true; }

std::unique_ptr<InterstitialAd> LocalAdNetwork::CreateInterstitial(const std::string&) {
    return std::make_unique<LocalInterstitial>(shared_);
}

std::unique_ptr<BannerAd> LocalAdNetwork::CreateBanner(const std::string&, AdSize, AdPosition) {
    // Only the smart size at the top exists here; the strip is drawn there whatever is asked.
    return std::make_unique<LocalBanner>(shared_);
}

void LocalAdNetwork::Pump() {
    const double now = shared_->clock->NowSeconds();
    // A delivery may create or destroy ads; only those alive now and still alive at their turn hear.
    // The copy lives in a buffer taken from Shared and handed back after, so it is allocated once and
    // not every frame (a Pump inside a delivery would find the buffer taken and use a fresh one).
    std::vector<LocalAd*> ads;
    ads.swap(shared_->pumpScratch);
    ads.assign(shared_->ads.begin(), shared_->ads.end());
    for (LocalAd* ad : ads)
        if (std::find(shared_->ads.begin(), shared_->ads.end(), ad) != shared_->ads.end()) ad->DeliverDue(now);
    ads.clear();
    shared_->pumpScratch.swap(ads);
}

bool LocalAdNetwork::IsInitialized() const { return shared_->initialized; }
int LocalAdNetwork::InterstitialsCreated() const { return shared_->interstitialsCreated; }
int LocalAdNetwork::LoadsStarted() const { return shared_->loadsStarted; }
const AdRequest& LocalAdNetwork::LastRequest() const { return shared_->lastRequest; }
AdOverlay* LocalAdNetwork::VisibleOverlay() const { return shared_->overlay; }
bool LocalAdNetwork::IsBannerVisible() const { return shared_->visibleBanners > 0; }
const LocalAdNetworkSettings& LocalAdNetwork::Settings() const { return shared_->settings; }

}  // namespace cr
