#include "platform/resources.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace cr {

std::filesystem::path Resources::DefaultAssetDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto candidate = exe.parent_path() / "assets";
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return CHROMARING_SOURCE_ASSETS;
}

Resources::Resources(std::filesystem::path assetDir) : assetDir_(std::move(assetDir)) {}

void Resources::Override(std::string name, std::filesystem::path file) { overrides_[std::move(name)] = std::move(file); }

std::filesystem::path Resources::PathOf(std::string_view name) const {
    if (auto it = overrides_.find(name); it != overrides_.end()) return it->second;
    return assetDir_ / (std::string(name) + ".json");
}

std::optional<std::string> Resources::LoadText(std::string_view name) const { return ReadFile(PathOf(name)); }

std::optional<std::string> ReadFile(const std::filesystem::path& file, std::size_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(ss).str();
}

}  // namespace cr
