#include <gtest/gtest.h>
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/sdl/webp_clip.h"

namespace {

using cr::FramePixels;
using cr::sdl::LIBWEBP;
using cr::sdl::LIBWEBPMUX;
using cr::sdl::WebpClip;

bool Loaded(const char* library) { return dlopen(library, RTLD_LAZY | RTLD_NOLOAD) != nullptr; }

// Makes a two-frame clip; true when libwebp was not loaded before and the written file is an animated
// WebP. Prints what it saw for a failing test's output.
bool LoadsOnlyForAClip() {
    const bool atStart = Loaded(LIBWEBP) || Loaded(LIBWEBPMUX);
    std::string error;
    WebpClip clip;
    const bool opened = clip.Open(4, 2, 30, error);
    const bool afterOpen = Loaded(LIBWEBP) && Loaded(LIBWEBPMUX);
    // Two different frames: the encoder folds a run of equal ones into a still picture.
    const FramePixels light{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 200)};
    const FramePixels dark{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 40)};
    const bool added = opened && clip.Add(light, error) && clip.Add(dark, error);
    const auto file =
        std::filesystem::temp_directory_path() / ("chromaring-clip-" + std::to_string(getpid()) + ".webp");
    const bool finished = added && clip.Finish(file.string(), error);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(file);
    // An animated WebP: a RIFF file of type WEBP that holds an animation chunk.
    const bool webp = bytes.size() > 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WEBP") == 0 &&
                      bytes.find("ANIM") != std::string::npos;
    std::cerr << "loaded at start " << atStart << ", opened " << opened << ", loaded after " << afterOpen
              << ", written " << finished << ", an animated WebP " << webp << ' ' << error << '\n';
    return !atStart && opened && afterOpen && finished && webp;
}

// The game does not link libwebp: a run that makes no clip never loads it, and the first clip does, and
// is written all the same. In a fresh process, so nothing earlier in this one has loaded it.
TEST(WebpLoading, LibwebpIsOpenedOnlyWhenAClipIsMade) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(LoadsOnlyForAClip() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
