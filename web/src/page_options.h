#pragma once
// The page's address as the game's command line: ?autoplay=1&seed=1 is --autoplay --seed=1. A switch given
// as "1", "true" or nothing is the bare option (autoplay=human gives --autoplay=human), "0" or "false" leaves
// it out; every other option is --name=value. Only options that make sense in a page are taken (autoplay,
// debug, seed, view, start-level, scene); the rest need a file system, a window or a fixed frame count, and
// are ignored with a log line, as are names the game does not know (a page's address may carry others').

#include <string>
#include <vector>

namespace cr::webapp {

// `query` is the address's part after "?", percent-encoded as browsers send it.
std::vector<std::string> ArgumentsOfQuery(const std::string& query);

// ?resolution=full: the page draws every device pixel, however late the frames come (the page's own
// option, not the game's: ArgumentsOfQuery leaves it out).
bool FullResolutionAsked(const std::string& query);

}  // namespace cr::webapp
