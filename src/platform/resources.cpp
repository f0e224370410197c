#include "platform/resources.h"

#include <fstream>
#include <string>
#include <system_error>

namespace cr {

// Where an installed game keeps its assets, from the folder of its executable (bin/ to
// share/chromaring/assets by default; the build sets it from the install folders it was given).
#ifndef CHROMARING_INSTALLED_ASSETS
#define CHROMARING_INSTALLED_ASSETS "../share/chromaring/assets"
#endif

std::filesystem::path Resources::DefaultAssetDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // The build folder's copy first, then the installed one. Both are found from the executable's own
        // place, so an installed tree works wherever it is unpacked.
        const std::filesystem::path dir = exe.parent_path();
        for (const std::filesystem::path& candidate :
             {dir / "assets", (dir / CHROMARING_INSTALLED_ASSETS).lexically_normal()})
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
    // One read of the size found: a string stream copies in small pieces, which in the browser's
    // in-memory files costs milliseconds per file at start.
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return std::nullopt;
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

}  // namespace cr
