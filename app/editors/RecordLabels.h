#pragma once
// The labels the editors' drop-down lists show, where they differ from the name tables.

#include <QStringList>

namespace Quorvane {

QStringList DirectionLabels();  // "North" .. "Down"
QStringList SectorLabels();     // the ten terrains "Inside" .. "Underwater"
QStringList PositionLabels();   // "Dead" .. "Fighting" (7), "Standing" (8)
QStringList SexLabels();        // "Neuter", "Male", "Female"
QStringList ApplyLabels();      // the 67 locations, with "LIGHT (N/A)" and "RACIAL-WEAPON"
QStringList ResetModeLabels();  // "Never", "Empty", "Always"

} // namespace Quorvane
