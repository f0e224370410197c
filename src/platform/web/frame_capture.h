#pragma once
// Reading back the frame just drawn on the canvas (platform/draw/png_file.h saves it as a PNG, in the
// page's in-memory file system). The canvas does not keep its drawing once the browser has shown it, so a
// capture must follow the Draw of the same animation frame.

#include <string>

#include "platform/draw/png_file.h"

namespace cr::web {

// The canvas's drawing buffer as it is now, opaque.
bool ReadFrame(int width, int height, FramePixels& out, std::string& error);

}  // namespace cr::web
