#pragma once
// Draws a room layout with a QPainter: the one picture behind the map window, its PNG and SVG
// export and the command line's `map`. Needs QtGui only, no widgets.

#include <QColor>
#include <QFontMetricsF>
#include <QPointF>
#include <QTransform>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "Diku/RoomLayout.h"

class QPainter;

namespace Quorvane {

// The rooms whose exit or teleport lines reach far beyond their box, filed under the cells their
// lines cross, so that a repaint at 100% looks at the few lines that meet the window and its cost
// does not grow with the page. Rebuild it whenever the layout is rebuilt or cleared.
class LongLineIndex {
public:
    void Build(const Diku::RoomLayout& layout);
    void Clear();
    // Whether it was built from `layout` as it is; else the painter goes through every such room.
    bool Fits(const Diku::RoomLayout& layout) const;
    // Every far-reaching room, on any level, of which a line may meet `area`; unsorted, repeats possible.
    void Query(const Diku::MapRect& area, std::vector<int>& out) const;

private:
    void AddSegment(int room, Diku::MapPoint a, Diku::MapPoint b);
    void AddBox(int room, const Diku::MapRect& box);

    std::unordered_map<std::uint64_t, std::vector<int>> m_cells;
    Diku::MapRect m_cellBounds;  // in cells
    const Diku::RoomLayout* m_layout = nullptr;
    std::size_t m_rooms = 0, m_exits = 0, m_longRooms = 0;
};

class MapPainter {
public:
    struct Options {
        int level = Diku::AllLevels;
        // Device pixels per map unit; decides how much detail is drawn.
        double scale = 1.0;
        const Diku::Room* selected = nullptr;  // drawn highlighted (the window adds its frame)
        const Diku::Room* here = nullptr;      // the simulator's room: "you are here"
        // Device pixels per pixel of text and marks: 1 on screen, more on a printer's page.
        double pixelRatio = 1.0;
        // What a stub to another zone's page says after the room number ("Midgaard", "Midgaard p. 4").
        std::function<QString(int zone)> pageName;
        // Where the far-reaching lines are; without it every one of them is looked at.
        const LongLineIndex* longLines = nullptr;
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

    // The symbols a page uses, so that its legend explains those and no others.
    struct Legend {
        std::vector<int> sectors;
        bool lines = false, doors = false, locked = false, oneWay = false, stubsOut = false, stubsHere = false,
             upDown = false, teleports = false, overlaps = false, loops = false;
    };
    static Legend LegendFor(const Diku::RoomLayout& layout, int level);
    // The legend drawn at the painter's origin, in device pixels times `pixelRatio`.
    static void PaintLegend(QPainter& painter, const Legend& legend, double pixelRatio = 1.0);
    static QSize LegendSize(const Legend& legend, double pixelRatio = 1.0);
    // What a stub says: the destination's number, where it is when on another page, and an arrow.
    static QString StubText(const Diku::PlacedExit& exit, const QString& pageName);

    // A stub's label to be placed: the stub's end in device pixels, and its text with and without
    // the page's name.
    struct StubLabel {
        QPointF at;
        int direction = 0;
        QString text;
        QString shortText;
    };
    struct PlacedLabel {
        QRectF rect;       // device pixels
        QString text;
        bool crowded = false;  // no clear place: drawn on a pale ground over what it covers
    };
    // Beyond each stub's end when that is clear of the level's rooms and of the labels placed
    // before; else moved aside; else without the page's name; else crowded.
    std::vector<PlacedLabel> PlaceStubLabels(const std::vector<StubLabel>& labels, const QTransform& toDevice,
                                             const QFontMetricsF& metrics, int level) const;

    // A whole page of the map (one level, or all) fitted into `target`, with a title line above and
    // its legend: what printing and the atlas put on paper.
    static void PaintPage(QPainter& painter, const Diku::RoomLayout& layout, int level, const QRectF& target,
                          const QString& title, const Options& options);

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

// Writes the map of one level, or of all, as a PNG or SVG image chosen by the file's suffix, at
// full size so that every number and name can be read. False, with the reason in `error`, when the
// suffix is neither or the file cannot be written.
bool ExportMap(const Diku::RoomLayout& layout, int level, const QString& path, QString* error,
               const std::function<QString(int zone)>& pageName = {});
bool IsMapPictureSuffix(const QString& suffix);

// The whole world as a PDF atlas: an index of zones with their page numbers, then a page for each
// level of each zone, whose stubs name the page they lead to. `zoneName` names a zone ("" for none).
// Only the zones listed, when `only` is not empty.
bool ExportAtlas(const Diku::DikuFile<Diku::Room>& rooms, const std::function<std::string(int zone)>& zoneName,
                 const QString& path, QString* error, const std::vector<int>& only = {}, int* pagesWritten = nullptr);

} // namespace Quorvane
