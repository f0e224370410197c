// The page's address as the game's command line.
#include "page_options.h"

#include <gtest/gtest.h>

#include "app/options.h"

namespace {

using cr::webapp::ArgumentsOfQuery;
using Args = std::vector<std::string>;

TEST(PageOptions, SwitchesAndValues) {
    // The same "=1" gives a bare option for a switch but stays as a value for seed.
    EXPECT_EQ(ArgumentsOfQuery("autoplay=1&seed=1"), (Args{"--autoplay", "--seed=1"}));
    EXPECT_EQ(ArgumentsOfQuery("autoplay&debug=true&view=settings"), (Args{"--autoplay", "--debug", "--view=settings"}));
    EXPECT_EQ(ArgumentsOfQuery("autoplay=human"), (Args{"--autoplay=human"}));
    // A switch turned off yields no argument at all, rather than one with the value 0.
    EXPECT_EQ(ArgumentsOfQuery("autoplay=0&debug=false"), Args{});
    EXPECT_EQ(ArgumentsOfQuery(""), Args{});
}

TEST(PageOptions, EscapesAreUndone) {
    EXPECT_EQ(ArgumentsOfQuery("view=game%20over&scene=a+b"), (Args{"--view=game over", "--scene=a b"}));
    // Fewer than two characters follow the %, so there is no escape to decode and it is copied as
    // it is.
    EXPECT_EQ(ArgumentsOfQuery("view=100%"), (Args{"--view=100%"})) << "a lone % stays";
}

TEST(PageOptions, WhatAPageCannotDoIsIgnored) {
    // seed comes last to show that an ignored name skips its own pair and does not end the walk.
    EXPECT_EQ(ArgumentsOfQuery("utm_source=news&data-dir=/tmp&frames=5&replay=x&seed=7"), (Args{"--seed=7"}));
}

TEST(PageOptions, TheGamesOwnParserReadsThem) {
    const auto parsed = cr::app::ParseOptions(ArgumentsOfQuery("autoplay=1&seed=12&start-level=3&view=info"));
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_TRUE(parsed.options.autoplay);
    EXPECT_EQ(parsed.options.seed, 12u);
    EXPECT_EQ(parsed.options.startLevel, 3);
    EXPECT_EQ(parsed.options.view, "info");
    // ArgumentsOfQuery does not check values: --seed=abc is passed on, and the game's parser is
    // what reports it.
    EXPECT_FALSE(cr::app::ParseOptions(ArgumentsOfQuery("seed=abc")).error.empty());
}

}  // namespace

namespace {

TEST(PageOptions, ResolutionFullIsThePagesOwnAndNeverReachesTheGame) {
    using cr::webapp::FullResolutionAsked;
    EXPECT_TRUE(FullResolutionAsked("resolution=full"));
    EXPECT_TRUE(FullResolutionAsked("seed=1&resolution=full&autoplay=1"));
    // %75 is "u"; both name and value are unescaped before they are compared.
    EXPECT_TRUE(FullResolutionAsked("resol%75tion=f%75ll")) << "escaped as a browser may send it";
    // Name and value must match whole, so neither a longer value nor a longer name counts.
    for (const char* q : {"", "resolution", "resolution=", "resolution=half", "resolution=fullx", "xresolution=full"})
        EXPECT_FALSE(FullResolutionAsked(q)) << q;
    EXPECT_EQ(ArgumentsOfQuery("resolution=full&seed=3"), (Args{"--seed=3"}));
}

}  // namespace
