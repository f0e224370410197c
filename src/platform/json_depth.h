#pragma once
// How deeply a JSON text nests, found by one flat pass before anything parses it. A file nested tens of
// thousands of levels deep parses, but turning it back into text or copying it recurses once per level
// and overflows the stack; no file of ours needs more than a handful of levels.

#include <string>
#include <string_view>

namespace cr {

// Deeper than any of the game's files needs; a text nested deeper is refused whole.
inline constexpr int MAX_JSON_NESTING = 64;

// The deepest nesting of arrays and objects in `text` (brackets inside strings do not count), or
// `limit` + 1 as soon as that is passed. Malformed text is measured as far as it goes.
int JsonNesting(std::string_view text, int limit = MAX_JSON_NESTING);

// Empty when `text` nests no deeper than MAX_JSON_NESTING; otherwise "NAME: nested deeper than 64 levels".
std::string JsonNestingProblem(std::string_view text, std::string_view name);

}  // namespace cr
