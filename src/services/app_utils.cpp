#include "services/app_utils.h"

#include "platform/log.h"
#include "platform/scene.h"
#include "services/service_host.h"

namespace cr {

void AppUtils::OpenPrivacyPolicy() {
    const ServiceHost* host = ServiceHost::host;
    if (!host) {
        log::Line("privacy policy: no services installed");
        return;
    }
    host->GetScene().GetServices().urls->Open(host->Settings().privacyPolicyUrl);
}

std::string AppUtils::PrivacyPolicyUrl() {
    return ServiceHost::host ? ServiceHost::host->Settings().privacyPolicyUrl : ServiceSettings{}.privacyPolicyUrl;
}

}  // namespace cr
