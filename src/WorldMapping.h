// SPDX-License-Identifier: MIT
#pragma once
// The arithmetic of the world-to-pixel mapping, without any window: the
// drawing window's SetWorldWindow, ScreenX and ScreenY are made of it.

// Pixels per world unit of an axis of Pixels pixels over Min to Max,
// divided in extended precision and stored as Double.
double MapScale(int Pixels, double Min, double Max);
// The offsets come from the stored Double scale, not the extended quotient:
// OffsetX puts xMin at column 0, OffsetY puts yMax at row 0.
double MapOffsetX(double xMin, double ScaleX);
double MapOffsetY(double yMax, double ScaleY);
// Product and sum stay in extended precision until the rounding, which
// goes to the even integer on a tie.
int MapColumn(double ScaleX, double OffsetX, double X);
int MapRow(double ScaleY, double OffsetY, double Y);
