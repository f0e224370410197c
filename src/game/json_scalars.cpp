#include "game/json_scalars.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace cr::json_scalars {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off one optional sign; from_chars takes '-' but not '+', and neither twice.
bool SplitSign(std::string_view& s) {
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    return negative;
}

// Digits, an optional point and digits, at least one digit in all, then an optional exponent. Checked
// here because from_chars would also take "inf", "nan" and hex digits.
bool IsDecimalNumber(std::string_view s) {
    std::size_t i = 0, digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

}  // namespace

int ParseInt(std::string_view text) {
    std::string_view s = Trim(text);
    const bool negative = SplitSign(s);
    if (s.empty()) return 0;
    for (char c : s)
        if (!IsDigit(c)) return 0;
    std::int64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    if (ec != std::errc{} || end != s.data() + s.size()) return 0;
    const std::int64_t v = negative ? -magnitude : magnitude;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(v);
}

int ReadInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        return v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(v) : 0;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? static_cast<int>(v) : 0;
    }
    if (value.is_string()) return ParseInt(value.get_ref<const std::string&>());
    return 0;  // a fraction or exponent (a JSON float), and every non-scalar
}

float ParseFloat(std::string_view text) {
    std::string_view s = Trim(text);
    const bool negative = SplitSign(s);
    if (!IsDecimalNumber(s)) return 0.0f;
    // Straight to float, so the text gives its nearest float (1.3 reads as 1.3f, not a rounded double).
    float v = 0;
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Beyond the float range there is no number to give; it reads like bad text.
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return 0.0f;
#else
    // Standard libraries without floating-point from_chars (the browser build's): strtof also rounds the text
    // straight to the nearest float, and the text is already known to be a plain decimal number.
    const std::string copy(s);  // strtof needs the terminating NUL
    char* end = nullptr;
    v = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(v)) return 0.0f;
#endif
    return negative ? -v : v;
}

float ReadFloat(const nlohmann::json& value) {
    // A number is read from the text it was written as (the parser keeps floats as doubles, whose shortest
    // text reads back to the same float as the original text).
    if (value.is_number()) return ParseFloat(value.dump());
    if (value.is_string()) return ParseFloat(value.get_ref<const std::string&>());
    return 0.0f;
}

std::string ReadText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    return value.dump();
}

const nlohmann::json& Member(const nlohmann::json& object, std::string_view key) {
    static const nlohmann::json NULL_JSON;
    if (!object.is_object()) return NULL_JSON;
    const auto it = object.find(key);
    return it == object.end() ? NULL_JSON : *it;
}

}  // namespace cr::json_scalars
