/*
 * Supplies the fixed label lists that the editors' drop-down lists show, each indexed by the
 * stored value; the apply list alone starts from its name table.
 */
#include "editors/RecordLabels.h"

#include "Diku/NameTable.h"
#include "editors/EditorSupport.h"

namespace Quorvane {

QStringList DirectionLabels() { return {"North", "East", "South", "West", "Up", "Down"}; }

QStringList SectorLabels()
{
    return {"Inside", "City", "Field", "Forest", "Hills", "Mountains", "Water Swim", "Water NoSwim", "Air",
            "Underwater"};
}

QStringList PositionLabels()
{
    return {"Dead", "Mortally wounded", "Incapacitated", "Stunned", "Sleeping", "Resting", "Sitting", "Fighting",
            "Standing"};
}

QStringList SexLabels() { return {"Neuter", "Male", "Female"}; }

QStringList ApplyLabels()
{
    QStringList labels = TableNames(Diku::ApplyNames, 67);
    // When the table gives fewer than 67 names, the rest are padded so that every location has a
    // label; with 60 names, entries 60 to 66 become "Unnamed 60" to "Unnamed 66".
    while (labels.size() < 67)
        labels << QStringLiteral("Unnamed %1").arg(labels.size());
    labels[56] = QStringLiteral("LIGHT (N/A)");
    labels[57] = QStringLiteral("RACIAL-WEAPON");
    return labels;
}

QStringList ResetModeLabels() { return {"Never", "Empty", "Always"}; }

} // namespace Quorvane
