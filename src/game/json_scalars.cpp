#include "game/json_scalars.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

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

// The float nearest a decimal number's text; nothing when the text is no such number or lies beyond
// the float range.
std::optional<float> NearestFloat(std::string_view text) {
    std::string_view s = Trim(text);
    const bool negative = SplitSign(s);
    if (!IsDecimalNumber(s)) return std::nullopt;
    // Straight to float, so the text gives its nearest float (1.3 reads as 1.3f, not a rounded double).
    float v = 0;
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Beyond the float range there is no number to give; it reads like bad text.
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
#else
    // Standard libraries without floating-point from_chars (the browser build's): strtof also rounds the text
    // straight to the nearest float, and the text is already known to be a plain decimal number.
    const std::string copy(s);  // strtof needs the terminating NUL
    char* end = nullptr;
    v = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(v)) return std::nullopt;
#endif
    return negative ? -v : v;
}

// The float a double narrows to (to nearest, ties to even); nothing when that is beyond the float range.
std::optional<float> Narrowed(double d) {
    // Half-way between the largest float and the next power of two: from here on, narrowing gives infinity.
    constexpr double FLOAT_EDGE = 0x1.ffffffp127;
    if (!(std::abs(d) < FLOAT_EDGE)) return std::nullopt;
    return static_cast<float>(d);
}

// The parsed double of a number, moved when needed so that it narrows to the float nearest the text.
// The parsed double is the one nearest the text, so it narrows to another float only when it lies exactly
// on a midpoint between two floats (or on the edge of the float range) that the text itself is just off;
// one step of the double towards the text's side then narrows right, and stays within two steps of the text.
double NarrowingLikeItsText(double parsed, const std::string& text) {
    const std::optional<float> nearest = NearestFloat(text);
    if (!nearest || Narrowed(parsed) == nearest) return parsed;  // beyond the float range: no float to agree with
    const double moved = std::nextafter(parsed, static_cast<double>(*nearest));
    return Narrowed(moved) == nearest ? moved : parsed;
}

// nlohmann's own document builder, with each float's value set from its text on the way in.
class DocumentBuilder {
public:
    using json = nlohmann::json;
    explicit DocumentBuilder(json& root) : dom_(root) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& text) {
        return dom_.number_float(NarrowingLikeItsText(v, text), text);
    }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return dom_.start_object(n); }
    bool key(json::string_t& k) { return dom_.key(k); }
    bool end_object() { return dom_.end_object(); }
    bool start_array(std::size_t n) { return dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }
    // A template, so the builder throws the parser's own exception type, as json::parse does.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        return dom_.parse_error(position, token, e);
    }

private:
    nlohmann::detail::json_sax_dom_parser<json> dom_;
};

}  // namespace

nlohmann::json Parse(std::string_view text) {
    nlohmann::json root;
    DocumentBuilder builder(root);
    nlohmann::json::sax_parse(text, &builder);
    return root;
}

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

float ParseFloat(std::string_view text) { return NearestFloat(text).value_or(0.0f); }

float ReadFloat(const nlohmann::json& value) {
    // Narrowed straight from the double, which Parse has made narrow to the float nearest the number's text.
    // (Going through the double's shortest text instead would round twice once more: the text of a double on
    // a midpoint between two floats may lie just off it.)
    if (value.is_number_float()) return Narrowed(value.get<double>()).value_or(0.0f);
    // An integer converts in one rounding, to the float nearest it.
    if (value.is_number_unsigned()) return static_cast<float>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return static_cast<float>(value.get<std::int64_t>());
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
