#pragma once
// How the level file and the saved level record read single values. Every scalar is taken from its
// text, so a number may be written as a string holding it ("500" reads as 500). Anything that does not
// read cleanly gives 0 instead of failing: a sloppy number must never stop a level from loading.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cr::json_scalars {

// Parses a JSON text as nlohmann::json::parse does, with the same failures (it throws
// nlohmann::json::parse_error), except that every number with a fraction or an exponent holds a double
// that narrows to the float nearest the number's own text. A plain parse rounds twice (text to double,
// then to float), and a text of 17 or more digits lying just off the midpoint of two floats lands on
// the midpoint as a double and then on the wrong float.
nlohmann::json Parse(std::string_view text);

// A JSON integer within int range, or a string holding a plain decimal integer (optional sign,
// surrounding white space allowed). Fractions, exponents, floats, out-of-range values, booleans,
// null, arrays and objects read as 0.
int ReadInt(const nlohmann::json& value);
// The same rule applied to a text.
int ParseInt(std::string_view text);

// A JSON number, or a string holding a decimal number with a point (an exponent is allowed,
// surrounding white space too). Anything else, and anything beyond the float range, reads as 0.
// A number from a document that Parse read gives the float nearest its written text, as the same
// text in a string does.
float ReadFloat(const nlohmann::json& value);
float ParseFloat(std::string_view text);

// The text of a scalar: a string's own characters, other values as JSON writes them; null gives the
// empty text, as an absent key does.
std::string ReadText(const nlohmann::json& value);

// The member `key` of an object, or null when `object` is no object or lacks the key. Never inserts.
const nlohmann::json& Member(const nlohmann::json& object, std::string_view key);

}  // namespace cr::json_scalars
