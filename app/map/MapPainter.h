#pragma once
// Draws a room layout with a QPainter: the one picture behind the map window, its PNG and SVG
// export and the command line's `map`. Needs QtGui only, no widgets.

#include <QColor>
#include <QSize>
#include <QString>

#include <vector>

#include "Diku/RoomLayout.h"

class QPainter;

namespace Quorvane {

class MapPainter {
public:
    struct Options {
        int level = Diku::AllLevels;
        // Device pixels per map unit; decides how much detail is drawn.
        double scale = 1.0;
        const Diku::Room* selected = nullptr;  // drawn highlighted (the window adds its frame)
        const Diku::Room* here = nullptr;      // the simulator's room: "you are here"
    };

    explicit MapPainter(const Diku::RoomLayout& layout) : m_layout(layout) {}

    // Paints what meets `visible` (map coordinates); the painter already maps map units to the
    // device. Rooms first in file order, then exits, then teleports, so lines lie over boxes.
    void Paint(QPainter& painter, const Diku::MapRect& visible, const Options& options) const;

    // Below this scale rooms are plain filled boxes without outlines, text or exit marks.
    static constexpr double SimpleBelow = 0.2;
    // Below this scale exits are not drawn at all: they would be shorter than a pixel or two.
    static constexpr double NoExitsBelow = 0.04;

    static QColor SectorColor(int sector);
    // The sector colours with their names, drawn at the painter's origin in device pixels.
    static void PaintLegend(QPainter& painter);
    static QSize LegendSize();

private:
    void PaintRooms(QPainter& p, const std::vector<int>& rooms, const Diku::MapRect& visible,
                    const Options& o) const;
    void PaintSimpleRooms(QPainter& p, const std::vector<int>& rooms, const Options& o) const;
    void PaintExits(QPainter& p, const std::vector<int>& rooms, const Diku::MapRect& visible,
                    const Options& o) const;
    void PaintTeleports(QPainter& p, const std::vector<int>& rooms, const Diku::MapRect& visible,
                        const Options& o) const;

    const Diku::RoomLayout& m_layout;
};

// Writes the map of one level, or of all, as a PNG or SVG image chosen by the file's suffix.
// False, with the reason in `error`, when the suffix is neither or the file cannot be written.
bool ExportMap(const Diku::RoomLayout& layout, int level, const QString& path, QString* error);

} // namespace Quorvane
