#pragma once
// A frame's draw list as JSON, for tests and tools that check the layout without reading pixels:
//   {"screen":[W,H],"safe":[x,y,w,h],"items":[{"kind":"text","text":"...","name":"Score",
//    "rect":[x,y,w,h],"color":[r,g,b,a]}, ...]}
// Items come in drawing order; kinds are sprite, shape, text and panel (an interface image without a
// picture). Rectangles are screen pixels with y from the top, the bounding box of the item as drawn
// (texts after fitting, everything after turning and scaling). Colours are the item's tint, 0..255.

#include <nlohmann/json.hpp>

#include "platform/draw/draw_list.h"

namespace cr {

// The item's bounding box on the screen, pixels, y from the top.
Rect ScreenRect(const DrawList& list, const DrawItem& item);
// "sprite", "shape", "text" or "panel".
const char* DrawKindName(const DrawItem& item);

nlohmann::json DrawListJson(const DrawList& list);

}  // namespace cr
