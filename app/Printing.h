#pragma once
// What File > Print and Print Preview put on paper: the map of a level as the map window draws it,
// or records as a table of numbers and names.

#include <QString>

#include <vector>

class QPagedPaintDevice;

namespace Diku {
class DikuFileBase;
class RoomLayout;
} // namespace Diku

namespace Quorvane {

// The records of one file under a heading ("Rooms"); the table lists them in file order.
struct RecordTable {
    QString heading;
    const Diku::DikuFileBase* file = nullptr;
};

// Each returns the number of pages painted; 0 when the device could not be painted on.

// The whole map of one level (or all) on one page, scaled to fit, under a title line.
int PrintMap(QPagedPaintDevice& device, const Diku::RoomLayout& layout, int level, const QString& title);

// The tables one after the other, a heading before each and the column heads again at the top of
// every page that a table continues on; an empty file shows as "(none)". Every page ends in
// "title - page n".
int PrintRecordTables(QPagedPaintDevice& device, const QString& title, const std::vector<RecordTable>& tables);

} // namespace Quorvane
