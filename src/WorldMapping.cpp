// SPDX-License-Identifier: MIT
#include "WorldMapping.h"

#include "FloatMode.h"

// Max minus Min is taken in extended precision; equal ends throw EZeroDivide. Example: 400 pixels
// over -2 to 2 give 100.
double MapScale(int Pixels, double Min, double Max) { return (Extended(Pixels) / (Extended(Max) - Min)).ToDouble(); }

double MapOffsetX(double xMin, double ScaleX) { return (-Extended(xMin) * ScaleX).ToDouble(); }

double MapOffsetY(double yMax, double ScaleY) { return (Extended(yMax) * ScaleY).ToDouble(); }

// Ties go to even: scale 2 and offset 0 send X 0.25 to column 0 and X 0.75 to column 2.
int MapColumn(double ScaleX, double OffsetX, double X) { return (Extended(ScaleX) * X + OffsetX).Round(); }

int MapRow(double ScaleY, double OffsetY, double Y) { return (Extended(OffsetY) - Extended(ScaleY) * Y).Round(); }
