#pragma once
// Text assets by name ("levels" -> levels.json, "texts_en" -> texts_en.json) from the asset folder,
// which sits next to the executable in a build folder, under the install prefix's share/chromaring once
// installed, or, during development, in the source tree. Names can be pointed at other files (--levels,
// --texts).

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace cr {

class Resources {
public:
    explicit Resources(std::filesystem::path assetDir = DefaultAssetDir());

    // The asset folder next to the running executable if it has one, else the installed one
    // (<exe>/../share/chromaring/assets), else the source tree's.
    static std::filesystem::path DefaultAssetDir();

    void Override(std::string name, std::filesystem::path file);
    std::filesystem::path PathOf(std::string_view name) const;
    // The whole text of the named asset, or nothing when it cannot be read.
    std::optional<std::string> LoadText(std::string_view name) const;
    const std::filesystem::path& AssetDir() const { return assetDir_; }

private:
    std::filesystem::path assetDir_;
    std::map<std::string, std::filesystem::path, std::less<>> overrides_;
};

// Reads a whole file; nothing when it cannot be read. Refuses files above maxBytes.
std::optional<std::string> ReadFile(const std::filesystem::path& file, std::size_t maxBytes = 64u << 20);

}  // namespace cr
