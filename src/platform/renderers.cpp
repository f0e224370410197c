/*
 * Keeps a material's named floats in a flat list searched from the front; SetFloat overwrites a
 * match before it would append, so a name appears once, and failed lookups add nothing.
 */
#include "platform/renderers.h"

namespace cr {

float Material::GetFloat(std::string_view name, float fallback) const {
    for (const auto& [k, v] : floats_)
        if (k == name) return v;
    return fallback;
}

void Material::SetFloat(std::string_view name, float value) {
    for (auto& [k, v] : floats_)
        if (k == name) {
            v = value;
            return;
        }
    floats_.emplace_back(std::string(name), value);
}

bool Material::HasFloat(std::string_view name) const {
    for (const auto& kv : floats_)
        if (kv.first == name) return true;
    return false;
}

}  // namespace cr
