/*
 * Computes the speed graph's scale and pixel positions. ScaleSpeed picks a top speed that ignores
 * rare peaks, and RoundAxis rounds it to an axis with 1, 2 or 5 steps. Ticks and TickText give the
 * tick values and labels, and At and SpeedRow map values to pixels.
 */
#include "ui/logic/SpeedGraphGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace SpeedGraphGeometry {

Axis RoundAxis(double most, int maxTicks) {
    // A zero, negative or NaN top, or no room for a tick, gives a unit axis.
    if (!(most > 0) || maxTicks < 1)
        return {1, 1};
    const double rough = most / maxTicks;
    // Example: most 73 with 5 ticks gives rough 14.6 and power 10. Factor 1 gives 10, too small,
    // so the step is 20, and the top is ceil(3.65) * 20 = 80. The 1e-9 margins keep exact
    // multiples from moving up a step.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10 * power;
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * power >= rough * (1 - 1e-9)) {
            step = factor * power;
            break;
        }
    return {std::ceil(most / step - 1e-9) * step, step};
}

double ScaleSpeed(std::vector<double> speeds) {
    speeds.erase(std::remove_if(speeds.begin(), speeds.end(), [](double s) { return !(s > 0); }),
                 speeds.end());
    if (speeds.empty())
        return 0;
    const auto kept =
        speeds.begin() + static_cast<std::ptrdiff_t>(speeds.size() - 1 - speeds.size() / 50);
    std::nth_element(speeds.begin(), kept, speeds.end());
    return *kept;
}

std::vector<double> Ticks(const Axis& axis, double end) {
    std::vector<double> ticks;
    if (!(axis.Step > 0))
        return ticks;
    // Counted in steps, so that adding a step does not pile up rounding errors.
    for (int i = 0; i * axis.Step <= end * (1 + 1e-9); ++i)
        ticks.push_back(i * axis.Step);
    return ticks;
}

std::string TickText(double value, double step) {
    const int decimals =
        step > 0 ? std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9))) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

int TicksFitting(int length, int spacing) {
    return spacing > 0 ? std::max(1, length / spacing) : 1;
}

int At(double value, double total, int start, int length) {
    if (!(total > 0))
        return start;
    // The fraction is clamped to 0..1, so values past the total stop at the far end.
    return start + static_cast<int>(std::lround(std::clamp(value / total, 0.0, 1.0) * length));
}

int SpeedRow(double speed, double axisTop, int top, int height) {
    // Rows grow downward: speed 0 maps to top + height and axisTop maps to top.
    return top + height - At(speed, axisTop, 0, height);
}

} // namespace SpeedGraphGeometry
