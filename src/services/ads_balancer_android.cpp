/*
 * Creates one AdMobAndroid and points all three routes at it; admob is declared first, so the
 * pointers read a live object.
 */
#include "services/ads_balancer_android.h"

namespace cr {

AdsBalancerAndroid::AdsBalancerAndroid(AdNetworkClient& client, const ServiceSettings& settings)
    : admob(std::make_unique<AdMobAndroid>(client, settings)),
      currEntryAdProvider(admob.get()),
      currInterstitialAdProvider(admob.get()),
      currentBannerAdProvider(admob.get()) {}

}  // namespace cr
