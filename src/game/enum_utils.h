#pragma once
// Enumerators from their names in the level file, ignoring letter case.

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/types.h"

namespace cr {

// Raised when a name matches no enumerator. The level reader lets it reach its caller.
class EnumParseError : public std::invalid_argument {
public:
    EnumParseError(std::string message, std::string argument)
        : std::invalid_argument(std::move(message)), argument_(std::move(argument)) {}
    const std::string& Argument() const { return argument_; }

private:
    std::string argument_;
};

struct EnumUtils {
    // The enumerator whose name equals the text, ignoring case (ASCII lower-casing, the same on every
    // machine whatever its locale). Throws EnumParseError naming the argument "T" otherwise.
    template <class T>
    static T FromString(std::string_view text) {
        const std::string wanted = Lower(text);
        const auto& names = EnumNames<T>::names;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (Lower(names[i]) == wanted) return static_cast<T>(i);
        throw EnumParseError("FromString<T> can not find an enum valur for the string: " + std::string(text), "T");
    }

    // Every value of the enumeration in ascending order.
    template <class T>
    static std::array<T, EnumNames<T>::names.size()> GetEnumValues() {
        std::array<T, EnumNames<T>::names.size()> out{};
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<T>(i);
        return out;
    }

    static std::string Lower(std::string_view text) {
        std::string s(text);
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
            return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        });
        return s;
    }
};

}  // namespace cr
