#include "ui/speed_text.h"

#include <charconv>
#include <cstdio>

#include "game/game_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace cr {

void SpeedText::Awake() {
    if (!text) text = Object().GetComponent<Text>();
    if (!text) log::Line("speed: no text element on " + Object().Name());
}

void SpeedText::Update() {
    if (text && GameManager::gm) text->text = SpeedLine(GameManager::gm->BallSpeed);
}

std::string SpeedText::SpeedLine(float speed) {
    // to_chars ignores the locale, unlike printf; 64 characters hold any float in fixed notation.
    char buffer[64];
#if defined(__cpp_lib_to_chars)
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, speed, std::chars_format::fixed, 2);
    return "Ball speed: " + std::string(buffer, result.ptr);
#else
    // Standard libraries without floating-point to_chars (the browser build's): there the locale is always
    // "C", so printf writes the same digits.
    const int n = std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(speed));
    return "Ball speed: " + std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
#endif
}

}  // namespace cr
