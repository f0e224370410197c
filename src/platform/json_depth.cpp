/*
 * Measures how deep JSON brackets nest with a counter instead of recursion, so deep text costs no
 * stack, and words the refusal when the limit is passed.
 */
#include "platform/json_depth.h"

namespace cr {

int JsonNesting(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        // A backslash shields the next character, so an escaped quote does not end the string:
        // ["\"]"] measures 1.
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    if (deepest > limit) return limit + 1;
                }
                break;
            case ']':
            case '}':
                // A stray closing bracket is ignored, so ][ still measures 1.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return deepest;
}

std::string JsonNestingProblem(std::string_view text, std::string_view name) {
    if (JsonNesting(text) <= MAX_JSON_NESTING) return {};
    return std::string(name) + ": nested deeper than " + std::to_string(MAX_JSON_NESTING) + " levels";
}

}  // namespace cr
