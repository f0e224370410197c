#include "app/check_levels.h"

#include <ostream>

#include "game/level_manager.h"
#include "platform/resources.h"
#include "ring/gyro.h"

namespace cr::app {

int CheckLevelsCommand(const std::string& file, std::ostream& out) {
    const auto text = ReadFile(file);
    if (!text) {
        out << file << ": cannot be read\n";
        return 1;
    }
    const Gyro probe;  // the ring's default palette
    const std::string problems = ValidateLevelFile(*text, probe.availableColors, probe.deadZone);
    if (!problems.empty()) {
        out << problems;
        if (problems.back() != '\n') out << '\n';
        return 1;
    }
    return 0;
}

}  // namespace cr::app
