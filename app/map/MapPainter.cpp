/*
 * Draws a RoomLayout for one level with QPainter. Paint collects the rooms near the visible area,
 * plus rooms whose lines reach far. By zoom it then draws either sector-coloured dots or full
 * boxes with labels, exits with doors, arrows and stub labels, and teleport lines. ExportMap
 * writes the same drawing to PNG or SVG, and ExportAtlas writes it to a multi-page PDF; both add a
 * legend built from what the level actually contains. LongLineIndex files the far-reaching rooms
 * under coarse grid cells, and Paint consults it only while Fits confirms it was built from this
 * same layout with the same counts.
 */
#include "map/MapPainter.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QPageSize>
#include <QPdfWriter>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "Diku/NameTable.h"

namespace Quorvane {

using Diku::MapPoint;
using Diku::MapRect;
using Diku::PlacedExit;
using Diku::PlacedRoom;
using Diku::RoomLayout;

namespace {

// Boxes leave out their right and bottom edges, as the map always drew them.
QRect ToQRect(const MapRect& r)
{
    // QRect takes inclusive corners, so MapRect{top 0, left 10, bottom 30, right 20} becomes x
    // 10..19 and y 0..29: width 10, height 30.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

QPointF ToQPoint(MapPoint p) { return QPointF(p.x, p.y); }

MapRect Around(MapPoint a, MapPoint b, int margin)
{
    // The bounding box of the two points, grown by margin on every side; MapRect takes top, left,
    // bottom, right in that order, so the y values come first.
    return MapRect{std::min(a.y, b.y) - margin, std::min(a.x, b.x) - margin, std::max(a.y, b.y) + margin,
                   std::max(a.x, b.x) + margin};
}

// A cosmetic pen keeps its width in device pixels whatever the painter's scale; width 0 gives the
// thinnest line the device draws.
QPen Cosmetic(const QColor& colour, qreal width = 0, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(colour, width, style);
    pen.setCosmetic(true);
    return pen;
}


const QColor OverlapColour(220, 0, 0);
const QColor HereColour(0, 90, 255);
const QColor DoorColour(120, 70, 20);
const QColor LockedColour(220, 0, 0);
const QColor TeleportColour(255, 0, 0);
const QColor StubColour(110, 110, 110);

// Sectors 0 to 10 have their own colour and legend entry; every other value shares slot 11.
constexpr int UnknownSector = 11;

int SectorSlot(int sector)
{
    // Negative or too-large sectors fold into the last slot: -1 and 42 both give 11, while 7 stays
    // 7.
    return sector >= 0 && sector < UnknownSector ? sector : UnknownSector;
}

// Where map units land on the device; the map never rotates, so scale and offset say it all.
struct DeviceMapping {
    qreal sx, sy, dx, dy;
    // Only the diagonal scale and the translation are read, so Map and Box match the painter only
    // for transforms without rotation or shear.
    explicit DeviceMapping(const QTransform& t) : sx(t.m11()), sy(t.m22()), dx(t.dx()), dy(t.dy()) {}
    QPointF Map(MapPoint p) const { return {p.x * sx + dx, p.y * sy + dy}; }
    // At least one pixel, so that a far-off view still shows every room.
    QRect Box(const MapRect& r) const
    {
        // The left and top edges are floored and the size is truncated: a room 20 units wide at
        // scale 0.03 is 0.6 pixels, so w becomes 1.
        const int x = static_cast<int>(std::floor(r.left * sx + dx));
        const int y = static_cast<int>(std::floor(r.top * sy + dy));
        const int w = std::max(1, static_cast<int>((r.right - r.left) * sx));
        const int h = std::max(1, static_cast<int>((r.bottom - r.top) * sy));
        return {x, y, w, h};
    }
};

MapRect PageArea(const RoomLayout& layout, int level)
{
    // Wider than the view's margin: stub labels run out sideways, and on paper nothing scrolls.
    constexpr int LabelRoom = 80;
    // Grown by the view's usual margin on all sides, then by another 80 units on the left and
    // right only.
    MapRect area = layout.Bounds(level).Grown(Diku::MapMargin);
    area.left -= LabelRoom;
    area.right += LabelRoom;
    return area;
}

} // namespace

QColor MapPainter::SectorColor(int sector)
{
    // Indexed by SectorSlot. The legend pairs entry s with SectorNames.At(s), so this table and
    // the name table share one numbering, and the last entry, white, is for every unnamed sector.
    static const std::array<QColor, UnknownSector + 1> colours = {
        QColor(236, 236, 236),  // inside
        QColor(214, 204, 190),  // city
        QColor(206, 236, 170),  // field
        QColor(150, 200, 130),  // forest
        QColor(222, 210, 150),  // hills
        QColor(190, 170, 150),  // mountains
        QColor(180, 220, 250),  // water, swimmable
        QColor(130, 180, 235),  // water, not swimmable
        QColor(228, 242, 255),  // air
        QColor(150, 170, 220),  // underwater
        QColor(245, 226, 170),  // desert
        QColor(255, 255, 255),  // a sector without a name
    };
    return colours[static_cast<std::size_t>(SectorSlot(sector))];
}

namespace {
// Legend measures are in pixels at ratio 1 and are multiplied by the ratio at each use, so at
// ratio 2 a row is 28 pixels tall.
constexpr int LegendRow = 14;
constexpr int LegendPad = 6;
constexpr int LegendSample = 22;

QFont LabelFont(double ratio)
{
    QFont font;
    // Ten pixels times the ratio, rounded and never below 1: ratio 1.5 gives 15, and ratio 0.04
    // gives 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(10 * ratio))));
    return font;
}

// Legend rows: a sample drawn in a box of LegendSample by 12, then its text.
struct LegendRowSpec {
    QString text;
    std::function<void(QPainter&, const QRectF&)> sample;
};

std::vector<LegendRowSpec> LegendRows(const MapPainter::Legend& l)
{
    // The rows come in a fixed order: sectors first, in the order given, then only the exit kinds
    // the Legend flags. LegendSize and PaintLegend both build from this, so a row added here
    // changes the size and the drawing together.
    std::vector<LegendRowSpec> rows;
    for (int s : l.sectors)
        rows.push_back({QString::fromLatin1(s >= 0 && s < Diku::SectorNames.count ? Diku::SectorNames.At(s) : "other sector"),
                        [s](QPainter& p, const QRectF& r) {
                            p.setPen(Cosmetic(Qt::black));
                            p.setBrush(MapPainter::SectorColor(s));
                            p.drawRect(QRectF(r.left() + 4, r.top() + 1, r.height() - 2, r.height() - 2));
                        }});
    // The plain exit sample is shared: the door, locked and one-way rows draw it first and then
    // add their own mark on top.
    auto line = [](QPainter& p, const QRectF& r) {
        p.setPen(Cosmetic(Qt::black));
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    };
    if (l.lines)
        rows.push_back({QStringLiteral("exit"), line});
    if (l.doors)
        rows.push_back({QStringLiteral("door"), [line](QPainter& p, const QRectF& r) {
                            line(p, r);
                            p.setPen(Cosmetic(DoorColour, 2));
                            p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
                        }});
    if (l.locked)
        rows.push_back({QStringLiteral("locked door"), [line](QPainter& p, const QRectF& r) {
                            line(p, r);
                            p.setPen(Cosmetic(LockedColour, 3));
                            p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
                        }});
    if (l.oneWay)
        rows.push_back({QStringLiteral("one way"), [line](QPainter& p, const QRectF& r) {
                            line(p, r);
                            p.setBrush(Qt::black);
                            // The arrowhead sits at the right end; h is a third of the row height,
                            // so the head is 2h long and 2h wide.
                            const qreal h = r.height() / 3;
                            const QPointF t[] = {{r.right(), r.center().y()},
                                                 {r.right() - 2 * h, r.center().y() - h},
                                                 {r.right() - 2 * h, r.center().y() + h}};
                            p.drawPolygon(t, 3);
                        }});
    auto stub = [](QPainter& p, const QRectF& r) {
        p.setPen(Cosmetic(StubColour));
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.left() + r.width() / 2, r.center().y()));
    };
    if (l.stubsOut)
        rows.push_back({QStringLiteral("#n Zone \u2192: exit to another zone's page"), stub});
    if (l.stubsHere)
        rows.push_back({QStringLiteral("#n \u2193: exit to room #n, no line drawn"), stub});
    if (l.upDown)
        rows.push_back({QStringLiteral("#n up / down: exit to another level"), [](QPainter& p, const QRectF& r) {
                            p.setPen(Cosmetic(StubColour));
                            p.drawLine(QPointF(r.left() + 4, r.bottom()), QPointF(r.left() + 4 + r.height(), r.top()));
                        }});
    if (l.loops)
        rows.push_back({QStringLiteral("exit back into the same room"), [](QPainter& p, const QRectF& r) {
                            p.setPen(Cosmetic(Qt::black));
                            const qreal x = r.left() + 4, y = r.bottom() - 1, h = r.height() - 3;
                            const QPointF loop[] = {{x, y}, {x, y - h}, {x + h, y - h}, {x + h, y}};
                            p.drawPolyline(loop, 4);
                            p.drawLine(QPointF(x - 3, y), QPointF(x + h + 3, y));
                        }});
    if (l.teleports)
        rows.push_back({QStringLiteral("teleport"), [](QPainter& p, const QRectF& r) {
                            p.setPen(Cosmetic(TeleportColour, 0, Qt::DotLine));
                            p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
                        }});
    if (l.overlaps)
        rows.push_back({QStringLiteral("stored on top of another room"), [](QPainter& p, const QRectF& r) {
                            p.setPen(Cosmetic(OverlapColour, 2));
                            p.setBrush(Qt::white);
                            p.drawRect(QRectF(r.left() + 4, r.top() + 1, r.height() - 2, r.height() - 2));
                        }});
    return rows;
}

} // namespace

MapPainter::Legend MapPainter::LegendFor(const RoomLayout& layout, int level)
{
    Legend l;
    // One flag per SectorSlot, so each colour reaches the legend once, however many rooms use it.
    std::array<bool, UnknownSector + 1> sectors{};
    const auto& rooms = layout.Rooms();
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const PlacedRoom& r = rooms[i];
        if (!r.room || !RoomLayout::OnLevel(r, level))
            continue;
        sectors[static_cast<std::size_t>(SectorSlot(r.room->sector))] = true;
        l.teleports = l.teleports || r.teleRoom != 0;
        l.overlaps = l.overlaps || r.overlaps;
        const auto [first, last] = layout.ExitRange(static_cast<int>(i));
        for (int k = first; k < last; ++k) {
            const PlacedExit& e = layout.Exits()[static_cast<std::size_t>(k)];
            // Door and locked flags are read from every exit, stub or line; the door row appears
            // only for an exit with a door that is not locked.
            l.doors = l.doors || (e.door && !e.locked);
            l.locked = l.locked || e.locked;
            // Each exit lands in exactly one category, tested in this order: a loop back to the
            // same room, a drawn line, an up or down stub, a stub into another zone (to below
            // zero), and else a stub to a room on this page.
            if (!e.stub && e.to == e.from) {
                l.loops = true;
            } else if (!e.stub) {
                l.lines = true;
                l.oneWay = l.oneWay || e.oneWay;
            } else if (e.direction == 4 || e.direction == 5) {
                l.upDown = true;
            } else if (e.to < 0) {
                l.stubsOut = true;
            } else {
                l.stubsHere = true;
            }
        }
    }
    // Sectors are listed in slot order, each once, whatever order the rooms come in.
    for (int s = 0; s <= UnknownSector; ++s)
        if (sectors[static_cast<std::size_t>(s)])
            l.sectors.push_back(s);
    return l;
}

QSize MapPainter::LegendSize(const Legend& legend, double ratio)
{
    // Measures with the same font PaintLegend uses, so the box it returns fits the text drawn.
    const QFontMetrics metrics(LabelFont(ratio));
    int widest = 0;
    const auto rows = LegendRows(legend);
    for (const LegendRowSpec& r : rows)
        widest = std::max(widest, metrics.horizontalAdvance(r.text));
    // Width is three pads, the sample and the widest text; height is two pads and one row per
    // entry, each part rounded up after scaling. At ratio 1 with three rows, that is 40 plus the
    // widest text, by 12 + 3 × 14 = 54.
    const int row = static_cast<int>(std::ceil(LegendRow * ratio));
    return {static_cast<int>(std::ceil((LegendPad * 3 + LegendSample) * ratio)) + widest,
            static_cast<int>(std::ceil(LegendPad * 2 * ratio)) + row * static_cast<int>(rows.size())};
}

void MapPainter::PaintLegend(QPainter& p, const Legend& legend, double ratio)
{
    p.save();
    p.setFont(LabelFont(ratio));
    // Draws at the painter's origin, so callers translate first. The frame is one pixel short of
    // the size, which keeps its right and bottom lines inside the measured box.
    const QSize size = LegendSize(legend, ratio);
    p.setPen(Cosmetic(QColor(120, 120, 120)));
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    const auto rows = LegendRows(legend);
    const qreal pad = LegendPad * ratio, row = std::ceil(LegendRow * ratio);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const qreal y = pad + static_cast<qreal>(i) * row;
        // Each sample sets its own pen and brush; save and restore keep them from reaching the
        // text or the next row's sample.
        p.save();
        rows[i].sample(p, QRectF(pad, y + 2 * ratio, LegendSample * ratio, row - 4 * ratio));
        p.restore();
        p.setPen(Cosmetic(Qt::black));
        p.drawText(QRectF(pad * 2 + LegendSample * ratio, y, size.width(), row), Qt::AlignLeft | Qt::AlignVCenter,
                   rows[i].text);
    }
    p.restore();
}

void MapPainter::Paint(QPainter& p, const MapRect& visible, const Options& o) const
{
    std::vector<int> rooms;
    // Rooms near the view, grown by ExitReach so that exits of rooms just outside it still show.
    m_layout.Query(visible.Grown(RoomLayout::ExitReach), o.level, rooms);
    if (!m_layout.LongExitRooms().empty()) {
        std::vector<int> far;
        // The index is used only when it was built for this very layout; otherwise every long-exit
        // room is checked against the level.
        const bool indexed = o.longLines && o.longLines->Fits(m_layout);
        if (indexed)
            o.longLines->Query(visible, far);
        for (int i : indexed ? far : m_layout.LongExitRooms())
            if (RoomLayout::OnLevel(m_layout.Rooms()[static_cast<std::size_t>(i)], o.level))
                rooms.push_back(i);
        // A room can come from both sources, so sorting and unique leave each index once and in
        // ascending order.
        std::sort(rooms.begin(), rooms.end());
        rooms.erase(std::unique(rooms.begin(), rooms.end()), rooms.end());
    }
    // Zoom in screen terms, divided by the device pixel ratio: scale 2 on a 2x screen draws like
    // scale 1. Rooms become dots below SimpleBelow, exits vanish below NoExitsBelow, and teleports
    // only show from SimpleBelow up.
    const double zoom = o.scale / o.pixelRatio;
    if (zoom < SimpleBelow)
        PaintSimpleRooms(p, rooms, o);
    else
        PaintRooms(p, rooms, visible, o);
    if (zoom >= NoExitsBelow)
        PaintExits(p, rooms, visible, o);
    if (zoom >= SimpleBelow)
        PaintTeleports(p, rooms, visible, o);
}

// From far away a room is a dot of its sector's colour; the boxes of one colour go to the
// device in one call, in device pixels.
void MapPainter::PaintSimpleRooms(QPainter& p, const std::vector<int>& rooms, const Options& o) const
{
    // Boxes are computed here in device pixels; the transform is reset before drawing so that
    // drawRects takes them as they are.
    const DeviceMapping device(p.transform());
    std::array<std::vector<QRect>, UnknownSector + 1> bySector;
    std::vector<QRect> overlapping;
    QRect here;
    for (int i : rooms) {
        const PlacedRoom& r = m_layout.Rooms()[static_cast<std::size_t>(i)];
        if (!r.room)
            continue;
        const QRect box = device.Box(r.rect);
        // Overlapping rooms get a box one pixel larger on each side, painted before the sector
        // fills so that only a red rim is left around them.
        if (r.overlaps)
            overlapping.push_back(box.adjusted(-1, -1, 1, 1));
        // A single ring: whichever here-or-selected room comes last in the list is the one marked.
        if (r.room == o.here || r.room == o.selected)
            here = box;
        bySector[static_cast<std::size_t>(SectorSlot(r.room->sector))].push_back(box);
    }
    p.save();
    p.resetTransform();
    p.setPen(Qt::NoPen);
    if (!overlapping.empty()) {
        p.setBrush(OverlapColour);
        p.drawRects(overlapping.data(), static_cast<int>(overlapping.size()));
    }
    for (std::size_t s = 0; s < bySector.size(); ++s) {
        if (bySector[s].empty())
            continue;
        // Darker than the full-size fill, or pale sectors vanish on white.
        p.setBrush(SectorColor(static_cast<int>(s)).darker(130));
        p.drawRects(bySector[s].data(), static_cast<int>(bySector[s].size()));
    }
    if (!here.isNull()) {
        p.setPen(Cosmetic(HereColour, 3));
        p.setBrush(Qt::NoBrush);
        // A ring of radius 8 device pixels around the box centre, the same size at any zoom.
        p.drawEllipse(QRectF(here).center(), 8, 8);
    }
    p.restore();
}

void MapPainter::PaintRooms(QPainter& p, const std::vector<int>& rooms, const MapRect& visible,
                            const Options& o) const
{
    const QPen outline = Cosmetic(Qt::black);
    const QPen overlap = Cosmetic(OverlapColour, 2);
    struct Label {
        QRectF box;
        const PlacedRoom* room;
    };
    std::vector<Label> labels;
    // Labels appear only from half size upward in screen terms; below that, boxes are drawn bare.
    const bool withText = o.scale / o.pixelRatio >= 0.5;
    // The transform is saved before it is reset below, so that each label box can be carried from
    // map units to device pixels.
    const QTransform toDevice = p.transform();
    p.save();
    for (int i : rooms) {
        const PlacedRoom& r = m_layout.Rooms()[static_cast<std::size_t>(i)];
        // A room is drawn only if its box, grown by 4 units for the here frame, touches the
        // visible area.
        if (!r.room || !r.rect.Grown(4).Intersects(visible))
            continue;
        const QRect box = ToQRect(r.rect);
        p.setPen(r.overlaps ? overlap : outline);
        p.setBrush(SectorColor(r.room->sector));
        p.drawRect(box);
        // Up and down exits: a small triangle in the box's upper right or lower left corner.
        bool up = false, down = false;
        // The marks come from the room's own exit list, whatever the layout did with those exits.
        for (const Diku::Exit& e : r.room->exits) {
            up = up || e.direction == 4;
            down = down || e.direction == 5;
        }
        if (up || down) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 60, 60));
            if (up) {
                const QPointF t[] = {{r.rect.right - 8.0, r.rect.top + 3.0},
                                     {r.rect.right - 13.0, r.rect.top + 11.0},
                                     {r.rect.right - 3.0, r.rect.top + 11.0}};
                p.drawPolygon(t, 3);
            }
            if (down) {
                const QPointF t[] = {{r.rect.left + 8.0, r.rect.bottom - 3.0},
                                     {r.rect.left + 3.0, r.rect.bottom - 11.0},
                                     {r.rect.left + 13.0, r.rect.bottom - 11.0}};
                p.drawPolygon(t, 3);
            }
        }
        if (r.room == o.here) {
            p.setPen(Cosmetic(HereColour, 3));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(box).adjusted(-4, -4, 4, 4));
        }
        if (withText)
            labels.push_back({toDevice.mapRect(QRectF(r.rect.left + 1, r.rect.top + 1, r.rect.right - r.rect.left - 2,
                                                      r.rect.bottom - r.rect.top - 2)),
                              &r});
    }
    // Text keeps its size whatever the zoom: zooming in makes room for the name, not bigger digits.
    if (!labels.empty()) {
        p.resetTransform();
        // The font is sized by the pixel ratio alone, not by the zoom.
        const QFont font = LabelFont(o.pixelRatio);
        p.setFont(font);
        const QFontMetrics metrics(font);
        const int line = metrics.height();
        p.setPen(Qt::black);
        for (const Label& l : labels) {
            // A box needs at least one text line. With two lines plus 2 pixels and a name, the
            // number goes above the name; otherwise only the number shows. With 13-pixel lines, a
            // 20-pixel box gets #vnum alone and a 30-pixel box gets both.
            if (l.box.height() < line)
                continue;
            const QString number = QStringLiteral("#%1").arg(l.room->room->GetVnum());
            const QString name = QString::fromStdString(l.room->room->NameRef());
            if (l.box.height() >= 2 * line + 2 && !name.isEmpty()) {
                const QRectF top(l.box.left(), l.box.center().y() - line, l.box.width(), line);
                const QRectF bottom(l.box.left(), l.box.center().y(), l.box.width(), line);
                p.drawText(top, Qt::AlignCenter | Qt::TextSingleLine, number);
                // The name is cut with an ellipsis to the box width minus 2.
                p.drawText(bottom, Qt::AlignCenter | Qt::TextSingleLine,
                           metrics.elidedText(name, Qt::ElideRight, static_cast<int>(l.box.width()) - 2));
            } else {
                p.drawText(l.box, Qt::AlignCenter | Qt::TextSingleLine, number);
            }
            // The here label sits above the box and reaches 40 pixels past each side, so it can be
            // wider than a small room.
            if (l.room->room == o.here)
                p.drawText(QRectF(l.box.left() - 40, l.box.top() - line - 6, l.box.width() + 80, line),
                           Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("you are here"));
        }
    }
    p.restore();
}

QString MapPainter::StubText(const PlacedExit& e, const QString& pageName)
{
    // Directions 0 to 3 get arrows and 4 and 5 get the words up and down; any other direction adds
    // nothing.
    static const char16_t* arrows[] = {u"\u2191", u"\u2192", u"\u2193", u"\u2190", u"up", u"down"};
    // Starts from #vnum; the page name is added only for an exit into another zone (to below zero)
    // when one is given. Vnum 3001 going east to a zone whose page name is Town p. 7 reads #3001
    // Town p. 7 followed by a right arrow.
    QString text = QStringLiteral("#%1").arg(e.toVnum);
    if (e.to < 0 && !pageName.isEmpty())
        text += QLatin1Char(' ') + pageName;
    if (e.direction >= 0 && e.direction < 6)
        text += QLatin1Char(' ') + QString::fromUtf16(arrows[e.direction]);
    return text;
}

namespace {

// Where a stub's label goes: beyond the stub's end, away from the room.
QRectF StubLabelRect(QPointF end, int direction, const QSizeF& size)
{
    const qreal w = size.width(), h = size.height(), g = 2;
    // Directions 0 to 3 put the box above, right of, below or left of the end, centred on the
    // other axis, with a gap of 2. Direction 4 goes up and right, 5 down and left, and any other
    // value goes up and right.
    switch (direction) {
    case 0: return {end.x() - w / 2, end.y() - h - g, w, h};
    case 1: return {end.x() + g, end.y() - h / 2, w, h};
    case 2: return {end.x() - w / 2, end.y() + g, w, h};
    case 3: return {end.x() - w - g, end.y() - h / 2, w, h};
    case 4: return {end.x() + g, end.y() - h - g, w, h};
    case 5: return {end.x() - w - g, end.y() + g, w, h};
    default: return {end.x() + g, end.y() - h - g, w, h};
    }
}

} // namespace

std::vector<MapPainter::PlacedLabel> MapPainter::PlaceStubLabels(const std::vector<StubLabel>& labels,
                                                                  const QTransform& toDevice,
                                                                  const QFontMetricsF& metrics, int level) const
{
    // Labels are placed in order, first come first served. Each one tries its full text and then
    // its short text, each at its spot and then shifted to either side, and keeps the first box
    // that meets neither a placed label nor a room on the level.
    const QTransform toMap = toDevice.inverted();
    std::vector<PlacedLabel> placed;
    std::vector<int> near;
    auto clear = [&](const QRectF& r) {
        for (const PlacedLabel& t : placed)
            if (t.rect.intersects(r))
                return false;
        // The candidate, in device pixels, is mapped back to map units and widened outward to
        // whole units before the layout is asked for rooms there on this level.
        const QRectF m = toMap.mapRect(r);
        m_layout.Query(MapRect{static_cast<int>(std::floor(m.top())), static_cast<int>(std::floor(m.left())),
                               static_cast<int>(std::ceil(m.bottom())), static_cast<int>(std::ceil(m.right()))},
                       level, near);
        return near.empty();
    };
    for (const StubLabel& s : labels) {
        PlacedLabel chosen;
        for (const QString* t : {&s.text, &s.shortText}) {
            const QSizeF size(metrics.horizontalAdvance(*t) + 1, metrics.height());
            const QRectF at = StubLabelRect(s.at, s.direction, size);
            const bool upright = s.direction == 0 || s.direction == 2;
            // A north or south label shifts sideways by half its width plus 4; any other label
            // moves up or down by its own height.
            const QPointF aside = upright ? QPointF(size.width() / 2 + 4, 0) : QPointF(0, size.height());
            for (const QRectF& candidate : {at, at.translated(-aside), at.translated(aside)})
                if (clear(candidate)) {
                    chosen = {candidate, *t, false};
                    break;
                }
            if (!chosen.text.isEmpty())
                break;
        }
        // When no spot is clear, the short text goes at its plain spot, marked crowded so that
        // PaintExits puts a white backing under it.
        if (chosen.text.isEmpty())
            chosen = {StubLabelRect(s.at, s.direction, QSizeF(metrics.horizontalAdvance(s.shortText) + 1, metrics.height())),
                      s.shortText, true};
        placed.push_back(std::move(chosen));
    }
    return placed;
}

void MapPainter::PaintExits(QPainter& p, const std::vector<int>& rooms, const MapRect& visible,
                            const Options& o) const
{
    const auto& placed = m_layout.Rooms();
    const double zoom = o.scale / o.pixelRatio;
    auto shownLine = [&](const PlacedExit& e) {
        // Only a routed exit whose target room exists and is on this level counts as a line; every
        // other exit is drawn as a stub.
        return !e.stub && e.to >= 0 && placed[static_cast<std::size_t>(e.to)].room &&
               RoomLayout::OnLevel(placed[static_cast<std::size_t>(e.to)], o.level);
    };
    if (zoom < SimpleBelow) {
        // From far away: the lines alone, in device pixels, in one call.
        const DeviceMapping device(p.transform());
        std::vector<QLineF> lines;
        for (int i : rooms) {
            if (!placed[static_cast<std::size_t>(i)].room)
                continue;
            const auto [first, last] = m_layout.ExitRange(i);
            for (int k = first; k < last; ++k) {
                const PlacedExit& e = m_layout.Exits()[static_cast<std::size_t>(k)];
                // Shared lines are left out, so each two-way line goes in once. Stubs, doors and
                // arrows are not drawn at this zoom.
                if (!shownLine(e) || e.sharedLine)
                    continue;
                const auto [a, b] = m_layout.Route(e);
                // Consecutive route points become segments, so a route of n points adds n-1 lines.
                for (const MapPoint* q = a; q + 1 < b; ++q)
                    lines.emplace_back(device.Map(*q), device.Map(*(q + 1)));
            }
        }
        p.save();
        p.resetTransform();
        p.setPen(Cosmetic(QColor(90, 90, 90)));
        p.drawLines(lines.data(), static_cast<int>(lines.size()));
        p.restore();
        return;
    }

    const bool withText = zoom >= 0.5;
    const QTransform toDevice = p.transform();
    std::vector<StubLabel> stubs;
    p.save();
    const QPen line = Cosmetic(Qt::black);
    const QPen stubPen = Cosmetic(StubColour);
    std::vector<QPointF> points;
    for (int i : rooms) {
        const PlacedRoom& from = placed[static_cast<std::size_t>(i)];
        if (!from.room)
            continue;
        const auto [first, last] = m_layout.ExitRange(i);
        for (int k = first; k < last; ++k) {
            const PlacedExit& e = m_layout.Exits()[static_cast<std::size_t>(k)];
            const bool shown = shownLine(e);
            points.clear();
            if (shown) {
                const auto [a, b] = m_layout.Route(e);
                // The route's bounding box, grown by 14 units, decides whether any of the line is
                // near enough to the view to draw.
                MapRect box{a->y, a->x, a->y, a->x};
                for (const MapPoint* q = a; q != b; ++q) {
                    box.Unite(MapRect{q->y, q->x, q->y, q->x});
                    points.emplace_back(q->x, q->y);
                }
                if (!box.Grown(14).Intersects(visible))
                    continue;
            } else {
                // A stub runs from the exit's start in its direction; the 80-unit margin takes in
                // its label, which goes beyond the end.
                const MapPoint end = Diku::StubEnd(e.start, e.direction);
                if (!Around(e.start, end, 80).Intersects(visible))
                    continue;
                points = {ToQPoint(e.start), ToQPoint(end)};
            }
            // Marks at the room's edge are drawn for every exit that reaches this point, even when
            // a one-point route leaves no line to draw after them.
            const Diku::ExitMarkers markers = Diku::ExitMarkersAt(e.start, e.direction);
            for (int m = 0; m < markers.count; ++m)
                p.fillRect(ToQRect(markers.rects[static_cast<std::size_t>(m)]), Qt::black);
            if (points.size() < 2)
                continue;
            // The way back of a two-way exit is the same line: drawn once, its door marks both times.
            const bool drawLine = !shown || !e.sharedLine;
            if (drawLine) {
                p.setPen(shown ? line : stubPen);
                p.setBrush(Qt::NoBrush);
                p.drawPolyline(points.data(), static_cast<int>(points.size()));
            }
            // The door bar is placed from the first segment and the arrowhead from the last. A
            // first segment under one unit long skips the door, the arrow and the stub label.
            const QPointF a = points[0], a2 = points[1];
            const QPointF along = a2 - a;
            const qreal length = std::hypot(along.x(), along.y());
            if (length < 1)
                continue;
            const QPointF unit = along / length;
            const QPointF across(-unit.y(), unit.x());
            if (e.door) {
                // A bar across the line, near the room the exit leaves; a locked door in red, heavier.
                const QPointF at = a + unit * std::min<qreal>(length / 2, 12);
                p.setPen(e.locked ? Cosmetic(LockedColour, 3) : Cosmetic(DoorColour, 2));
                p.drawLine(at - across * 7, at + across * 7);
            }
            // The arrowhead goes at the target end, 10 units long and 8 wide; stubs never get one.
            if (e.oneWay && shown) {
                const QPointF b = points.back(), b0 = points[points.size() - 2];
                const QPointF in = b - b0;
                const qreal inLength = std::hypot(in.x(), in.y());
                if (inLength >= 1) {
                    const QPointF u = in / inLength, x(-u.y(), u.x());
                    p.setPen(line);
                    p.setBrush(Qt::black);
                    const QPointF head[] = {b, b - u * 10 + x * 4, b - u * 10 - x * 4};
                    p.drawPolygon(head, 3);
                }
            }
            if (!shown && withText && e.toVnum != 0) {
                // A stub into another zone names that zone's page only when pageName is set and
                // toZone is not AllZones. The label anchor is the stub's end, in device pixels.
                const QString page = e.to < 0 && o.pageName && e.toZone != Diku::AllZones ? o.pageName(e.toZone)
                                                                                         : QString();
                stubs.push_back({toDevice.map(points[1]), e.direction, StubText(e, page), StubText(e, QString())});
            }
        }
    }
    if (!stubs.empty()) {
        // The reset keeps the labels at their pixel size; PlaceStubLabels maps back with the
        // toDevice taken before it.
        p.resetTransform();
        p.setFont(LabelFont(o.pixelRatio));
        for (const PlacedLabel& l : PlaceStubLabels(stubs, toDevice, QFontMetricsF(p.font()), o.level)) {
            if (l.crowded)
                p.fillRect(l.rect, QColor(255, 255, 255, 210));
            p.setPen(QColor(60, 60, 60));
            p.drawText(l.rect, Qt::AlignCenter | Qt::TextSingleLine, l.text);
        }
    }
    p.restore();
}

void MapPainter::PaintTeleports(QPainter& p, const std::vector<int>& rooms, const MapRect& visible,
                                const Options& o) const
{
    p.save();
    p.setPen(Cosmetic(TeleportColour, 0, Qt::DotLine));
    for (int i : rooms) {
        const PlacedRoom& r = m_layout.Rooms()[static_cast<std::size_t>(i)];
        // Only rooms with a teleport target draw here.
        if (!r.room || r.room->teleRoom == 0)
            continue;
        const int d = m_layout.IndexOfVnum(r.room->teleRoom);
        const PlacedRoom* to = d >= 0 ? &m_layout.Rooms()[static_cast<std::size_t>(d)] : nullptr;
        // The line goes to the target when it is placed on this level; otherwise TeleportLineEnd
        // is given no target rect.
        const bool shown = to && RoomLayout::OnLevel(*to, o.level);
        const MapPoint start = Diku::TeleportPoint(r.rect);
        const MapPoint end = Diku::TeleportLineEnd(r.rect, shown ? &to->rect : nullptr);
        // The 3-unit margin takes in the start square.
        if (!Around(start, end, 3).Intersects(visible))
            continue;
        p.drawLine(ToQPoint(start), ToQPoint(end));
        // A 4 by 4 square from start-2 to start+1 inclusive.
        p.fillRect(QRect(QPoint(start.x - 2, start.y - 2), QPoint(start.x + 1, start.y + 1)), TeleportColour);
    }
    p.restore();
}

// ---- pages, pictures and the atlas

void MapPainter::PaintPage(QPainter& p, const RoomLayout& layout, int level, const QRectF& target,
                           const QString& title, const Options& given)
{
    const double ratio = given.pixelRatio;
    const Legend legend = LegendFor(layout, level);
    const QSize legendSize = LegendSize(legend, ratio);
    const QFont titleFont = [&] {
        QFont f = LabelFont(ratio);
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(16 * ratio))));
        f.setBold(true);
        return f;
    }();
    // The title takes the bold 16-pixel font's line height plus 6, both scaled, or nothing when
    // there is no title.
    const qreal titleHeight = title.isEmpty() ? 0 : QFontMetricsF(titleFont).height() + 6 * ratio;
    const MapRect area = PageArea(layout, level);
    const qreal width = std::max(1, area.right - area.left), height = std::max(1, area.bottom - area.top);
    // The map gets what is left after the title above and the legend plus one pad at the right,
    // each side at least 1.
    const QRectF room(target.left(), target.top() + titleHeight,
                      std::max<qreal>(1, target.width() - legendSize.width() - LegendPad * ratio),
                      std::max<qreal>(1, target.height() - titleHeight));
    // One scale for both axes, the smaller of the two, so the whole area fits undistorted: a 1000
    // by 500 area in an 800 by 800 space scales by 0.8.
    const double scale = std::min(room.width() / width, room.height() / height);

    p.save();
    if (!title.isEmpty()) {
        p.setFont(titleFont);
        p.setPen(Qt::black);
        p.drawText(QRectF(target.left(), target.top(), target.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   title);
    }
    p.save();
    p.translate(room.topLeft());
    p.scale(scale, scale);
    p.translate(-area.left, -area.top);
    Options options = given;
    options.level = level;
    // Read from the combined transform, so any scaling the caller already applied, such as the
    // atlas shrink, counts toward the zoom thresholds.
    options.scale = p.combinedTransform().m11();
    MapPainter(layout).Paint(p, area, options);
    p.restore();
    // The legend goes at the target's right edge, level with the top of the map.
    p.translate(target.left() + target.width() - legendSize.width(), room.top());
    PaintLegend(p, legend, ratio);
    p.restore();
}

bool IsMapPictureSuffix(const QString& suffix)
{
    // Case-insensitive: PNG and Svg pass as well.
    const QString s = suffix.toLower();
    return s == QLatin1String("png") || s == QLatin1String("svg");
}

namespace {

// Beyond this an image would not open in most viewers; SVG and the atlas have no such bound.
constexpr int LargestImageSide = 32000;

} // namespace

bool ExportMap(const RoomLayout& layout, int level, const QString& path, QString* error,
               const std::function<QString(int zone)>& pageName)
{
    // Stores the message when a place for it was given and returns false, so each failure is a
    // single return.
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!IsMapPictureSuffix(suffix))
        return fail(QStringLiteral("Choose a file name ending in .png or .svg."));

    // Full size: a room's number and name are as legible as on the screen at 100%.
    const MapRect area = PageArea(layout, level);
    // One pixel per map unit. The picture adds the legend and two pads to the right, and is as
    // tall as the larger of the map and the padded legend.
    const int width = area.right - area.left, height = area.bottom - area.top;
    const MapPainter::Legend legend = MapPainter::LegendFor(layout, level);
    const QSize legendSize = MapPainter::LegendSize(legend);
    const QSize total(width + legendSize.width() + 2 * LegendPad, std::max(height, legendSize.height() + 2 * LegendPad));
    // Only PNG is bounded; an SVG of any size goes on.
    if (suffix == QLatin1String("png") && std::max(total.width(), total.height()) > LargestImageSide)
        return fail(QStringLiteral("The map is too large for a PNG image; write an SVG picture or a PDF atlas."));

    // Written beside the target and renamed over it only when complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    // Shared by PNG and SVG: a white ground, the map shifted so that the area's top left is at the
    // origin, and then the legend beside it.
    auto paint = [&](QPainter& p) {
        p.fillRect(QRect(QPoint(0, 0), total), Qt::white);
        p.save();
        p.translate(-area.left, -area.top);
        MapPainter::Options options;
        options.level = level;
        options.scale = 1.0;
        options.pageName = pageName;
        MapPainter(layout).Paint(p, area, options);
        p.restore();
        p.translate(width + LegendPad, LegendPad);
        MapPainter::PaintLegend(p, legend);
    };
    if (suffix == QLatin1String("png")) {
        QImage image(total, QImage::Format_RGB32);
        // A null image means the pixels could not be allocated.
        if (image.isNull())
            return fail(QStringLiteral("The map is too large for an image."));
        QPainter p(&image);
        paint(p);
        p.end();
        // Every failure returns before commit, and QSaveFile then discards the partial file,
        // leaving any existing target untouched.
        if (!image.save(&file, "PNG"))
            return fail(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(total);
        svg.setViewBox(QRect(QPoint(0, 0), total));
        svg.setTitle(QStringLiteral("Room map"));
        QPainter p;
        if (!p.begin(&svg))
            return fail(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        paint(p);
        p.end();
    }
    if (!file.commit())
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

namespace {

QString ZoneTitle(int zone, const std::string& name)
{
    return name.empty() ? QStringLiteral("Zone %1").arg(zone)
                        : QStringLiteral("Zone %1: %2").arg(zone).arg(QString::fromStdString(name));
}

// PDF pages may be at most 200 inches on a side.
constexpr double LargestPdfSide = 14400;

} // namespace

// A page per level of each zone, each sized to hold its map at full size (one map unit to a point),
// so that every label can be read when the page is zoomed; the index lists where each zone begins.
bool ExportAtlas(const Diku::DikuFile<Diku::Room>& rooms, const std::function<std::string(int zone)>& zoneName,
                 const QString& path, QString* error, const std::vector<int>& only, int* pagesWritten)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    Diku::MapPages pages;
    // Rooms are split into zones; a non-empty only list keeps just its zones, in the order Zones
    // gives.
    pages.Build(rooms);
    std::vector<int> zones;
    for (int z : pages.Zones())
        if (only.empty() || std::find(only.begin(), only.end(), z) != only.end())
            zones.push_back(z);

    // The index's page count comes first: every later page number depends on it.
    constexpr int IndexRows = 50;
    // Ceiling division, at least one page: 120 zones at 50 rows need 3 index pages, so zone pages
    // start at page 4; no zones at all still gives one index page.
    const int indexPages = std::max<int>(1, static_cast<int>((zones.size() + IndexRows - 1) / IndexRows));
    std::map<int, int> firstPage;
    std::vector<std::pair<int, std::vector<int>>> levels;  // zone, its levels
    int next = indexPages + 1;
    for (int z : zones) {
        Diku::RoomLayout layout;
        // Each layout is built here just to count its levels, so that every zone's first page is
        // known before anything is drawn; it is built again below for drawing.
        layout.BuildPage(rooms, pages, z);
        firstPage[z] = next;
        next += static_cast<int>(layout.Levels().size());
        levels.emplace_back(z, layout.Levels());
    }
    auto nameOf = [&](int z) { return zoneName ? zoneName(z) : std::string(); };
    // Used by stub labels: the zone's name, or zone n, followed by its first page when the zone is
    // in this atlas.
    auto pageName = [&](int z) {
        const std::string name = nameOf(z);
        const QString base = name.empty() ? QStringLiteral("zone %1").arg(z) : QString::fromStdString(name);
        auto it = firstPage.find(z);
        return it == firstPage.end() ? base : QStringLiteral("%1 p. %2").arg(base).arg(it->second);
    };

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    QPdfWriter pdf(&file);
    // At 72 dots per inch, one painter unit is one point.
    pdf.setResolution(72);
    pdf.setTitle(QStringLiteral("World atlas"));
    pdf.setCreator(QStringLiteral("Quorvane"));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    QPainter p;
    if (!p.begin(&pdf))
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));

    int written = 0;
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    QFont heading;
    heading.setPixelSize(18);
    heading.setBold(true);
    QFont body;
    body.setPixelSize(11);
    for (int ip = 0; ip < indexPages; ++ip) {
        // The writer already has its first page open, so a new page is added only from the second
        // index page on.
        if (ip > 0)
            pdf.newPage();
        ++written;
        p.setFont(heading);
        p.drawText(QRectF(40, 30, a4.width() - 80, 30), Qt::AlignLeft | Qt::AlignVCenter,
                   ip == 0 ? QStringLiteral("Zones") : QStringLiteral("Zones (continued)"));
        p.setFont(body);
        const int from = ip * IndexRows, to = std::min<int>(static_cast<int>(zones.size()), from + IndexRows);
        for (int k = from; k < to; ++k) {
            const int z = zones[static_cast<std::size_t>(k)];
            // Rows are 14.5 points apart from y 70: row 49 sits at 780.5, inside the roughly
            // 842-point height of A4.
            const qreal y = 70 + (k - from) * 14.5;
            p.drawText(QRectF(40, y, a4.width() - 160, 14), Qt::AlignLeft | Qt::AlignVCenter,
                       ZoneTitle(z, nameOf(z)) + QStringLiteral("  (%1 rooms)").arg(pages.RoomsOf(z).size()));
            p.drawText(QRectF(a4.width() - 120, y, 80, 14), Qt::AlignRight | Qt::AlignVCenter,
                       QStringLiteral("%1").arg(firstPage[z]));
        }
    }
    for (const auto& [z, zoneLevels] : levels) {
        Diku::RoomLayout layout;
        layout.BuildPage(rooms, pages, z);
        for (int level : zoneLevels) {
            const MapRect area = PageArea(layout, level);
            const MapPainter::Legend legend = MapPainter::LegendFor(layout, level);
            const QSize legendSize = MapPainter::LegendSize(legend);
            const double titleHeight = 40;
            // The page is the area at one point per map unit, plus the legend and two pads, and 40
            // points for the title.
            QSizeF size(area.right - area.left + legendSize.width() + 2 * LegendPad,
                        std::max<double>(area.bottom - area.top, legendSize.height()) + titleHeight);
            // Pages beyond 14400 points on a side are scaled down as a whole: a 20000 by 5000 page
            // shrinks by 0.72.
            const double shrink = std::min(1.0, LargestPdfSide / std::max(size.width(), size.height()));
            // Never narrower than A4 or shorter than half an A4, so a small zone still gets a
            // usable page.
            size = QSizeF(std::max(a4.width(), size.width() * shrink), std::max(a4.height() / 2, size.height() * shrink));
            // The size is set before newPage, which gives the new page that size.
            pdf.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
            if (!pdf.newPage())
                return fail(QStringLiteral("Cannot write %1: a page could not be added.").arg(path));
            ++written;
            QString title = ZoneTitle(z, nameOf(z));
            if (zoneLevels.size() > 1)
                title += QStringLiteral(", level %1").arg(level);
            // The page number is the running count; pages go out in the same order as the
            // firstPage values were counted, so it matches the index.
            title += QStringLiteral("  \u2014  page %1").arg(written);
            MapPainter::Options options;
            options.pageName = pageName;
            p.save();
            // The painter is scaled by shrink and the target divided by it, so PaintPage lays out
            // at full size while the result fills the shrunken page.
            p.scale(shrink, shrink);
            MapPainter::PaintPage(p, layout, level,
                                  QRectF(LegendPad, LegendPad, size.width() / shrink - 2 * LegendPad,
                                         size.height() / shrink - 2 * LegendPad),
                                  title, options);
            p.restore();
        }
    }
    p.end();
    if (!file.commit())
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    if (pagesWritten)
        *pagesWritten = written;
    return true;
}

// ---- the index of far-reaching lines

namespace {

// Large against a room's step, so that a long line is filed under few cells.
constexpr int LongLineCell = 1024;
// As far as the painter reaches beyond a line when it decides whether to draw it: the stubs' margin,
// the widest of all.
constexpr int LongLineMargin = 80 + 2;

int CellOf(long long v)
{
    // Floor division by 1024 that also holds for negatives: 1023 gives 0, -1 gives -1, -1024 gives
    // -1 and -1025 gives -2.
    return static_cast<int>(v >= 0 ? v / LongLineCell : -((-v + LongLineCell - 1) / LongLineCell));
}

std::uint64_t CellKey(int cx, int cy)
{
    // Packs the two cell numbers into one key, x in the high 32 bits, each as its unsigned bit
    // pattern so that negative cells stay distinct.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) | static_cast<std::uint32_t>(cy);
}

} // namespace

void LongLineIndex::Clear()
{
    m_cells.clear();
    m_cellBounds = MapRect{};
    m_layout = nullptr;
    m_rooms = m_exits = m_longRooms = 0;
}

bool LongLineIndex::Fits(const RoomLayout& layout) const
{
    // A match needs the same layout object and the same counts of rooms, exits and long rooms as
    // when Build ran.
    return m_layout == &layout && m_rooms == layout.Rooms().size() && m_exits == layout.Exits().size() &&
           m_longRooms == layout.LongExitRooms().size();
}

void LongLineIndex::AddBox(int room, const MapRect& box)
{
    // Files the room in every cell the box covers and widens m_cellBounds to match.
    const MapRect cells{CellOf(box.top), CellOf(box.left), CellOf(box.bottom), CellOf(box.right)};
    // The first box sets the bounds outright instead of uniting with the empty default.
    if (m_cells.empty())
        m_cellBounds = cells;
    else
        m_cellBounds.Unite(cells);
    for (int cy = cells.top; cy <= cells.bottom; ++cy)
        for (int cx = cells.left; cx <= cells.right; ++cx) {
            std::vector<int>& list = m_cells[CellKey(cx, cy)];
            // Build files one room completely before the next, so checking only the last entry
            // keeps each room once per cell.
            if (list.empty() || list.back() != room)
                list.push_back(room);
        }
}

// In pieces no longer than a cell, each filed under the cells of its own box: a slanting line
// across the page lands in a band of cells, not in the whole rectangle it spans.
void LongLineIndex::AddSegment(int room, MapPoint a, MapPoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::max(std::abs(dx), std::abs(dy)) / LongLineCell)));
    for (int k = 0; k < pieces; ++k) {
        const double t0 = static_cast<double>(k) / pieces, t1 = static_cast<double>(k + 1) / pieces;
        const double x0 = a.x + dx * t0, y0 = a.y + dy * t0, x1 = a.x + dx * t1, y1 = a.y + dy * t1;
        const MapRect piece{static_cast<int>(std::floor(std::min(y0, y1))), static_cast<int>(std::floor(std::min(x0, x1))),
                            static_cast<int>(std::ceil(std::max(y0, y1))), static_cast<int>(std::ceil(std::max(x0, x1)))};
        // Each piece is grown by the painter's widest margin, so a view that would draw the line
        // always finds a cell that holds it.
        AddBox(room, piece.Grown(LongLineMargin));
    }
}

void LongLineIndex::Build(const RoomLayout& layout)
{
    Clear();
    const auto& placed = layout.Rooms();
    // Every line such a room may draw, on whichever level it is shown: the routed line and the
    // stub an exit becomes on another level, a teleport's line and its stand-in when the target is away.
    for (int i : layout.LongExitRooms()) {
        const PlacedRoom& r = placed[static_cast<std::size_t>(i)];
        // The room's own box, grown the same way, is filed too.
        AddBox(i, r.rect.Grown(LongLineMargin));
        const auto [first, last] = layout.ExitRange(i);
        for (int k = first; k < last; ++k) {
            const PlacedExit& e = layout.Exits()[static_cast<std::size_t>(k)];
            AddSegment(i, e.start, Diku::StubEnd(e.start, e.direction));
            if (!e.stub && e.to >= 0) {
                const auto [p, end] = layout.Route(e);
                for (const MapPoint* q = p; q + 1 < end; ++q)
                    AddSegment(i, *q, *(q + 1));
            }
        }
        if (r.room && r.room->teleRoom != 0) {
            const MapPoint start = Diku::TeleportPoint(r.rect);
            // The line toward no target is filed as well as the line to the target, since the
            // level decides which one is drawn.
            AddSegment(i, start, Diku::TeleportLineEnd(r.rect, nullptr));
            const int d = layout.IndexOfVnum(r.room->teleRoom);
            if (d >= 0)
                AddSegment(i, start, Diku::TeleportLineEnd(r.rect, &placed[static_cast<std::size_t>(d)].rect));
        }
    }
    // Recorded last, so Fits can only succeed after all the cells are filled.
    m_layout = &layout;
    m_rooms = placed.size();
    m_exits = layout.Exits().size();
    m_longRooms = layout.LongExitRooms().size();
}

void LongLineIndex::Query(const MapRect& area, std::vector<int>& out) const
{
    if (m_cells.empty())
        return;
    // A window far larger than the page, as at Fit, asks only for the cells that exist.
    const int top = std::max(CellOf(area.top), m_cellBounds.top), bottom = std::min(CellOf(area.bottom), m_cellBounds.bottom);
    const int left = std::max(CellOf(area.left), m_cellBounds.left), right = std::min(CellOf(area.right), m_cellBounds.right);
    // Most of the page in view: each room once beats the same rooms over and over from many cells.
    if (static_cast<long long>(bottom - top + 1) * (right - left + 1) * 4 > static_cast<long long>(m_longRooms)) {
        if (top <= bottom && left <= right)
            out.insert(out.end(), m_layout->LongExitRooms().begin(), m_layout->LongExitRooms().end());
        return;
    }
    for (int cy = top; cy <= bottom; ++cy)
        for (int cx = left; cx <= right; ++cx) {
            const auto it = m_cells.find(CellKey(cx, cy));
            // A room filed in several cells comes back once per cell; Paint's sort and unique
            // remove the repeats.
            if (it != m_cells.end())
                out.insert(out.end(), it->second.begin(), it->second.end());
        }
}

} // namespace Quorvane
