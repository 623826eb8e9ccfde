// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three flow diagrams of a computed plant: the chemical mass balance, the water and air
// flows and the volatile suspended solids (VSS) balance. Each routine draws onto a painter whose
// coordinates are already in drawing units of 1/1440 inch (y growing downwards) over an area of
// AreaWidth x AreaHeight units, so the window and the printed report run the same code. The
// routines only read the records; drawing again draws the same picture.

#include "model/SimulationState.h"

#include <QTransform>

class QPainter;
class QPaintDevice;

namespace DiagramPainter {

inline constexpr double UnitsPerInch = 1440;
inline constexpr double AreaWidth = 8775;
inline constexpr double AreaHeight = 5295;

// Chemical flows (g/h), shares (%), and each tank's fugacity, concentration and amount.
void PaintChem(QPainter& painter, const SimulationState& state);
// Water flows and, on aeration tanks, the air flow (m3/h).
void PaintWatAir(QPainter& painter, const SimulationState& state);
// Solids flows (g/h).
void PaintVSS(QPainter& painter, const SimulationState& state);

// The scale from drawing units to the pixels of a device at its logical resolution.
QTransform unitsToDevice(const QPaintDevice& device);

} // namespace DiagramPainter
