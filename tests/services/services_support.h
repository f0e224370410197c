#pragma once
// Shared pieces of the services tests: a scene with a camera, a manual clock, the local ad network and
// Ads installed over them, input helpers that press through the scene's own button routing, and a
// temporary folder.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "services/ads.h"
#include "services/ads_balancer_android.h"
#include "services/consent_sdk.h"
#include "services/local_ad_network.h"
#include "services/local_clock.h"
#include "services/service_host.h"

namespace cr::testing {

// Ids that stand out in any text, so a test can tell whether one leaked.
inline ServiceSettings AccountSettings() {
    ServiceSettings s;
    s.applicationId = "APPID-7f3a9c";
    s.interstitialAdUnitId = "UNIT-INTERSTITIAL-51d0";
    s.bannerAdUnitId = "UNIT-BANNER-88e2";
    s.publisherId = "PUB-2b6e44";
    s.testDeviceIds = {"DEVICE-A-01", "DEVICE-B-02", "DEVICE-C-03"};
    s.consentManagerClass = "com.example.Consent";
    s.localAdNetwork = {.loadDelaySeconds = 2.0, .failureRate = 0.0};
    return s;
}

inline std::vector<std::string> AccountIds(const ServiceSettings& s) {
    std::vector<std::string> ids = {s.applicationId, s.interstitialAdUnitId, s.bannerAdUnitId, s.publisherId};
    ids.insert(ids.end(), s.testDeviceIds.begin(), s.testDeviceIds.end());
    return ids;
}

inline void Step(Scene& scene) { scene.Frame(InputState{}); }

// A press and a release at a world point, through the scene's input routing (two frames).
inline void Tap(Scene& scene, Vec3 world) {
    InputState in;
    in.pointer = scene.MainCamera()->WorldToScreen(world);
    in.pointerDown = true;
    in.pointerHeld = true;
    scene.Frame(in);
    in.NextFrame();
    in.pointerHeld = false;
    in.pointerUp = true;
    scene.Frame(in);
}

// A scene of 1080 x 1920 pixels with a camera of orthographic size 5 and nothing else.
class CameraScene {
public:
    CameraScene() {
        GameObject& cam = scene.CreateObject("Main Camera");
        cam.SetLocalPosition({0, 0, -10});
        camera = &cam.AddComponent<Camera>();
        scene.AwakePending();
    }
    Scene scene;
    Camera* camera = nullptr;
};

// Ads over the local ad network with a manual clock, before the first frame.
class AdsRig : public CameraScene {
public:
    explicit AdsRig(ServiceSettings s = AccountSettings())
        : settings(std::move(s)), network(scene, clock, settings.localAdNetwork) {
        ConsentSDK::Reset();
        ads = &InstallAds(scene, settings, network, clock);
        scene.AwakePending();
    }
    ~AdsRig() { ConsentSDK::Reset(); }

    // The first frame: the provider is made and the first load starts.
    void Begin() { Step(scene); }
    // Lets local time pass and runs one frame, so due loads arrive.
    void Wait(double seconds) {
        clock.Advance(seconds);
        Step(scene);
    }
    // The provider behind the balancer (after the first frame).
    AdMobAndroid& AdMob() const { return *dynamic_cast<AdsBalancerAndroid&>(*ads->adsProvider).admob; }

    ServiceSettings settings;
    ManualClock clock;
    LocalAdNetwork network;
    Ads* ads = nullptr;
};

// A folder of its own under the system's temporary folder, removed afterwards.
class TempDir {
public:
    explicit TempDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("chromaring-services-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

}  // namespace cr::testing

