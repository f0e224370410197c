#pragma once
// How the level file and the saved level record read single values. Every scalar is taken from its
// text, so a number may be written as a string holding it ("500" reads as 500). Anything that does not
// read cleanly gives 0 instead of failing: a sloppy number must never stop a level from loading.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cr::json_scalars {

// A JSON integer within int range, or a string holding a plain decimal integer (optional sign,
// surrounding white space allowed). Fractions, exponents, floats, out-of-range values, booleans,
// null, arrays and objects read as 0.
int ReadInt(const nlohmann::json& value);
// The same rule applied to a text.
int ParseInt(std::string_view text);

// A JSON number, or a string holding a decimal number with a point (an exponent is allowed,
// surrounding white space too). Anything else, and anything beyond the float range, reads as 0.
float ReadFloat(const nlohmann::json& value);
float ParseFloat(std::string_view text);

// The text of a scalar: a string's own characters, other values as JSON writes them; null gives the
// empty text, as an absent key does.
std::string ReadText(const nlohmann::json& value);

// The member `key` of an object, or null when `object` is no object or lacks the key. Never inserts.
const nlohmann::json& Member(const nlohmann::json& object, std::string_view key);

}  // namespace cr::json_scalars
