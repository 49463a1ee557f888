/*
 * Shows the rooms of one area file as a scrollable, zoomable map, one zone per page and one level
 * or all levels at a time. Room notifications mark the pages stale and schedule a single rebuild
 * through LayoutRooms. That rebuild refreshes the zone and level boxes, the legend, the scroll
 * ranges, the overlap note and the page commands. Map and window coordinates convert through
 * m_origin, m_zoom and the scroll bar values. Mouse presses go to a chain of tools, and moves,
 * drawing and deleting go through document commands followed by a relayout. The selected, hovered
 * and simulator rooms are raw pointers that are cleared wherever their room may leave the page or
 * the file.
 */
#include "CMapView.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QComboBox>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <utility>

#include "Asker.h"
#include "CommandTable.h"
#include "Commands.h"
#include "Diku/AreFile.h"
#include "Diku/EditCommand.h"
#include "Document.h"
#include "ModelText.h"
#include "editors/CNewExitDialog.h"
#include "map/DrawTool.h"
#include "map/LinkTool.h"
#include "map/MapPainter.h"

namespace Quorvane {

using Diku::MapPoint;
using Diku::MapRect;
using Diku::Room;

namespace {

// Each zoom step multiplies or divides the scale by this factor, for example 100% to 125% to
// 156.25%. In wheelEvent a delta of 120 counts as exactly one step.
constexpr double ZoomStep = 1.25;

// Bounding box of two points, grown by margin on every side, in MapRect's top, left, bottom, right
// order. For example a=(10,5), b=(2,9) and margin 3 give top 2, left -1, bottom 12, right 13.
MapRect Around(MapPoint a, MapPoint b, int margin)
{
    return MapRect{std::min(a.y, b.y) - margin, std::min(a.x, b.x) - margin, std::max(a.y, b.y) + margin,
                   std::max(a.x, b.x) + margin};
}

} // namespace

// ---- CMapView

CMapView::CMapView(Document* doc, QWidget* parent) : QAbstractScrollArea(parent), DocumentView(doc)
{
    // Tracking without buttons held lets mouseMoveEvent update the hovered room and the status
    // text.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // paintEvent fills its own rect white, so Qt is told not to clear the viewport first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // The band is a child of the viewport, so ShowBand takes its rectangle in window coordinates.
    m_band = new QRubberBand(QRubberBand::Rectangle, viewport());
    m_band->hide();
    // The bar must exist before anything lays out: LayoutRooms writes to its zoom and overlap
    // labels.
    BuildBar();

    // A press goes first to linking (Ctrl on a room), then to selecting and moving (a room, the
    // selected room's frame, a stub), and what neither takes draws a room.
    MapToolHost& host = *this;
    // The tools keep a reference to this view through MapToolHost and are owned by m_tools, so
    // they live exactly as long as the view.
    m_tools.push_back(std::make_unique<LinkTool>(host));
    m_tools.push_back(std::make_unique<SelectMoveTool>(host));
    m_tools.push_back(std::make_unique<DrawTool>(host));
    // BuildActions creates the three page actions that UpdatePageActions dereferences, so it must
    // run before any LayoutRooms.
    BuildActions();
    BuildCommands();
}

void CMapView::BuildCommands()
{
    // Edit and Delete share one enabled test: both need a selected room.
    auto selected = [this] { return m_selected != nullptr; };
    m_commands.Add(ID_EDIT_EDIT, [this] { EditSelected(); }, selected);
    m_commands.Add(ID_EDIT_CLEAR, [this] { ClearSelected(); }, selected);
}

CMapView::~CMapView() = default;

// Single keys act only while the map has the focus; the View menu lists them through these actions.
void CMapView::BuildActions()
{
    // One View menu entry: its label, every key that triggers it, and what it runs.
    struct Entry {
        const char* text;
        QList<QKeySequence> keys;
        std::function<void()> run;
    };
    // Several keys per action, so that plus works both with and without Shift (Equal) and both
    // with and without Ctrl.
    const Entry entries[] = {
        {"Zoom &In", {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Equal),
                      QKeySequence(Qt::CTRL | Qt::Key_Plus)},
         [this] { ZoomIn(); }},
        {"Zoom &Out", {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { ZoomOut(); }},
        {"&Actual Size", {QKeySequence(Qt::Key_0), QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { SetZoom(1.0); }},
        {"&Fit Page", {QKeySequence(Qt::Key_F)}, [this] { Fit(); }},
        {"Level &Up", {QKeySequence(Qt::Key_PageUp)}, [this] { StepLevel(1); }},
        {"Level &Down", {QKeySequence(Qt::Key_PageDown)}, [this] { StepLevel(-1); }},
    };
    for (const Entry& e : entries) {
        auto* action = new QAction(QString::fromLatin1(e.text), this);
        action->setShortcuts(e.keys);
        // With a widget context, plain keys such as F or 0 fire only while the map has focus and
        // cannot steal typing from other widgets.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, e.run);
        // Adding the action to the widget is what makes its shortcuts live; m_viewActions also
        // feeds the context menu.
        addAction(action);
        m_viewActions << action;
    }
    // The separator goes only into the menu list, between the view entries and the page commands.
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    m_viewActions << separator;
    // Page commands get a status tip but no shortcut; each one is returned so UpdatePageActions
    // can enable or disable it.
    auto pageAction = [this](const QString& text, const QString& tip, void (CMapView::*run)()) {
        auto* action = new QAction(text, this);
        action->setStatusTip(tip);
        connect(action, &QAction::triggered, this, run);
        m_viewActions << action;
        return action;
    };
    m_clearPositions = pageAction(QStringLiteral("&Clear Positions"),
                                  QStringLiteral("Let the map place every room of this page by itself again"),
                                  &CMapView::ClearPagePositions);
    m_snapToGrid = pageAction(QStringLiteral("&Snap to Grid"),
                              QStringLiteral("Snap every room of this page that has a position of its own to the grid"),
                              &CMapView::SnapPageToGrid);
    m_tidyLayout = pageAction(QStringLiteral("&Tidy Layout"),
                              QStringLiteral("Give every room of this page a new position laid out from its exits"),
                              &CMapView::TidyLayout);
}

void CMapView::BuildBar()
{
    // The bar is a child of the scroll area, not of the viewport: the top viewport margin set
    // below leaves room for it, and resizeEvent stretches it across the width.
    m_bar = new QWidget(this);
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(4, 2, 4, 2);
    auto* zoneLabel = new QLabel(QStringLiteral("&Zone:"), m_bar);
    row->addWidget(zoneLabel);
    m_zoneBox = new QComboBox(m_bar);
    m_zoneBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_zoneBox->setAccessibleName(QStringLiteral("Zone"));
    // The buddy lets Alt+Z move the focus to the zone box.
    zoneLabel->setBuddy(m_zoneBox);
    row->addWidget(m_zoneBox);
    // Each item carries its zone number as data. activated fires only on the user's choice, and
    // SetZone itself checks the number.
    connect(m_zoneBox, &QComboBox::activated, this, [this](int index) { SetZone(m_zoneBox->itemData(index).toInt()); });
    auto* levelLabel = new QLabel(QStringLiteral("&Level:"), m_bar);
    row->addWidget(levelLabel);
    m_levelBox = new QComboBox(m_bar);
    m_levelBox->setAccessibleName(QStringLiteral("Level"));
    levelLabel->setBuddy(m_levelBox);
    m_levelBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->addWidget(m_levelBox);
    // Adds a focusable tool button whose accessible name starts out as its text.
    auto button = [&](const QString& text, auto slot) {
        auto* b = new QToolButton(m_bar);
        b->setText(text);
        b->setAccessibleName(text);
        b->setFocusPolicy(Qt::StrongFocus);
        connect(b, &QToolButton::clicked, this, slot);
        row->addWidget(b);
    };
    button(QStringLiteral("\u2212"), [this] { ZoomOut(); });
    // Renames the button just made, which findChildren lists last, so a screen reader says "Zoom
    // out" rather than the minus sign.
    m_bar->findChildren<QToolButton*>().back()->setAccessibleName(QStringLiteral("Zoom out"));
    m_zoomLabel = new QLabel(m_bar);
    m_zoomLabel->setMinimumWidth(48);
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(m_zoomLabel);
    button(QStringLiteral("+"), [this] { ZoomIn(); });
    m_bar->findChildren<QToolButton*>().back()->setAccessibleName(QStringLiteral("Zoom in"));
    button(QStringLiteral("Fit"), [this] { Fit(); });
    m_overlapLabel = new QLabel(m_bar);
    // Red text that LayoutRooms fills with the overlap count, or leaves empty when nothing
    // overlaps.
    m_overlapLabel->setStyleSheet(QStringLiteral("color: #c00000"));
    row->addWidget(m_overlapLabel);
    row->addStretch(1);
    connect(m_levelBox, &QComboBox::activated, this, [this](int index) { SetLevel(m_levelBox->itemData(index).toInt()); });
    // Reserves the bar's height at the top, so map coordinates start below the bar.
    setViewportMargins(0, m_bar->sizeHint().height(), 0, 0);
    // This is only the starting text; UpdateScrollBars rewrites it on every zoom change.
    m_zoomLabel->setText(QStringLiteral("100%"));
}

// Switches to another rooms file. The old one is unwatched and every gesture and room pointer into
// it is dropped before m_rooms changes, so nothing refers into the old file.
void CMapView::SetRooms(Diku::DikuFile<Room>* rooms)
{
    if (m_rooms)
        Unwatch(m_rooms);
    CancelGesture();
    Select(nullptr);
    m_hover = nullptr;
    m_here = nullptr;
    m_rooms = rooms;
    if (m_rooms)
        Watch(m_rooms);
    m_pagesStale = true;
    // Resets the page, so LayoutRooms chooses one from the new file whenever this value is not
    // among its zones.
    m_zone = Diku::AllZones;
    LayoutRooms();
}

// With no rooms set yet, the view takes the rooms of the document's area file, if the document has
// one.
void CMapView::OnInitialUpdate()
{
    if (!m_rooms) {
        Document* doc = GetDocument();
        if (Diku::AreFile* area = doc ? doc->AreaFile() : nullptr)
            m_rooms = &area->rooms;
        if (m_rooms)
            Watch(m_rooms);
    }
    LayoutRooms();
    // Does nothing until the view is shown and sized; showEvent and resizeEvent try again while
    // m_centred stays false.
    CentreAtStart();
}

// Rebuilds the layout of the current page and everything derived from it, while keeping the window
// on the same map point.
void CMapView::LayoutRooms()
{
    // Clearing the flag first means any pending scheduled rebuild finds nothing left to do.
    m_layoutScheduled = false;
    // The window stays on the same map point while the picture's extent changes.
    const QPoint corner = ToMap(QPoint(0, 0));
    if (m_rooms) {
        // The page index is rebuilt only after a room notification or a file change; the page
        // layout itself is rebuilt every time.
        if (m_pagesStale)
            m_pages.Build(*m_rooms);
        m_pagesStale = false;
        const std::vector<int>& zones = m_pages.Zones();
        // Zones() is searched with binary_search, so it has to be in ascending order.
        if (!zones.empty() && !std::binary_search(zones.begin(), zones.end(), m_zone)) {
            // A page that emptied, or none chosen yet: the page of the room in hand, else the first.
            const Room* focus = m_selected ? m_selected : m_here;
            // For example, with zones {10, 30} and a selected room of zone 30, the page becomes
            // 30. With nothing in hand, it becomes 10.
            m_zone = focus && std::binary_search(zones.begin(), zones.end(), focus->zone) ? focus->zone : zones.front();
            m_level = Diku::AllLevels;
        }
        m_layout.BuildPage(*m_rooms, m_pages, m_zone);
        // A page that has just opened on all levels shows the level of its first room when it has
        // more than one level.
        if (m_level == Diku::AllLevels && m_layout.Levels().size() > 1 && m_layout.Count() > 0)
            m_level = m_layout.Rooms().front().level;  // all levels at once would stack their rooms
    } else {
        m_layout.Clear();
    }
    // Long lines are always rebuilt from the fresh layout, so the painter never reads rooms of an
    // old layout.
    m_longLines.Build(m_layout);
    // The selected room has left this page, so its gesture, selection and frame go, and the Edit
    // and Delete commands are told to update.
    if (m_selected && !m_layout.Find(m_selected)) {
        CancelGesture();
        m_selected = nullptr;
        m_frame.reset();
        CommandsChanged(this);
    }
    UpdateZones();
    UpdateLevels();
    UpdateLegend();
    UpdateScrollBars();
    // This inverts ToMap: scroll = (map - origin) × zoom. For example, corner (100,50), origin
    // (-20,0) and zoom 0.5 give scroll values 60 and 25.
    if (m_centred) {
        horizontalScrollBar()->setValue(static_cast<int>(std::lround((corner.x() - m_origin.x()) * m_zoom)));
        verticalScrollBar()->setValue(static_cast<int>(std::lround((corner.y() - m_origin.y()) * m_zoom)));
    }
    // The frame follows the room to its new place, for example after an undo.
    if (m_frame && m_selected)
        m_frame->SetRect(PlaceOf(m_selected));
    UpdatePageActions();
    const int overlaps = m_layout.OverlapCount();
    m_overlapLabel->setText(overlaps ? QStringLiteral("%1 overlapping").arg(overlaps) : QString());
    // While a room is hovered, the status shows that room's title, which a rebuild does not
    // change; otherwise the overlap count may have changed.
    if (!m_hover)
        ShowStatus();
    viewport()->update();
}

// Changes come one notification at a time, often many in a row: the layout is rebuilt once, after
// them, and never while painting.
void CMapView::ScheduleLayout()
{
    // Only one rebuild is pending at a time, however many notifications arrive.
    if (m_layoutScheduled)
        return;
    m_layoutScheduled = true;
    // A zero timer runs after the current event finishes. Because this view is the context object,
    // Qt drops the call if the view is gone.
    QTimer::singleShot(0, this, [this] {
        // A direct LayoutRooms call in the meantime has already cleared the flag and done the
        // work.
        if (m_layoutScheduled)
            LayoutRooms();
    });
}

void CMapView::UpdateZones()
{
    // The blocker keeps the clearing and refilling of the box from emitting signals.
    const QSignalBlocker block(m_zoneBox);
    m_zoneBox->clear();
    for (int z : m_pages.Zones()) {
        const QString name = ZoneName(z);
        // A name beginning "zone " is ZoneName's fallback, so the item reads "Zone 30" rather than
        // "30 zone 30". A named zone reads like "30 Harbour".
        m_zoneBox->addItem(name.startsWith(QLatin1String("zone ")) ? QStringLiteral("Zone %1").arg(z)
                                                                   : QStringLiteral("%1 %2").arg(z).arg(name),
                           z);
    }
    // If the current page is not in the list, findData gives -1, and the box falls back to its
    // first item.
    m_zoneBox->setCurrentIndex(std::max(0, m_zoneBox->findData(m_zone)));
}

QString CMapView::ZoneName(int zone) const
{
    Document* doc = const_cast<CMapView*>(this)->GetDocument();
    // Searches the zone records in order for one with this vnum and a non-empty name. Callers
    // recognise the "zone N" fallback by its prefix.
    if (Diku::AreFile* area = doc ? doc->AreaFile() : nullptr)
        for (int i = 0; i < area->zones.Count(); ++i)
            if (area->zones.Get(i)->GetVnum() == zone && !area->zones.Get(i)->NameRef().empty())
                return FromModel(area->zones.Get(i)->NameRef());
    return QStringLiteral("zone %1").arg(zone);
}

std::function<QString(int)> CMapView::PageNamer() const
{
    // The returned function captures this view, so it is valid only while the view exists.
    return [this](int zone) { return ZoneName(zone); };
}

void CMapView::SetZone(int zone)
{
    // Choosing the same zone or a zone not in the index changes nothing except resetting the box
    // to the current page.
    if (zone == m_zone || !std::binary_search(m_pages.Zones().begin(), m_pages.Zones().end(), zone)) {
        UpdateZones();
        return;
    }
    m_zone = zone;
    // A new page starts on all levels, and LayoutRooms narrows that to the first room's level when
    // the page has several.
    m_level = Diku::AllLevels;
    CancelGesture();
    Select(nullptr);
    m_hover = nullptr;
    LayoutRooms();
    // LayoutRooms has just restored the old corner; clearing the flag lets CentreAtStart open the
    // new page on a room instead.
    m_centred = false;
    CentreAtStart();
    viewport()->update();
}

void CMapView::UpdateLevels()
{
    const QSignalBlocker block(m_levelBox);
    m_levelBox->clear();
    // "All levels" always comes first. The other levels follow highest first, so {-1, 0, 2} lists
    // All, 2, 0, -1.
    m_levelBox->addItem(QStringLiteral("All levels"), Diku::AllLevels);
    const std::vector<int>& levels = m_layout.Levels();
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        m_levelBox->addItem(QStringLiteral("Level %1").arg(*it), *it);
    // If the chosen level has vanished, the view falls back to the first room's level when there
    // are several levels, or to all levels otherwise.
    if (m_level != Diku::AllLevels && !std::binary_search(levels.begin(), levels.end(), m_level))
        m_level = levels.size() > 1 && m_layout.Count() > 0 ? m_layout.Rooms().front().level : Diku::AllLevels;
    m_levelBox->setCurrentIndex(std::max(0, m_levelBox->findData(m_level)));
}

void CMapView::UpdateScrollBars()
{
    // m_origin becomes the top-left corner of the shown level's rooms plus the margin, so a scroll
    // value of 0 puts that corner at the window's edge.
    MapRect box = m_layout.Bounds(m_level);
    box = box.Grown(Diku::MapMargin);
    m_origin = QPoint(box.left, box.top);
    // For example, a box 400 map units wide at zoom 1.25 is 500 pixels wide.
    m_scrollSize = QSize(static_cast<int>(std::ceil((box.right - box.left) * m_zoom)),
                         static_cast<int>(std::ceil((box.bottom - box.top) * m_zoom)));
    // Half a window of slack on every side: any room can be brought to the middle, and zooming
    // keeps the point under the cursor where it is even near the picture's edge.
    // A picture that fits shows no scroll bar and sits in the middle.
    const QSize page = viewport()->size();
    const QSize most = maximumViewportSize();
    // Compared against the largest viewport, which has no scroll bars, so a picture that fits also
    // gets no scroll bars.
    if (m_scrollSize.width() <= most.width() && m_scrollSize.height() <= most.height()) {
        // In the middle of what the legend leaves free, beside it or above it, when the picture fits there.
        const QSize legend = LegendRoom();
        QSize free = most;
        // Beside the legend is tried first; if that does not fit, above it; otherwise the whole
        // viewport is used.
        if (m_scrollSize.width() <= most.width() - legend.width())
            free.setWidth(most.width() - legend.width());
        else if (m_scrollSize.height() <= most.height() - legend.height())
            free.setHeight(most.height() - legend.height());
        // A negative scroll value moves the picture right or down. For example, free width 800 and
        // picture width 500 give x = -150, so the picture starts 150 px in. A range of a single
        // value hides the bar.
        const int x = -(free.width() - m_scrollSize.width()) / 2, y = -(free.height() - m_scrollSize.height()) / 2;
        horizontalScrollBar()->setRange(x, x);
        verticalScrollBar()->setRange(y, y);
        // One decimal below 10%, so a zoom of 0.064 reads "6.4%" rather than "6%".
        m_zoomLabel->setText(QStringLiteral("%1%").arg(m_zoom * 100, 0, 'f', m_zoom < 0.1 ? 1 : 0));
        return;
    }
    // For example, a window 600 px wide and a picture 1000 px wide give a range of -300 to 700, so
    // either edge can reach the middle.
    horizontalScrollBar()->setRange(-page.width() / 2, m_scrollSize.width() - page.width() / 2);
    horizontalScrollBar()->setPageStep(std::max(1, page.width()));
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(-page.height() / 2, m_scrollSize.height() - page.height() / 2);
    verticalScrollBar()->setPageStep(std::max(1, page.height()));
    verticalScrollBar()->setSingleStep(20);
    m_zoomLabel->setText(QStringLiteral("%1%").arg(m_zoom * 100, 0, 'f', m_zoom < 0.1 ? 1 : 0));
}

QPoint CMapView::ScrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

// Floor rather than truncation keeps points left of or above the origin in the right map unit. For
// example, s.x = -3 at zoom 2 gives -2, not -1.
QPoint CMapView::ToMap(QPoint w) const
{
    const QPoint s = ScrollPosition() + w;
    return m_origin + QPoint(static_cast<int>(std::floor(s.x() / m_zoom)), static_cast<int>(std::floor(s.y() / m_zoom)));
}

// Maps a map point to window pixels, the inverse of ToMap up to rounding.
QPoint CMapView::ToWindow(QPoint m) const
{
    const QPoint d = m - m_origin;
    return QPoint(static_cast<int>(std::lround(d.x() * m_zoom)), static_cast<int>(std::lround(d.y() * m_zoom))) -
           ScrollPosition();
}

MapRect CMapView::VisibleMap() const
{
    const QPoint a = ToMap(QPoint(0, 0));
    const QPoint b = ToMap(QPoint(viewport()->width(), viewport()->height()));
    // The window's corners in map units, in MapRect's top, left, bottom, right order.
    return MapRect{a.y(), a.x(), b.y(), b.x()};
}

// Puts m at the middle of the viewport; the scroll bars clamp the value to their range, so a
// picture that fits does not move.
void CMapView::CenterOnMap(QPoint m)
{
    const QPoint d = m - m_origin;
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(d.x() * m_zoom)) - viewport()->width() / 2);
    verticalScrollBar()->setValue(static_cast<int>(std::lround(d.y() * m_zoom)) - viewport()->height() / 2);
}

void CMapView::EnsureVisible(const MapRect& r)
{
    const MapRect seen = VisibleMap();
    // Scrolls only when r is not wholly in sight, and then centres it rather than scrolling the
    // least distance.
    if (!(seen.left <= r.left && r.right <= seen.right && seen.top <= r.top && r.bottom <= seen.bottom))
        CenterOnMap(QPoint(r.Center().x, r.Center().y));
}

// The map never opens on empty space: on the selected room, else the simulator's, else the first.
void CMapView::CentreAtStart()
{
    // Nothing can be centred before the view is shown and sized or while the page is empty, so
    // m_centred stays false for a later try.
    if (!isVisible() || viewport()->width() <= 0 || viewport()->height() <= 0 || m_layout.Count() == 0)
        return;
    m_centred = true;
    // The layout's first entry may carry no room, in which case nothing is centred but the view
    // still counts as centred.
    const Room* room = m_selected ? m_selected : m_here ? m_here : m_layout.Rooms().front().room;
    if (room)
        CenterOnMap(QPoint(PlaceOf(room).Center().x, PlaceOf(room).Center().y));
}

MapRect CMapView::PlaceOf(const Room* room) const
{
    const Diku::PlacedRoom* p = m_layout.Find(room);
    // A room not on the current layout gets an empty rectangle.
    return p ? p->rect : MapRect{};
}

Room* CMapView::RoomAt(int x, int y) const
{
    // The layout answers with an index, or a negative value when no room of the shown level is at
    // that map point.
    const int i = m_layout.RoomAt(x, y, m_level);
    return i < 0 ? nullptr : m_layout.Rooms()[static_cast<std::size_t>(i)].room;
}

void CMapView::Select(Room* room)
{
    // The old frame goes first; the new one is built from the room's current place.
    // Select(nullptr) simply clears the selection.
    m_frame.reset();
    m_selected = room;
    if (room)
        m_frame = std::make_unique<SelectionFrame>(PlaceOf(room));
    viewport()->update();
    // Edit and Delete depend on the selection, so the command states are refreshed on every
    // change.
    CommandsChanged(this);
}

const Diku::DikuItem* CMapView::SelectedRecord() const
{
    return m_selected;
}

bool CMapView::ShowRecord(const Diku::DikuItem* item)
{
    // A room of this file that is not on the shown page makes the view finish any pending rebuild
    // and then switch to the room's zone.
    if (item && m_rooms && m_rooms->IndexOf(item) >= 0 && m_layout.IndexOf(static_cast<const Room*>(item)) < 0) {
        if (m_layoutScheduled || m_pagesStale)
            LayoutRooms();
        if (static_cast<const Room*>(item)->zone != m_zone)
            SetZone(static_cast<const Room*>(item)->zone);
    }
    const int i = m_layout.IndexOf(static_cast<const Room*>(item));
    // Returns false for null, for records of another file, and for rooms that still have no place
    // after the page switch.
    if (!item || i < 0 || !m_rooms || m_rooms->IndexOf(item) < 0)
        return false;
    const Diku::PlacedRoom& p = m_layout.Rooms()[static_cast<std::size_t>(i)];
    // The view changes level only when it shows a single level other than the room's.
    if (m_level != Diku::AllLevels && p.level != m_level)
        SetLevel(p.level);
    Select(p.room);
    // A hidden page has no size yet: it centres the selected room when it is first shown.
    m_centred = isVisible() && !viewport()->size().isEmpty();
    if (m_centred)
        CenterOnMap(QPoint(p.rect.Center().x, p.rect.Center().y));
    return true;
}

// Searches the shown page by vnum first, then the whole file, so a room of another zone switches
// the page.
bool CMapView::CenterOnRoom(int vnum)
{
    const int i = m_layout.IndexOfVnum(vnum);
    if (i >= 0)
        return ShowRecord(m_layout.Rooms()[static_cast<std::size_t>(i)].room);
    Diku::DikuItem* other = m_rooms ? m_rooms->Find(vnum) : nullptr;
    return other && ShowRecord(other);
}

void CMapView::SetHere(Room* room)
{
    // The simulator's room is tracked only when it belongs to this view's file.
    if (room && (!m_rooms || m_rooms->IndexOf(room) < 0))
        room = nullptr;  // a room of another file is not on this map
    if (room && m_layout.IndexOf(room) < 0) {
        // Cleared before the page switch or rebuild, so LayoutRooms does not pick its page from
        // the old room.
        m_here = nullptr;
        if (room->zone != m_zone)
            SetZone(room->zone);  // the simulator walked onto another zone's page
        else
            LayoutRooms();  // a room just dug, not laid out yet
        if (m_layout.IndexOf(room) < 0)
            room = nullptr;
    }
    // The same room again needs no repaint and no scrolling.
    if (room == m_here)
        return;
    m_here = room;
    if (room) {
        const Diku::PlacedRoom* p = m_layout.Find(room);
        if (m_level != Diku::AllLevels && p->level != m_level)
            SetLevel(p->level);
        if (isVisible() && !viewport()->size().isEmpty())
            EnsureVisible(p->rect);
        else
            m_centred = false;  // centred on it when the page is shown
    }
    viewport()->update();
}

void CMapView::SetZoom(double zoom)
{
    // Zooms around the middle of the window.
    SetZoom(zoom, QRect(QPoint(0, 0), viewport()->size()).center());
}

void CMapView::SetZoom(double zoom, QPoint around)
{
    // The clamp happens before anything else, so a zoom past either limit still keeps the point
    // under the cursor in place.
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    // The map point under `around` stays under it.
    const QPointF s = QPointF(ScrollPosition() + around);
    // For example, scroll 100, cursor 200, zoom 1 and origin 0 give map point 300. At zoom 2 the
    // scroll becomes 600 - 200 = 400.
    const QPointF mapPoint = QPointF(m_origin) + s / m_zoom;
    m_zoom = zoom;
    // The ranges depend on the new zoom, so they are set before the values; otherwise the scroll
    // bars would clamp the values to the old range.
    UpdateScrollBars();
    const QPointF d = (mapPoint - QPointF(m_origin)) * m_zoom - QPointF(around);
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(d.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(d.y())));
    viewport()->update();
}

void CMapView::ZoomIn() { SetZoom(m_zoom * ZoomStep); }
void CMapView::ZoomOut() { SetZoom(m_zoom / ZoomStep); }

// Measured once per page and level: every repaint and every scroll bar update asks for its size.
void CMapView::UpdateLegend()
{
    // The legend depends on the page and the level, so LayoutRooms and SetLevel both call this.
    m_legend = MapPainter::LegendFor(m_layout, m_level);
    m_legendSize = MapPainter::LegendSize(m_legend);
}

QSize CMapView::LegendRoom() const
{
    // Six pixels on each side of the legend, matching the six pixel inset paintEvent uses to place
    // it.
    return m_legendSize + QSize(12, 12);
}

void CMapView::Fit()
{
    const MapRect box = m_layout.Bounds(m_level).Grown(Diku::MapMargin);
    // Measured without scroll bars: the fitted picture needs none.
    const QSize page = maximumViewportSize() - QSize(2, 2);
    if (page.isEmpty())
        return;
    // The page beside the legend or above it, whichever leaves it larger.
    const QSize legend = LegendRoom();
    const double width = box.right - box.left, height = box.bottom - box.top;
    // For example, page 800x600, legend 200x100 and box 1000x500 give beside 0.6 and above 0.8.
    // The fit takes 0.8.
    const double beside = std::min((page.width() - legend.width()) / width, page.height() / height);
    const double above = std::min(page.width() / width, (page.height() - legend.height()) / height);
    // The 0.0 floor covers a legend larger than the page, which would give a negative scale; the
    // clamp then raises it to MinZoom.
    const double zoom = std::max({beside, above, 0.0});
    m_zoom = std::clamp(zoom, MinZoom, MaxZoom);
    UpdateScrollBars();
    CenterOnMap(QPoint(box.Center().x, box.Center().y));
    m_centred = true;
    viewport()->update();
}

void CMapView::SetLevel(int level)
{
    // The map point at the middle of the window, taken before the new level changes the origin and
    // the ranges.
    const QPoint middle = ToMap(QRect(QPoint(0, 0), viewport()->size()).center());
    m_level = level;
    UpdateLevels();
    UpdateLegend();
    UpdateScrollBars();
    // A selected room that is not shown on the new level loses its selection.
    if (m_selected && m_layout.Find(m_selected) &&
        !Diku::RoomLayout::OnLevel(*m_layout.Find(m_selected), m_level))
        Select(nullptr);
    // Stay where the builder looks when that level has rooms there, else go to the level's rooms.
    std::vector<int> seen;
    // A square 800 map units wide around the old middle decides whether the new level has rooms in
    // view.
    const MapRect around{middle.y() - 400, middle.x() - 400, middle.y() + 400, middle.x() + 400};
    m_layout.Query(around, m_level, seen);
    if (!seen.empty() || m_level == Diku::AllLevels) {
        CenterOnMap(middle);
    } else {
        for (const Diku::PlacedRoom& p : m_layout.Rooms())
            if (p.room && Diku::RoomLayout::OnLevel(p, m_level)) {
                CenterOnMap(QPoint(p.rect.Center().x, p.rect.Center().y));
                break;
            }
    }
    viewport()->update();
}

// Positive steps go to higher levels and are clamped at the ends. For example, with levels {-1, 0,
// 2} and level 0, +1 gives 2, and +5 still gives 2.
void CMapView::StepLevel(int steps)
{
    const std::vector<int>& levels = m_layout.Levels();
    if (levels.empty())
        return;
    // From all levels, the first step goes to the selected room's level, or else to the first
    // room's level.
    if (m_level == Diku::AllLevels) {
        const Diku::PlacedRoom* p = m_selected ? m_layout.Find(m_selected) : nullptr;
        SetLevel(p ? p->level : m_layout.Rooms().front().level);
        return;
    }
    // lower_bound finds the current level's position in the sorted list, or the next higher level
    // when the current one is missing.
    auto it = std::lower_bound(levels.begin(), levels.end(), m_level);
    const long at = std::clamp<long>(static_cast<long>(it - levels.begin()) + steps, 0,
                                     static_cast<long>(levels.size()) - 1);
    SetLevel(levels[static_cast<std::size_t>(at)]);
}

void CMapView::OnNotify(Diku::MProvider* source, int code, int hint)
{
    // Only notifications from this view's own rooms file matter.
    if (!m_rooms || source != static_cast<Diku::MProvider*>(m_rooms))
        return;
    switch (code) {
    case Diku::Destroyed:
        // The file is going away, so the view stops watching it and drops every pointer and layout
        // that refers to it, without rebuilding.
        Unwatch(m_rooms);
        m_rooms = nullptr;
        CancelGesture();
        Select(nullptr);
        m_hover = nullptr;
        m_here = nullptr;
        m_layout.Clear();
        m_longLines.Clear();
        return;
    case Diku::ItemRemoving:
        // The hint is the index of the room that is about to be removed; indexes outside the file
        // are ignored.
        if (hint >= 0 && hint < m_rooms->Count()) {
            Room* leaving = m_rooms->Get(hint);
            // A gesture may hold the room that goes; none is worth finishing on a changed page.
            CancelGesture();
            if (leaving == m_selected)
                Select(nullptr);
            if (leaving == m_hover)
                m_hover = nullptr;
            if (leaving == m_here)
                m_here = nullptr;
            // Until the layout is rebuilt, the map must not reach for a record about to go.
            m_layout.Forget(leaving);
        }
        [[fallthrough]];
    case Diku::ItemAdded:
    case Diku::ItemChanged:
        // Any added, changed or removed room may change the zone index, so the pages are rebuilt
        // with the next layout.
        m_pagesStale = true;
        ScheduleLayout();
        viewport()->update();
        return;
    default:
        return;
    }
}

// ---- painting

void CMapView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Qt::white);
    const QPoint scroll = ScrollPosition();
    // Together these three steps take map point p to (p - origin) × zoom - scroll, the same
    // formula as ToWindow.
    painter.translate(-scroll);
    painter.scale(m_zoom, m_zoom);
    painter.translate(-m_origin);
    // bottomRight is inclusive, so one pixel is added to cover the whole rect in map units.
    const QPoint a = ToMap(event->rect().topLeft()), b = ToMap(event->rect().bottomRight() + QPoint(1, 1));
    PaintMap(painter, QRect(a, b), m_zoom);

    // The selection frame, with its handles, over everything.
    if (m_selected && m_frame) {
        MapRect r = m_frame->Rect();
        // During a drag the tool may change the shown rectangle without touching the frame itself.
        if (m_tool)
            m_tool->Tracking(r);
        QPen pen(Qt::black, 2);
        // A cosmetic pen stays 2 pixels wide at every zoom.
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The map rect's right and bottom are exclusive, so the outline is drawn one unit in.
        painter.drawRect(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)));
        if (m_zoom >= MapPainter::SimpleBelow) {
            SelectionFrame shown(r);
            // Paints every handle whose value lies between TopLeft and Left in SelectionFrame's
            // Hit order.
            for (int h = SelectionFrame::TopLeft; h <= SelectionFrame::Left; ++h)
                painter.fillRect(shown.HandleRect(static_cast<SelectionFrame::Hit>(h)), Qt::black);
        } else {
            // From far away the frame is a dot; a ring finds it.
            painter.resetTransform();
            painter.setPen(QPen(Qt::black, 2));
            painter.drawEllipse(QPointF(ToWindow(QPoint(r.Center().x, r.Center().y))), 10, 10);
        }
    }
    // The tool overlay and the legend are drawn in window pixels.
    painter.resetTransform();
    if (m_tool) {
        painter.save();
        m_tool->PaintOverlay(painter);
        painter.restore();
    }
    // The legend sits six pixels in from the viewport's bottom-right corner.
    painter.translate(viewport()->width() - m_legendSize.width() - 6, viewport()->height() - m_legendSize.height() - 6);
    MapPainter::PaintLegend(painter, m_legend);
}

void CMapView::PaintMap(QPainter& painter, const QRect& visibleRect, double zoom)
{
    MapPainter::Options options;
    options.level = m_level;
    options.scale = zoom;
    options.selected = m_selected;
    options.here = m_here;
    options.pageName = PageNamer();
    options.longLines = &m_longLines;
    const MapRect visible{visibleRect.top(), visibleRect.left(), visibleRect.bottom(), visibleRect.right()};
    // Paints only the rooms inside the visible rect, using this view's level, selection, simulator
    // room and page names.
    MapPainter(m_layout).Paint(painter, visible, options);
}

void CMapView::resizeEvent(QResizeEvent* event)
{
    // The window often grows after the map was first centred (a frame maximised, a splitter laid
    // out): what was in the middle stays there, so the first room is not left near a corner.
    const bool keepMiddle = m_centred && m_viewSize.isValid() && !m_viewSize.isEmpty();
    // The middle is measured with the old size, before the base class and UpdateScrollBars change
    // the view.
    const QPoint middle = keepMiddle ? ToMap(QPoint(m_viewSize.width() / 2, m_viewSize.height() / 2)) : QPoint();
    QAbstractScrollArea::resizeEvent(event);
    // The bar is not in a layout, so every resize stretches it to the full width.
    m_bar->setGeometry(0, 0, width(), m_bar->sizeHint().height());
    UpdateScrollBars();
    if (!m_centred)
        CentreAtStart();
    else if (keepMiddle)
        CenterOnMap(middle);
    // Remembered for the next resize, whose middle it defines.
    m_viewSize = viewport()->size();
}

void CMapView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    if (!m_centred)
        CentreAtStart();
}

void CMapView::scrollContentsBy(int, int)
{
    // Everything is drawn from the scroll position, so a scroll repaints the whole viewport
    // instead of moving pixels.
    viewport()->update();
}

void CMapView::wheelEvent(QWheelEvent* event)
{
    // Without Ctrl, the wheel scrolls as usual.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    const int delta = event->angleDelta().y();
    // Each notch of 120 is one step: 120 gives ×1.25, 240 gives ×1.5625, and -120 gives ÷1.25.
    // Touchpads may send fractions of a step.
    if (delta != 0)
        SetZoom(m_zoom * std::pow(ZoomStep, delta / 120.0), event->position().toPoint());
    event->accept();
}

void CMapView::keyPressEvent(QKeyEvent* event)
{
    // A tool that takes the key ends its gesture, so the view lets go of it.
    if (m_tool && m_tool->Key(event->key())) {
        m_tool = nullptr;
        event->accept();
        return;
    }
    // Keys held with Ctrl, Alt or Meta go to the base class and are not treated as map keys.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    // Directions 0 to 3 are up, right, down and left; MoveSelection compares them with the exit
    // directions of the layout.
    case Qt::Key_Up: MoveSelection(0); break;
    case Qt::Key_Right: MoveSelection(1); break;
    case Qt::Key_Down: MoveSelection(2); break;
    case Qt::Key_Left: MoveSelection(3); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: EditSelected(); break;
    case Qt::Key_PageUp: StepLevel(1); break;
    case Qt::Key_PageDown: StepLevel(-1); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

// Moves the selection by an arrow key: along an exit that way when there is one, otherwise to the
// nearest room in that direction.
void CMapView::MoveSelection(int direction)
{
    const auto& rooms = m_layout.Rooms();
    const int from = m_selected ? m_layout.IndexOf(m_selected) : -1;
    if (from < 0) {
        // Nothing selected: the shown room nearest the middle of the window.
        const MapRect seen = VisibleMap();
        std::vector<int> found;
        m_layout.Query(seen, m_level, found);
        const MapPoint mid = seen.Center();
        int best = -1;
        long long bestDistance = 0;
        for (int i : found) {
            const MapPoint c = rooms[static_cast<std::size_t>(i)].rect.Center();
            // Squared distance in 64 bits, so large map coordinates cannot overflow.
            const long long d = 1LL * (c.x - mid.x) * (c.x - mid.x) + 1LL * (c.y - mid.y) * (c.y - mid.y);
            if (best < 0 || d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        // No room in view: the first room of the shown level is chosen instead.
        if (best < 0)
            for (std::size_t i = 0; i < rooms.size() && best < 0; ++i)
                if (rooms[i].room && Diku::RoomLayout::OnLevel(rooms[i], m_level))
                    best = static_cast<int>(i);
        if (best >= 0)
            ShowRecord(rooms[static_cast<std::size_t>(best)].room);
        return;
    }
    const auto [first, last] = m_layout.ExitRange(from);
    for (int k = first; k < last; ++k) {
        const Diku::PlacedExit& e = m_layout.Exits()[static_cast<std::size_t>(k)];
        // An exit is followed only when its target vnum names a room that exists in this file.
        if (e.direction == direction && e.toVnum != 0 && m_rooms && m_rooms->Find(e.toVnum)) {
            FollowExit(e);
            return;
        }
    }
    // No exit that way: the nearest room of the level whose middle lies that way, within a right angle.
    const MapPoint a = rooms[static_cast<std::size_t>(from)].rect.Center();
    int best = -1;
    long long bestCost = 0;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const Diku::PlacedRoom& r = rooms[i];
        if (static_cast<int>(i) == from || !r.room || !Diku::RoomLayout::OnLevel(r, m_level))
            continue;
        const MapPoint b = r.rect.Center();
        // along is how far b lies in the key's direction, and across is its sideways offset. A
        // room counts only when across ≤ along, a 90° wedge.
        const long long along = direction == 0 ? a.y - b.y : direction == 1 ? b.x - a.x : direction == 2 ? b.y - a.y : a.x - b.x;
        const long long across = direction == 0 || direction == 2 ? std::abs(b.x - a.x) : std::abs(b.y - a.y);
        if (along <= 0 || across > along)
            continue;
        // Sideways distance counts double. For example, along 10 and across 3 cost 16, so a room
        // straight ahead at 14 wins.
        const long long cost = along + 2 * across;
        if (best < 0 || cost < bestCost) {
            best = static_cast<int>(i);
            bestCost = cost;
        }
    }
    if (best >= 0) {
        Select(rooms[static_cast<std::size_t>(best)].room);
        EnsureVisible(rooms[static_cast<std::size_t>(best)].rect);
    }
}

void CMapView::FollowExit(const Diku::PlacedExit& e)
{
    Room* to = m_rooms ? m_rooms->Find(e.toVnum) : nullptr;
    if (!to)
        return;
    // A room on this page, in a view already centred, is selected with the least scrolling;
    // otherwise ShowRecord switches the page and centres it.
    if (m_layout.IndexOf(to) >= 0 && m_centred) {
        const Diku::PlacedRoom& p = *m_layout.Find(to);
        if (!Diku::RoomLayout::OnLevel(p, m_level))
            SetLevel(p.level);
        Select(to);
        EnsureVisible(p.rect);
        return;
    }
    ShowRecord(to);
}

const Diku::PlacedExit* CMapView::StubAt(QPoint m) const
{
    std::vector<int> near;
    // The search reaches the stub length plus 160 window pixels expressed in map units, so long
    // labels at a low zoom are still found.
    const int reach = Diku::StubLength + static_cast<int>(std::ceil(160 / m_zoom));
    m_layout.Query(MapRect{m.y() - reach, m.x() - reach, m.y() + reach, m.x() + reach}, m_level, near);
    QFont font;
    font.setPixelSize(10);
    const QFontMetricsF metrics(font);
    for (int i : near) {
        const auto [first, last] = m_layout.ExitRange(i);
        for (int k = first; k < last; ++k) {
            const Diku::PlacedExit& e = m_layout.Exits()[static_cast<std::size_t>(k)];
            // Only stubs with a target vnum and a direction from 0 to 5 are tested.
            if (!e.stub || e.toVnum == 0 || e.direction < 0 || e.direction > 5)
                continue;
            const MapPoint end = Diku::StubEnd(e.start, e.direction);
            // A stub whose target is off this page (to < 0) names the target's zone in its label.
            const QString text = MapPainter::StubText(e, e.to < 0 ? ZoneName(e.toZone) : QString());
            // The label in map units, beside the stub's end as the painter puts it.
            const double w = (metrics.horizontalAdvance(text) + 4) / m_zoom, h = (metrics.height() + 4) / m_zoom;
            const int dx = end.x - e.start.x, dy = end.y - e.start.y;
            // The label's centre lies past the stub's end, away from its start. For example, dx >
            // 0 and w = 20 put cx at end.x + 10.
            const double cx = end.x + (dx > 0 ? w / 2 : dx < 0 ? -w / 2 : 0);
            const double cy = end.y + (dy > 0 ? h / 2 : dy < 0 ? -h / 2 : 0);
            const bool onLabel = std::abs(m.x() - cx) <= w / 2 && std::abs(m.y() - cy) <= h / 2;
            // A click within 3 map units of the stub's line also counts as a hit.
            const bool onLine = Around(e.start, end, 3).Contains(m.x(), m.y());
            if (onLabel || onLine)
                return &e;
        }
    }
    return nullptr;
}

bool CMapView::viewportEvent(QEvent* event)
{
    // Tooltips show the room under the pointer and are consumed here, so the base class never
    // shows its own.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QPoint m = ToMap(help->pos());
        if (Room* room = RoomAt(m.x(), m.y()))
            QToolTip::showText(help->globalPos(), RoomTip(*room), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

QString CMapView::RoomTip(const Room& room)
{
    QStringList lines;
    lines << FromModel(room.Describe(Diku::Title));
    lines << QStringLiteral("Sector: %1").arg(FromModel(room.sector.Name()));
    const std::string flags = room.flags.NameList(true);
    if (!flags.empty())
        lines << QStringLiteral("Flags: %1").arg(FromModel(flags));
    QStringList exits;
    for (const Diku::Exit& e : room.exits) {
        QString text = QStringLiteral("%1 to %2")
                           .arg(FromModel(Diku::EnumName(Diku::DirectionNames, e.direction)))
                           .arg(e.toRoom);
        // A locked exit is tested first, so it reads "locked door" rather than just "door".
        if (e.flags.Value() & Diku::ExitFlagLocked)
            text += QStringLiteral(" (locked door)");
        else if (e.flags.Value() & Diku::ExitFlagDoor)
            text += QStringLiteral(" (door)");
        exits << text;
    }
    // A room with no exits still gets a line, reading "none".
    lines << QStringLiteral("Exits: %1").arg(exits.isEmpty() ? QStringLiteral("none") : exits.join(QStringLiteral(", ")));
    return lines.join(QLatin1Char('\n'));
}

// ---- mouse: the tools do the gestures

MapToolEvent CMapView::ToolEvent(const QMouseEvent& event) const
{
    const QPoint p = event.position().toPoint();
    // Each tool event carries the window point, the same point in map units, and the modifiers.
    return MapToolEvent{p, ToMap(p), event.modifiers()};
}

void CMapView::CancelGesture()
{
    // m_tool is cleared before Cancel runs, so anything Cancel triggers finds no gesture in
    // progress.
    if (MapTool* tool = std::exchange(m_tool, nullptr))
        tool->Cancel();
}

void CMapView::mousePressEvent(QMouseEvent* event)
{
    // A right press opens the context menu and never starts a gesture.
    if (event->button() == Qt::RightButton) {
        ContextMenu()->popup(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    CancelGesture();  // a press while another gesture lasts (its release was lost) begins anew
    const MapToolEvent e = ToolEvent(*event);
    // The first tool whose Press accepts owns the gesture until it is released or cancelled.
    for (const std::unique_ptr<MapTool>& tool : m_tools)
        if (tool->Press(e)) {
            m_tool = tool.get();
            break;
        }
}

void CMapView::mouseMoveEvent(QMouseEvent* event)
{
    const MapToolEvent e = ToolEvent(*event);
    // Without a gesture, moves only track the hovered room for the status text.
    if (m_tool)
        m_tool->Move(e);
    else
        SetHover(RoomAt(e.map.x(), e.map.y()));
}

void CMapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_tool)
        return;
    // m_tool is cleared before Release runs, so a relayout or CancelGesture started by the release
    // cannot cancel the tool that just finished.
    std::exchange(m_tool, nullptr)->Release(ToolEvent(*event));
}

// Keys held make no difference: no double click changes more than the room under the pointer.
void CMapView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    CancelGesture();
    const MapToolEvent e = ToolEvent(*event);
    // The first tool that takes the double click ends the search.
    for (const std::unique_ptr<MapTool>& tool : m_tools)
        if (tool->DoubleClick(e))
            break;
}

QString CMapView::StatusText() const
{
    if (m_hover)
        return FromModel(m_hover->Describe(Diku::Title));
    const int overlaps = m_layout.OverlapCount();
    // Without a hovered room, the status reports overlaps only, and is empty when there are none.
    if (overlaps == 0)
        return QString();
    return overlaps == 1 ? QStringLiteral("1 room overlaps another room")
                         : QStringLiteral("%1 rooms overlap another room").arg(overlaps);
}

void CMapView::ShowStatus()
{
    const QString text = StatusText();
    // An unchanged text is neither shown again nor signalled.
    if (text == m_status)
        return;
    m_status = text;
    // The text goes to the main window's status bar when the top-level window is one, and the
    // signal is always emitted.
    if (auto* frame = qobject_cast<QMainWindow*>(window()))
        frame->statusBar()->showMessage(text);
    emit statusTextChanged(text);
}

void CMapView::SetHover(Room* room)
{
    if (room == m_hover)
        return;
    m_hover = room;
    ShowStatus();
}

void CMapView::OnActivateView()
{
    setFocus();
}

// ---- changes to the records: every one goes through SetPlaces, DrawNewRoom or DeleteRoom

void CMapView::SetPlaces(const std::vector<Place>& places, const std::string& text)
{
    // No places means no command and no relayout.
    if (places.empty())
        return;
    // One room moved by hand is "Move Room #N", so that the steps of one drag merge into one.
    auto command = places.size() == 1 && text.empty()
                       ? std::make_unique<Diku::SetLayoutCommand>(*places[0].room, places[0].rect, places[0].level)
                       : std::make_unique<Diku::SetLayoutCommand>(text);
    if (places.size() > 1 || !text.empty())
        for (const Place& p : places)
            command->Add(*p.room, Diku::SetLayoutCommand::Place{p.level, p.rect});
    // A command left empty is not performed, so it adds no empty undo step.
    if (!command->Empty())
        PerformEdit(m_rooms, std::move(command));
    // The relayout happens at once rather than on the timer, so a tool reads the new rectangles
    // straight after the call.
    LayoutRooms();
}

Room* CMapView::DrawNewRoom(int level, const MapRect& rect)
{
    // The new room takes the file's next vnum, the page's zone unless all zones are shown, and the
    // drawn rectangle as its stored place.
    auto room = m_rooms->MakeItem();
    room->SetVnum(m_rooms->NextVnum());
    if (m_zone != Diku::AllZones)
        static_cast<Room&>(*room).zone = m_zone;  // drawn on this zone's page, so of this zone
    static_cast<Room&>(*room).SetLayout(level, rect.top, rect.bottom, rect.left, rect.right);
    auto command = std::make_unique<Diku::AddRecordCommand>(*m_rooms, std::move(room), "Draw");
    // A reference to the command is kept before the move, so its record can be returned after the
    // document takes ownership.
    Diku::AddRecordCommand& added = *command;
    PerformEdit(m_rooms, std::move(command));
    LayoutRooms();
    return static_cast<Room*>(added.Record());
}

bool CMapView::FollowStubAt(QPoint mapPoint)
{
    const Diku::PlacedExit* stub = StubAt(mapPoint);
    if (!stub)
        return false;
    // Copied, because following the exit may rebuild the layout that the pointer points into.
    const Diku::PlacedExit exit = *stub;  // the layout may be rebuilt on the way
    FollowExit(exit);
    return true;
}

void CMapView::MoveRoom(Room& room, const MapRect& rect)
{
    const Diku::PlacedRoom* placed = m_layout.Find(&room);
    // A room that had only an automatic place gets one of its own once the builder moves it.
    if (placed && (!(rect == placed->rect) || !placed->stored))
        SetPlaces({Place{&room, placed->level, rect}});
}

void CMapView::DrawRoom(const MapRect& rect)
{
    // Drawing while all levels are shown puts the room on level 1.
    if (m_rooms)
        DrawNewRoom(m_level == Diku::AllLevels ? 1 : m_level, rect);
}

// Asks for the exits of a link drawn on the map. The directions are guessed from where the map
// shows the rooms, which for a room without a position of its own is not in the room.
void CMapView::LinkRooms(Room& from, Room& to)
{
    const MapRect a = PlaceOf(&from), b = PlaceOf(&to);
    ::CNewExitDialog dialog(from, to, this, Diku::GuessDirection(a, b), Diku::GuessDirection(b, a));
    AskerOf(this).RunDialog(dialog);
}

void CMapView::EditRoom(Room& room)
{
    room.Edit(AskerOf(this), static_cast<QWidget*>(this));
}

void CMapView::ShowBand(const QRect& windowRect)
{
    m_band->setGeometry(windowRect);
    m_band->show();
}

void CMapView::HideBand()
{
    m_band->hide();
}

void CMapView::Repaint()
{
    viewport()->update();
}

void CMapView::DeleteRoom(Room* room)
{
    // No relayout happens here: the file's ItemRemoving notification clears the room pointers and
    // schedules the rebuild.
    PerformEdit(m_rooms, std::make_unique<Diku::RemoveRecordCommand>(*m_rooms, *room, "Delete"));
}

void CMapView::EditSelected()
{
    if (m_selected)
        EditRoom(*m_selected);
}

void CMapView::ClearSelected()
{
    Room* room = m_selected;
    if (!room || !m_rooms)
        return;
    // The selection is dropped before the delete, so the frame and the commands no longer refer to
    // the room.
    Select(nullptr);
    DeleteRoom(room);
}

void CMapView::EnsureLayoutCurrent()
{
    // The page commands read m_layout, so any pending rebuild is done first.
    if (m_layoutScheduled || m_pagesStale)
        LayoutRooms();
}

std::string CMapView::PageRoomsText(std::size_t count) const
{
    // For example, a count of 1 gives "1 Room in Harbour", and 3 gives "3 Rooms in Harbour".
    const QString rooms = count == 1 ? QStringLiteral("1 Room") : QStringLiteral("%1 Rooms").arg(count);
    return ToModel(QStringLiteral("%1 in %2").arg(rooms, ZoneName(m_zone)));
}

// Rooms go back to automatic places; those that had none have nothing to forget.
void CMapView::ClearPagePositions()
{
    if (!m_rooms)
        return;
    EnsureLayoutCurrent();
    std::vector<Place> places;
    for (const Diku::PlacedRoom& p : m_layout.Rooms())
        if (p.room && p.room->IsPlaced())
            places.push_back({p.room, p.room->level, MapRect{}});
    SetPlaces(places, "Clear Positions of " + PageRoomsText(places.size()));
}

// Rooms with automatic places already stand on the grid of the rooms they hang from.
void CMapView::SnapPageToGrid()
{
    if (!m_rooms)
        return;
    EnsureLayoutCurrent();
    std::vector<Place> places;
    for (const Diku::PlacedRoom& p : m_layout.Rooms()) {
        if (!p.room || !p.room->IsPlaced())
            continue;
        const MapRect stored = Diku::RoomRect(*p.room);
        const MapRect snapped = Diku::SnapToGrid(stored);
        // Only rooms that the snap actually moves are recorded.
        if (!(snapped == stored))
            places.push_back({p.room, p.room->level, snapped});
    }
    SetPlaces(places, "Snap " + PageRoomsText(places.size()) + " to Grid");
}

void CMapView::TidyLayout()
{
    if (!m_rooms)
        return;
    EnsureLayoutCurrent();
    Diku::RoomLayout fresh;
    // A separate layout of the same page, built with the extra flag set, supplies the new places;
    // the shown layout changes only when SetPlaces rebuilds it.
    fresh.BuildPage(*m_rooms, m_pages, m_zone, true);
    std::vector<Place> places;
    for (const Diku::PlacedRoom& p : fresh.Rooms())
        if (p.room)
            places.push_back({p.room, p.level, p.rect});
    SetPlaces(places, ToModel(QStringLiteral("Tidy Layout of %1").arg(ZoneName(m_zone))));
    // The selected room has probably moved, so the view follows it.
    if (m_selected)
        CenterOnMap(QPoint(PlaceOf(m_selected).Center().x, PlaceOf(m_selected).Center().y));
}

// The page commands are offered only where they would change something.
void CMapView::UpdatePageActions()
{
    bool anyStored = false, anyOffGrid = false;
    for (const Diku::PlacedRoom& p : m_layout.Rooms()) {
        if (!p.room || !p.room->IsPlaced())
            continue;
        anyStored = true;
        const MapRect stored = Diku::RoomRect(*p.room);
        if (!(Diku::SnapToGrid(stored) == stored)) {
            anyOffGrid = true;
            // Once a room off the grid is found, anyStored is already true, so the scan can stop.
            break;
        }
    }
    m_clearPositions->setEnabled(anyStored);
    m_snapToGrid->setEnabled(anyOffGrid);
    // Tidying needs at least one room on the page.
    m_tidyLayout->setEnabled(m_layout.Count() > 0);
}

bool CMapView::ExportTo(const QString& path, QString* error) const
{
    // Exports only the shown page and level, with page names from ZoneName.
    return ExportMap(m_layout, m_level, path, error, PageNamer());
}

bool CMapView::ExportAtlasTo(const QString& path, QString* error) const
{
    if (!m_rooms) {
        if (error)
            *error = QStringLiteral("There are no rooms to draw.");
        return false;
    }
    return ExportAtlas(
        *m_rooms,
        [this](int zone) {
            const QString name = ZoneName(zone);
            // Fallback names become empty strings, so the atlas gets a name only for zones that
            // have one.
            return name.startsWith(QLatin1String("zone ")) ? std::string() : name.toStdString();
        },
        path, error);
}

void CMapView::ExportAtlasDialog()
{
    QString path = ChooseSaveFile(AskerOf(this), this, QStringLiteral("Export Atlas"), QString(),
                                  QStringLiteral("PDF document (*.pdf)"));
    if (path.isEmpty())
        return;
    // A file name without an extension gets ".pdf".
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    QString error;
    // The wait cursor is restored before any warning, so the warning is not shown under it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = ExportAtlasTo(path, &error);
    QApplication::restoreOverrideCursor();
    if (!ok)
        TellWarning(AskerOf(this), this, QStringLiteral("Export Atlas"), error);
}

void CMapView::ExportMapDialog()
{
    QString filter;
    const QString path = ChooseSaveFile(AskerOf(this), this, QStringLiteral("Export Map"), QString(),
                                        QStringLiteral("PNG image (*.png);;SVG drawing (*.svg)"), &filter);
    if (path.isEmpty())
        return;
    QString target = path;
    if (QFileInfo(target).suffix().isEmpty())
        target += filter.startsWith(QLatin1String("SVG")) ? QStringLiteral(".svg") : QStringLiteral(".png");
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = ExportTo(target, &error);
    QApplication::restoreOverrideCursor();
    if (!ok)
        TellWarning(AskerOf(this), this, QStringLiteral("Export Map"), error);
}

bool CMapView::CommandEnabled(int id) const
{
    return m_commands.Enabled(id);
}

bool CMapView::RunCommand(int id)
{
    return m_commands.Run(id);
}

QMenu* CMapView::ContextMenu()
{
    // The menu is built once, on first use, and kept as a child of the view.
    if (!m_menu) {
        m_menu = new QMenu(this);
        const struct {
            const char* text;
            int id;
        } entries[] = {{"&Edit Room\tCtrl+E", ID_EDIT_EDIT}, {"&Delete Room\tDel", ID_EDIT_CLEAR}};
        for (const auto& e : entries) {
            QAction* action = m_menu->addAction(QString::fromLatin1(e.text));
            // The command id stored as data marks the entries whose enabled state follows the
            // command table.
            action->setData(e.id);
            const int id = e.id;
            connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        }
        m_menu->addSeparator();
        m_menu->addActions(m_viewActions);
        m_menu->addSeparator();
        m_menu->addAction(QStringLiteral("E&xport Map..."), this, &CMapView::ExportMapDialog);
        m_menu->addAction(QStringLiteral("Export A&tlas..."), this, &CMapView::ExportAtlasDialog);
    }
    // Enabled states are refreshed every time the menu opens; entries without data keep their own
    // state.
    for (QAction* action : m_menu->actions())
        if (action->data().isValid())
            action->setEnabled(CommandEnabled(action->data().toInt()));
    return m_menu;
}

} // namespace Quorvane
