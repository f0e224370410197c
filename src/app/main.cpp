/*
 * Calls PrepareHeap first, then hands RunApp the arguments without the program name.
 */
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/native/start_heap.h"

int main(int argc, char** argv) {
    cr::native::PrepareHeap();
    return cr::app::RunApp(std::vector<std::string>(argv + 1, argv + argc));
}
