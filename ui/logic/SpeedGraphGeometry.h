#pragma once

#include <string>
#include <vector>

// Geometry of the speed graph: round ticks for its two axes and where a region, a position on
// the drive and a speed fall in the plot. Pixel coordinates grow rightwards and downwards.
namespace SpeedGraphGeometry {

// One axis from 0 to Top in steps of Step; Top is a whole number of steps.
struct Axis {
    double Top = 0;
    double Step = 0;
};

// The smallest step of 1, 2 or 5 times a power of ten that cuts 0..most into at most maxTicks
// steps; an axis of one step when most or maxTicks is not positive.
Axis RoundAxis(double most, int maxTicks);
// The speed the axis must reach: the fastest of the measured (positive) speeds but for the
// fastest fiftieth, so that a region or two a cache answered does not flatten the rest; 0 when
// nothing is measured.
double ScaleSpeed(std::vector<double> speeds);
// The values of the ticks from 0 to at most end, in steps of axis.Step.
std::vector<double> Ticks(const Axis& axis, double end);
// A tick's label with as many decimals as the step needs ("0.25", "40").
std::string TickText(double value, double step);
// How many ticks fit along length pixels when each needs spacing pixels; at least 1.
int TicksFitting(int length, int spacing);

// The pixel at value of 0..total along a line of length pixels from start; total itself gives
// the line's end, so the region region of regions spans [At(region), At(region + 1)).
int At(double value, double total, int start, int length);
// The row of speed in a plot from top of height pixels whose axis ends at axisTop; speeds
// above it stay at the top.
int SpeedRow(double speed, double axisTop, int top, int height);

} // namespace SpeedGraphGeometry
