#pragma once
// One reading of the device's accelerometer.

namespace engine {

struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

}  // namespace engine
