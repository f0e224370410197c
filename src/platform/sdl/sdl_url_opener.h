#pragma once
// Web pages open in the system browser through SDL; a failure is only logged.

#include <string>

#include "platform/services.h"

namespace cr::sdl {

class SdlUrlOpener final : public UrlOpener {
public:
    void Open(const std::string& url) override;
};

}  // namespace cr::sdl
