#pragma once
// A checked level file as one JSON document (keys in the order below), so tools take the levels from the game's own reader instead
// of reading the level format themselves:
//
//   {"file": "levels.json", "usable": true,
//    "problems": [ ...the file's own, and every problem when the file does not read as levels... ],
//    "levels": [
//      {"level": 1, "readable": true, "goal": "REACH_SCORE", "goal_score": 100, "color_set": [0, 2],
//       "arcs": [{"color_type": "TYPE_1", "sub_arcs": [0, 1, 2]}, ...],
//       "patterns": [{"type": "RANDOM_BALL", "weight": 1, "colors_needed": 1}, ...],
//       "min_ball_speed": 1.0, "max_ball_speed": 1.6, "ball_speed_mult_factor": 0.05,
//       "problems": [...]},
//      {"level": 2, "readable": false, "problems": [...]}]}
//
// The values are the reader's: names in their canonical spelling, a weight of 1.5 or "often" as 0, the
// speeds as the single-precision values the game plays with (1.3 as 1.3) and the defaults where the file
// leaves them out. An unreadable level has only its number and problems. Each problem is
// {"severity": "error" or "warning", "key": "ARCS" or null, "message": ..., "line": ...}, where "line" is
// the plain check's line; the lines of the file's problems and then each level's, in order, are the plain
// output.

#include <string_view>

#include <nlohmann/json.hpp>

#include "game/level_check.h"

namespace cr {

nlohmann::ordered_json CheckedLevelFileJson(const CheckedLevelFile& checked, std::string_view file);

}  // namespace cr
