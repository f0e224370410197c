// The game's own consent manager: the answer the player gives in the form is kept in prefs.json and
// decides the "npa" value of every ad request from then on, in this run and the next; until the player
// answers, or when the saved value is damaged, ads are not personalised.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/native/prefs_file.h"
#include "platform/store/prefs_store.h"
#include "services/admob_android.h"
#include "services/local_consent_manager.h"
#include "services_support.h"

namespace cr {
namespace {

using testing::TempDir;

// A scene with the services installed as the game installs them, over the given store.
struct ServicesScene {
    explicit ServicesScene(std::unique_ptr<PrefsStorage> storage, const std::filesystem::path& dataDir)
        : prefs(std::move(storage)), settings(testing::AccountSettings()) {
        scene.GetServices().prefs = &prefs;
        host = &InstallServices(scene, settings, {.dataDir = dataDir}).host;
        scene.AwakePending();
    }
    std::string Npa() const { return AdMobAndroid::CreateAdRequest(settings).Extra("npa"); }
    LocalConsentManager& Consent() const { return *host->Consent(); }

    PrefsStore prefs;  // before the scene, which uses it to the end
    ServiceSettings settings;
    Scene scene;
    ServiceHost* host = nullptr;
};

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LocalConsentTest, TheSavedAnswerDecidesNpaAndADamagedOneCountsAsNone) {
    const struct {
        const char* name;
        std::optional<PrefValue> saved;
        std::optional<bool> answer;
        const char* npa;
    } cases[] = {
        {"never asked", std::nullopt, std::nullopt, "1"},
        {"personalised", PrefValue{1}, true, "0"},
        {"not personalised", PrefValue{0}, false, "1"},
        {"an unknown number", PrefValue{7}, std::nullopt, "1"},
        {"a text instead of a number", PrefValue{std::string("1")}, std::nullopt, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrefMap saved;
        if (c.saved) saved[LocalConsentManager::KEY] = *c.saved;
        TempDir dir("consent-table");
        ServicesScene s(std::make_unique<MemoryPrefsStorage>(saved), dir.path);
        EXPECT_EQ(s.Consent().Choice(), c.answer);
        EXPECT_EQ(s.Npa(), c.npa);
    }
}

TEST(LocalConsentTest, AnAnswerIsKeptInPrefsJsonAndHoldsInTheNextRun) {
    TempDir dir("consent-runs");
    {
        ServicesScene first(std::make_unique<FilePrefsStorage>(dir.path), dir.path);
        // The form is the scene's; until one is attached there is nothing to offer.
        EXPECT_FALSE(ConsentSDK::HasConsentForm());
        std::vector<std::string> opened;
        first.Consent().showForm = [&opened](const std::string& url) { opened.push_back(url); };
        EXPECT_TRUE(ConsentSDK::HasConsentForm());
        ConsentSDK::ShowConsentForm("privacy.html");
        EXPECT_EQ(opened, (std::vector<std::string>{"privacy.html"}));

        EXPECT_EQ(first.Npa(), "1");
        EXPECT_TRUE(first.Consent().Choose(true));
        EXPECT_EQ(first.Npa(), "0") << "the very next request";
        const nlohmann::json file = nlohmann::json::parse(FileText(dir.path / "prefs.json"), nullptr, false);
        ASSERT_TRUE(file.is_object()) << FileText(dir.path / "prefs.json");
        EXPECT_EQ(file.value("ADS_CONSENT", -1), 1);
    }
    // The scene is gone: ConsentSDK no longer reaches its manager.
    EXPECT_FALSE(ConsentSDK::HasConsentForm());
    EXPECT_TRUE(ConsentSDK::CheckConsent("pub", "device", "privacy.html"));

    ServicesScene second(std::make_unique<FilePrefsStorage>(dir.path), dir.path);
    EXPECT_EQ(second.Consent().Choice(), true);
    EXPECT_EQ(second.Npa(), "0");
    EXPECT_TRUE(second.Consent().Choose(false));
    EXPECT_EQ(second.Npa(), "1");
}

TEST(LocalConsentTest, AnAnswerTheStoreCannotKeepStillHoldsForThisRun) {
    TempDir dir("consent-refused");
    auto storage = std::make_unique<MemoryPrefsStorage>();
    storage->refuseSaves = true;
    ServicesScene s(std::move(storage), dir.path);
    EXPECT_FALSE(s.Consent().Choose(true));
    EXPECT_EQ(s.Npa(), "0");
}

}  // namespace
}  // namespace cr
