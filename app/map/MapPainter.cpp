#include "map/MapPainter.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <array>
#include <cmath>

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
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

QPointF ToQPoint(MapPoint p) { return QPointF(p.x, p.y); }

MapRect Around(MapPoint a, MapPoint b, int margin)
{
    return MapRect{std::min(a.y, b.y) - margin, std::min(a.x, b.x) - margin, std::max(a.y, b.y) + margin,
                   std::max(a.x, b.x) + margin};
}

QPen Cosmetic(const QColor& colour, qreal width = 0, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(colour, width, style);
    pen.setCosmetic(true);
    return pen;
}

QFont LabelFont()
{
    QFont font;
    font.setPixelSize(10);
    return font;
}

const QColor OverlapColour(220, 0, 0);
const QColor HereColour(0, 90, 255);
const QColor DoorColour(120, 70, 20);
const QColor LockedColour(220, 0, 0);
const QColor TeleportColour(255, 0, 0);

constexpr int UnknownSector = 11;

int SectorSlot(int sector)
{
    return sector >= 0 && sector < UnknownSector ? sector : UnknownSector;
}

// Where map units land on the device; the map never rotates, so scale and offset say it all.
struct DeviceMapping {
    qreal sx, sy, dx, dy;
    explicit DeviceMapping(const QTransform& t) : sx(t.m11()), sy(t.m22()), dx(t.dx()), dy(t.dy()) {}
    QPointF Map(MapPoint p) const { return {p.x * sx + dx, p.y * sy + dy}; }
    // At least one pixel, so that a far-off view still shows every room.
    QRect Box(const MapRect& r) const
    {
        const int x = static_cast<int>(std::floor(r.left * sx + dx));
        const int y = static_cast<int>(std::floor(r.top * sy + dy));
        const int w = std::max(1, static_cast<int>((r.right - r.left) * sx));
        const int h = std::max(1, static_cast<int>((r.bottom - r.top) * sy));
        return {x, y, w, h};
    }
};

} // namespace

QColor MapPainter::SectorColor(int sector)
{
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
constexpr int LegendRow = 14;
constexpr int LegendPad = 6;
} // namespace

QSize MapPainter::LegendSize()
{
    const QFontMetrics metrics(LabelFont());
    int widest = 0;
    for (int s = 0; s < Diku::SectorNames.count; ++s)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(Diku::SectorNames.At(s))));
    return {LegendPad * 3 + 12 + widest, LegendPad * 2 + LegendRow * Diku::SectorNames.count};
}

void MapPainter::PaintLegend(QPainter& p)
{
    p.save();
    p.setFont(LabelFont());
    const QSize size = LegendSize();
    p.setPen(Cosmetic(QColor(120, 120, 120)));
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    for (int s = 0; s < Diku::SectorNames.count; ++s) {
        const int y = LegendPad + s * LegendRow;
        p.setPen(Cosmetic(Qt::black));
        p.setBrush(SectorColor(s));
        p.drawRect(LegendPad, y + 2, 10, 10);
        p.drawText(QRect(LegendPad * 2 + 12, y, size.width(), LegendRow), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromLatin1(Diku::SectorNames.At(s)));
    }
    p.restore();
}

void MapPainter::Paint(QPainter& p, const MapRect& visible, const Options& o) const
{
    std::vector<int> rooms;
    m_layout.Query(visible.Grown(RoomLayout::ExitReach), o.level, rooms);
    if (!m_layout.LongExitRooms().empty()) {
        for (int i : m_layout.LongExitRooms())
            if (RoomLayout::OnLevel(m_layout.Rooms()[static_cast<std::size_t>(i)], o.level))
                rooms.push_back(i);
        std::sort(rooms.begin(), rooms.end());
        rooms.erase(std::unique(rooms.begin(), rooms.end()), rooms.end());
    }
    if (o.scale < SimpleBelow)
        PaintSimpleRooms(p, rooms, o);
    else
        PaintRooms(p, rooms, visible, o);
    if (o.scale >= NoExitsBelow)
        PaintExits(p, rooms, visible, o);
    if (o.scale >= SimpleBelow)
        PaintTeleports(p, rooms, visible, o);
}

// From far away a room is a dot of its sector's colour; the boxes of one colour go to the
// device in one call, in device pixels.
void MapPainter::PaintSimpleRooms(QPainter& p, const std::vector<int>& rooms, const Options& o) const
{
    const DeviceMapping device(p.transform());
    std::array<std::vector<QRect>, UnknownSector + 1> bySector;
    std::vector<QRect> overlapping;
    QRect here;
    for (int i : rooms) {
        const PlacedRoom& r = m_layout.Rooms()[static_cast<std::size_t>(i)];
        if (!r.room)
            continue;
        const QRect box = device.Box(r.rect);
        if (r.overlaps)
            overlapping.push_back(box.adjusted(-1, -1, 1, 1));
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
    const bool withText = o.scale >= 0.5;
    const QTransform toDevice = p.transform();
    p.save();
    for (int i : rooms) {
        const PlacedRoom& r = m_layout.Rooms()[static_cast<std::size_t>(i)];
        if (!r.room || !r.rect.Grown(4).Intersects(visible))
            continue;
        const QRect box = ToQRect(r.rect);
        p.setPen(r.overlaps ? overlap : outline);
        p.setBrush(SectorColor(r.room->sector));
        p.drawRect(box);
        // Up and down exits: a small triangle in the box's upper right or lower left corner.
        bool up = false, down = false;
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
        const QFont font = LabelFont();
        p.setFont(font);
        const QFontMetrics metrics(font);
        const int line = metrics.height();
        p.setPen(Qt::black);
        for (const Label& l : labels) {
            if (l.box.height() < line)
                continue;
            const QString number = QStringLiteral("#%1").arg(l.room->room->GetVnum());
            const QString name = QString::fromStdString(l.room->room->NameRef());
            if (l.box.height() >= 2 * line + 4 && !name.isEmpty()) {
                const QRectF top(l.box.left(), l.box.center().y() - line, l.box.width(), line);
                const QRectF bottom(l.box.left(), l.box.center().y(), l.box.width(), line);
                p.drawText(top, Qt::AlignCenter | Qt::TextSingleLine, number);
                p.drawText(bottom, Qt::AlignCenter | Qt::TextSingleLine,
                           metrics.elidedText(name, Qt::ElideRight, static_cast<int>(l.box.width()) - 2));
            } else {
                p.drawText(l.box, Qt::AlignCenter | Qt::TextSingleLine, number);
            }
            if (l.room->room == o.here)
                p.drawText(QRectF(l.box.left() - 40, l.box.top() - line - 6, l.box.width() + 80, line),
                           Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("you are here"));
        }
    }
    p.restore();
}

void MapPainter::PaintExits(QPainter& p, const std::vector<int>& rooms, const MapRect& visible,
                            const Options& o) const
{
    const auto& placed = m_layout.Rooms();
    if (o.scale < SimpleBelow) {
        // From far away: the lines alone, in device pixels, in one call.
        const DeviceMapping device(p.transform());
        std::vector<QLineF> lines;
        for (int i : rooms) {
            if (!placed[static_cast<std::size_t>(i)].room)
                continue;
            const auto [first, last] = m_layout.ExitRange(i);
            for (int k = first; k < last; ++k) {
                const PlacedExit& e = m_layout.Exits()[static_cast<std::size_t>(k)];
                if (e.to < 0 || !placed[static_cast<std::size_t>(e.to)].room ||
                    !RoomLayout::OnLevel(placed[static_cast<std::size_t>(e.to)], o.level))
                    continue;
                if (e.to < i && !e.oneWay)
                    continue;  // the way back draws the same line
                lines.emplace_back(device.Map(e.start), device.Map(e.end));
            }
        }
        p.save();
        p.resetTransform();
        p.setPen(Cosmetic(QColor(90, 90, 90)));
        p.drawLines(lines.data(), static_cast<int>(lines.size()));
        p.restore();
        return;
    }

    const bool withText = o.scale >= 0.5;
    const QTransform toDevice = p.transform();
    struct StubLabel {
        QPointF at;
        int vnum;
    };
    std::vector<StubLabel> stubs;
    p.save();
    const QPen line = Cosmetic(Qt::black);
    const QPen stubPen = Cosmetic(QColor(110, 110, 110));
    for (int i : rooms) {
        const PlacedRoom& from = placed[static_cast<std::size_t>(i)];
        if (!from.room)
            continue;
        const auto [first, last] = m_layout.ExitRange(i);
        for (int k = first; k < last; ++k) {
            const PlacedExit& e = m_layout.Exits()[static_cast<std::size_t>(k)];
            const PlacedRoom* to = e.to >= 0 ? &placed[static_cast<std::size_t>(e.to)] : nullptr;
            const bool shown = to && to->room && RoomLayout::OnLevel(*to, o.level);
            const MapPoint end = shown ? e.end : Diku::StubEnd(e.start, e.direction);
            if (!Around(e.start, end, 14).Intersects(visible))
                continue;
            const Diku::ExitMarkers markers = Diku::ExitMarkersAt(e.start, e.direction);
            for (int m = 0; m < markers.count; ++m)
                p.fillRect(ToQRect(markers.rects[static_cast<std::size_t>(m)]), Qt::black);
            p.setPen(shown ? line : stubPen);
            p.drawLine(ToQPoint(e.start), ToQPoint(end));
            const QPointF a = ToQPoint(e.start), b = ToQPoint(end);
            const QPointF along = b - a;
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
            if (e.oneWay && shown) {
                const QPointF back = -unit * 10;
                p.setPen(line);
                p.setBrush(Qt::black);
                const QPointF head[] = {b, b + back + across * 4, b + back - across * 4};
                p.drawPolygon(head, 3);
            }
            if (!shown && withText && e.toVnum != 0 && !(to && to->room))
                stubs.push_back({toDevice.map(b), e.toVnum});
        }
    }
    if (!stubs.empty()) {
        p.resetTransform();
        p.setFont(LabelFont());
        p.setPen(QColor(70, 70, 70));
        const QFontMetrics metrics(p.font());
        for (const StubLabel& s : stubs) {
            const QString text = QStringLiteral("#%1").arg(s.vnum);
            p.drawText(QPointF(s.at.x() + 2, s.at.y() - 2), text);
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
        if (!r.room || r.room->teleRoom == 0)
            continue;
        const int d = m_layout.IndexOfVnum(r.room->teleRoom);
        const PlacedRoom* to = d >= 0 ? &m_layout.Rooms()[static_cast<std::size_t>(d)] : nullptr;
        const bool shown = to && RoomLayout::OnLevel(*to, o.level);
        const MapPoint start = Diku::TeleportPoint(r.rect);
        const MapPoint end = Diku::TeleportLineEnd(r.rect, shown ? &to->rect : nullptr);
        if (!Around(start, end, 3).Intersects(visible))
            continue;
        p.drawLine(ToQPoint(start), ToQPoint(end));
        p.fillRect(QRect(QPoint(start.x - 2, start.y - 2), QPoint(start.x + 1, start.y + 1)), TeleportColour);
    }
    p.restore();
}

// ---- export

namespace {

// Large worlds are scaled down so that a picture stays within reach of an image viewer's memory.
constexpr int LargestImageSide = 8000;

void PaintWhole(QPainter& p, const RoomLayout& layout, int level, const MapRect& area, double scale, int mapWidth)
{
    p.save();
    p.scale(scale, scale);
    p.translate(-area.left, -area.top);
    MapPainter::Options options;
    options.level = level;
    options.scale = scale;
    MapPainter(layout).Paint(p, area, options);
    p.restore();
    p.translate(mapWidth + LegendPad, LegendPad);
    MapPainter::PaintLegend(p);
}

} // namespace

bool ExportMap(const RoomLayout& layout, int level, const QString& path, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        return fail(QStringLiteral("Choose a file name ending in .png or .svg."));

    const MapRect area = layout.Bounds(level).Grown(Diku::MapMargin);
    const int width = area.right - area.left, height = area.bottom - area.top;
    const double scale =
        suffix == QLatin1String("png") ? std::min(1.0, double(LargestImageSide) / std::max(width, height)) : 1.0;
    const int mapWidth = static_cast<int>(std::ceil(width * scale));
    const QSize legend = MapPainter::LegendSize();
    const QSize total(mapWidth + legend.width() + 2 * LegendPad,
                      std::max(static_cast<int>(std::ceil(height * scale)), legend.height() + 2 * LegendPad));

    // Written beside the target and renamed over it only when complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    if (suffix == QLatin1String("png")) {
        QImage image(total, QImage::Format_RGB32);
        if (image.isNull())
            return fail(QStringLiteral("The map is too large for an image."));
        image.fill(Qt::white);
        QPainter p(&image);
        PaintWhole(p, layout, level, area, scale, mapWidth);
        p.end();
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
        p.fillRect(QRect(QPoint(0, 0), total), Qt::white);
        PaintWhole(p, layout, level, area, scale, mapWidth);
        p.end();
    }
    if (!file.commit())
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

} // namespace Quorvane
