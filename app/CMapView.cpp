#include "CMapView.h"

#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QStatusBar>

#include <algorithm>

#include "CommandTable.h"
#include "Commands.h"
#include "Diku/AreFile.h"
#include "ModelText.h"
#include "editors/CNewExitDialog.h"

namespace Quorvane {

using Diku::MapPoint;
using Diku::MapRect;
using Diku::Room;

namespace {

// Win32 rectangles leave out their right and bottom edges; the map keeps that look.
QRect ToQRect(const MapRect& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

QPoint ToQPoint(MapPoint p) { return {p.x, p.y}; }

MapRect Around(MapPoint a, MapPoint b, int margin)
{
    return MapRect{std::min(a.y, b.y) - margin, std::min(a.x, b.x) - margin, std::max(a.y, b.y) + margin,
                   std::max(a.x, b.x) + margin};
}

CMapView::LinkHook& LinkHookRef()
{
    static CMapView::LinkHook hook = [](Room& source, Room& destination, QWidget* parent) {
        ::CNewExitDialog dialog(source, destination, parent);
        dialog.exec();
    };
    return hook;
}

} // namespace

// ---- CLineTracker

bool CLineTracker::Release(QPoint p)
{
    m_current = p;
    if (p.x() == m_endX && p.y() == m_endY)
        return false;
    m_endX = p.x();
    m_endY = p.y();
    return true;
}

// ---- SelectionFrame

QRect SelectionFrame::HandleRect(Hit h) const
{
    const int s = HandleSize;
    const int l = m_rect.left, t = m_rect.top, r = m_rect.right - s, b = m_rect.bottom - s;
    const int cx = (m_rect.left + m_rect.right) / 2 - s / 2, cy = (m_rect.top + m_rect.bottom) / 2 - s / 2;
    switch (h) {
    case TopLeft: return {l, t, s, s};
    case TopRight: return {r, t, s, s};
    case BottomRight: return {r, b, s, s};
    case BottomLeft: return {l, b, s, s};
    case Top: return {cx, t, s, s};
    case Right: return {r, cy, s, s};
    case Bottom: return {cx, b, s, s};
    case Left: return {l, cy, s, s};
    default: return {};
    }
}

SelectionFrame::Hit SelectionFrame::HitTest(QPoint p) const
{
    for (int h = TopLeft; h <= Left; ++h) {
        if (HandleRect(static_cast<Hit>(h)).contains(p))
            return static_cast<Hit>(h);
    }
    return m_rect.Contains(p.x(), p.y()) ? Body : Nothing;
}

void SelectionFrame::BeginDrag(Hit hit, QPoint p)
{
    m_hit = hit;
    m_dragStart = p;
    m_dragOrigin = m_rect;
    m_tracked = m_rect;
}

void SelectionFrame::DragTo(QPoint p)
{
    const int dx = p.x() - m_dragStart.x();
    const int dy = p.y() - m_dragStart.y();
    MapRect r = m_dragOrigin;
    const bool moveLeft = m_hit == TopLeft || m_hit == BottomLeft || m_hit == Left || m_hit == Body;
    const bool moveRight = m_hit == TopRight || m_hit == BottomRight || m_hit == Right || m_hit == Body;
    const bool moveTop = m_hit == TopLeft || m_hit == TopRight || m_hit == Top || m_hit == Body;
    const bool moveBottom = m_hit == BottomLeft || m_hit == BottomRight || m_hit == Bottom || m_hit == Body;
    if (moveLeft)
        r.left += dx;
    if (moveRight)
        r.right += dx;
    if (moveTop)
        r.top += dy;
    if (moveBottom)
        r.bottom += dy;
    // A resized frame stops at its opposite edge instead of turning inside out.
    if (m_hit != Body) {
        if (moveLeft)
            r.left = std::min(r.left, r.right);
        if (moveRight)
            r.right = std::max(r.right, r.left);
        if (moveTop)
            r.top = std::min(r.top, r.bottom);
        if (moveBottom)
            r.bottom = std::max(r.bottom, r.top);
    }
    m_tracked = r;
}

// ---- CMapView

CMapView::LinkHook CMapView::SetLinkHook(LinkHook hook)
{
    LinkHook previous = std::move(LinkHookRef());
    LinkHookRef() = std::move(hook);
    return previous;
}

CMapView::CMapView(Document* doc, QWidget* parent) : QAbstractScrollArea(parent), DocumentView(doc)
{
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_band = new QRubberBand(QRubberBand::Rectangle, viewport());
    m_band->hide();
}

CMapView::~CMapView() = default;

void CMapView::SetRooms(Diku::DikuFile<Room>* rooms)
{
    if (m_rooms)
        Unwatch(m_rooms);
    Select(nullptr);
    m_hover = nullptr;
    m_rooms = rooms;
    m_indexDirty = true;
    if (m_rooms)
        Watch(m_rooms);
    viewport()->update();
}

void CMapView::OnInitialUpdate()
{
    m_scrollSize = QSize(100, 100);
    if (!m_rooms) {
        Document* doc = GetDocument();
        if (Diku::AreFile* area = doc ? doc->AreaFile() : nullptr)
            m_rooms = &area->rooms;
    }
    if (m_rooms)
        Watch(m_rooms);
    LayoutRooms();
}

void CMapView::LayoutRooms()
{
    if (!m_rooms) {
        UpdateScrollBars();
        return;
    }
    const Diku::LayoutResult result = Diku::LayoutRooms(*m_rooms);
    m_scrollSize = QSize(result.totalWidth, result.totalHeight);
    UpdateScrollBars();
}

void CMapView::UpdateScrollBars()
{
    const QSize page = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, m_scrollSize.width() - page.width()));
    horizontalScrollBar()->setPageStep(std::max(1, page.width()));
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, m_scrollSize.height() - page.height()));
    verticalScrollBar()->setPageStep(std::max(1, page.height()));
    verticalScrollBar()->setSingleStep(20);
}

QPoint CMapView::ScrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

Room* CMapView::RoomAt(int x, int y) const
{
    return m_rooms ? Diku::RoomAt(*m_rooms, x, y) : nullptr;
}

void CMapView::Select(Room* room)
{
    m_tracker.reset();
    m_selected = room;
    if (room)
        m_tracker = std::make_unique<SelectionFrame>(Diku::RoomRect(*room));
    viewport()->update();
    CommandState::Changed();
}

const Diku::RoomIndex& CMapView::Index()
{
    if (m_indexDirty && m_rooms) {
        m_index.Build(*m_rooms);
        m_indexDirty = false;
    }
    return m_index;
}

void CMapView::OnNotify(Diku::MProvider* source, int code, int hint)
{
    if (!m_rooms || source != static_cast<Diku::MProvider*>(m_rooms))
        return;
    switch (code) {
    case Diku::Destroyed:
        Unwatch(m_rooms);
        m_rooms = nullptr;
        m_line.reset();
        Select(nullptr);
        m_hover = nullptr;
        m_index.Clear();
        return;
    case Diku::ItemRemoving:
        if (hint >= 0 && hint < m_rooms->Count()) {
            Room* leaving = m_rooms->Get(hint);
            if (leaving == m_selected) {
                m_line.reset();
                Select(nullptr);
            }
            if (leaving == m_hover)
                m_hover = nullptr;
        }
        [[fallthrough]];
    case Diku::ItemAdded:
    case Diku::ItemChanged:
        m_indexDirty = true;
        viewport()->update();
        return;
    default:
        return;
    }
}

// ---- painting

void CMapView::paintEvent(QPaintEvent* event)
{
    LayoutRooms();
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Qt::white);
    const QPoint scroll = ScrollPosition();
    painter.translate(-scroll);
    PaintMap(painter, event->rect().translated(scroll));
    painter.resetTransform();
    if (m_line) {
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawLine(m_line->Start(), m_line->Current());
    }
}

void CMapView::PaintMap(QPainter& painter, const QRect& visibleRect)
{
    if (!m_rooms)
        return;
    const MapRect visible{visibleRect.top(), visibleRect.left(), visibleRect.bottom(), visibleRect.right()};
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    const int count = m_rooms->Count();
    for (int i = 0; i < count; ++i)
        DrawRoom(painter, *m_rooms->Get(i), visible);
    for (int i = 0; i < count; ++i) {
        const Room& room = *m_rooms->Get(i);
        DrawExits(painter, room, visible);
        DrawTeleport(painter, room, visible);
    }
}

void CMapView::DrawRoom(QPainter& p, Room& room, const MapRect& visible)
{
    MapRect r = Diku::RoomRect(room);
    const bool framed = &room == m_selected && m_tracker;
    if (framed) {
        if (m_tracker->Dragging())
            r = m_tracker->Tracked();
        else
            m_tracker->SetRect(r);
    }
    const MapRect outer{r.top - SelectionFrame::HandleSize, r.left - SelectionFrame::HandleSize,
                        r.bottom + SelectionFrame::HandleSize, r.right + SelectionFrame::HandleSize};
    if (!outer.Intersects(visible))
        return;
    const QRect box = ToQRect(r);
    if (framed) {
        p.save();
        p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        p.setBrush(Qt::white);
        p.drawRect(box);
        const int s = SelectionFrame::HandleSize;
        const int cx = (r.left + r.right) / 2 - s / 2, cy = (r.top + r.bottom) / 2 - s / 2;
        const QRect handles[] = {{r.left, r.top, s, s},        {r.right - s, r.top, s, s},
                                 {r.right - s, r.bottom - s, s, s}, {r.left, r.bottom - s, s, s},
                                 {cx, r.top, s, s},            {r.right - s, cy, s, s},
                                 {cx, r.bottom - s, s, s},     {r.left, cy, s, s}};
        for (const QRect& h : handles)
            p.fillRect(h, Qt::black);
        p.restore();
    } else {
        p.drawRect(box);
    }
    const QRect inner(QPoint(r.left + 1, r.top + 1), QPoint(r.right - 2, r.bottom - 2));
    p.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("#%1").arg(room.GetVnum()));
}

void CMapView::DrawExits(QPainter& p, const Room& room, const MapRect& visible)
{
    if (room.exits.empty())
        return;
    const MapRect from = Diku::RoomRect(room);
    const Diku::RoomIndex& index = Index();
    for (const Diku::Exit& exit : room.exits) {
        const Room* destination = index.Find(exit.toRoom);
        const MapPoint anchor = Diku::ExitAnchor(from, exit.direction);
        const MapPoint end = Diku::ExitLineEnd(from, exit.direction, destination);
        if (!Around(anchor, end, 4).Intersects(visible))
            continue;
        const Diku::ExitMarkers markers = Diku::ExitMarkersAt(anchor, exit.direction);
        for (int m = 0; m < markers.count; ++m)
            p.fillRect(ToQRect(markers.rects[static_cast<std::size_t>(m)]), Qt::black);
        p.drawLine(ToQPoint(anchor), ToQPoint(end));
    }
}

void CMapView::DrawTeleport(QPainter& p, const Room& room, const MapRect& visible)
{
    if (room.teleRoom == 0)
        return;
    const MapRect from = Diku::RoomRect(room);
    const MapPoint start = Diku::TeleportPoint(from);
    const MapPoint end = Diku::TeleportLineEnd(from, Index().Find(room.teleRoom));
    if (!Around(start, end, 3).Intersects(visible))
        return;
    const QPen previous = p.pen();
    p.setPen(QPen(QColor(255, 0, 0), 1, Qt::DotLine));
    p.drawLine(ToQPoint(start), ToQPoint(end));
    p.fillRect(QRect(QPoint(start.x - 2, start.y - 2), QPoint(start.x + 1, start.y + 1)), QColor(255, 0, 0));
    p.setPen(previous);
}

void CMapView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CMapView::scrollContentsBy(int, int)
{
    viewport()->update();
}

// ---- mouse

void CMapView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        ContextMenu()->popup(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint map = ToMap(p);
    Select(RoomAt(map.x(), map.y()));
    if (!m_selected) {
        m_banding = true;
        m_bandOrigin = p;
        m_band->setGeometry(QRect(p, QSize()));
        m_band->show();
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        const MapRect r = Diku::RoomRect(*m_selected);
        const QPoint center = ToWindow(QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        m_line = std::make_unique<CLineTracker>(center, p);
        viewport()->update();
        return;
    }
    const SelectionFrame::Hit hit = m_tracker->HitTest(map);
    if (hit != SelectionFrame::Nothing)
        m_tracker->BeginDrag(hit, map);
}

void CMapView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (m_banding) {
        m_band->setGeometry(QRect(m_bandOrigin, p).normalized());
        return;
    }
    if (m_line) {
        m_line->Move(p);
        viewport()->update();
        return;
    }
    const QPoint map = ToMap(p);
    if (m_tracker && m_tracker->Dragging()) {
        m_tracker->DragTo(map);
        viewport()->update();
        return;
    }
    SetHover(RoomAt(map.x(), map.y()));
}

void CMapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    if (m_banding) {
        m_banding = false;
        m_band->hide();
        const QRect band = QRect(m_bandOrigin, p).normalized();
        if (m_rooms && p.x() != m_bandOrigin.x() && p.y() != m_bandOrigin.y()) {
            const QPoint scroll = ScrollPosition();
            auto* room = static_cast<Room*>(m_rooms->NewItem());
            room->SetLayout(1, band.top() + scroll.y(), band.bottom() + scroll.y(), band.left() + scroll.x(),
                            band.right() + scroll.x());
            viewport()->update();
        }
        return;
    }
    if (m_line) {
        std::unique_ptr<CLineTracker> line = std::move(m_line);
        viewport()->update();
        if (!line->Release(p) || !m_selected)
            return;
        const QPoint end = ToMap(line->End());
        if (Room* destination = RoomAt(end.x(), end.y()))
            LinkHookRef()(*m_selected, *destination, this);
        return;
    }
    if (m_tracker && m_tracker->Dragging()) {
        m_tracker->DragTo(ToMap(p));
        const MapRect r = m_tracker->Tracked();
        m_tracker->EndDrag();
        // Through SetLayout, so that the area learns of it and asks to be saved.
        if (m_selected && !(r == Diku::RoomRect(*m_selected)))
            m_selected->SetLayout(m_selected->level, r.top, r.bottom, r.left, r.right);
        viewport()->update();
    }
}

void CMapView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint map = ToMap(event->position().toPoint());
    if (m_selected && Diku::RoomRect(*m_selected).Contains(map.x(), map.y()))
        EditSelected();
    else if (event->modifiers() & Qt::ControlModifier)
        ClearAllPositions();
    else if (event->modifiers() & Qt::ShiftModifier)
        SnapAllToGrid();
}

void CMapView::SetHover(Room* room)
{
    if (room == m_hover)
        return;
    m_hover = room;
    const QString text = room ? FromModel(room->Describe(Diku::Title)) : QString();
    if (auto* frame = qobject_cast<QMainWindow*>(window()))
        frame->statusBar()->showMessage(text);
    emit statusTextChanged(text);
}

void CMapView::OnActivateView()
{
    setFocus();
}

// ---- commands

void CMapView::EditSelected()
{
    if (m_selected)
        m_selected->Edit(static_cast<QWidget*>(this));
}

void CMapView::ClearSelected()
{
    Room* room = m_selected;
    if (!room || !m_rooms)
        return;
    Select(nullptr);
    std::unique_ptr<Diku::DikuItem> gone = m_rooms->Remove(room);
}

// Both whole-map edits go through SetLayout: the area then knows it has something to save.
void CMapView::ClearAllPositions()
{
    if (!m_rooms)
        return;
    for (int i = 0; i < m_rooms->Count(); ++i) {
        Room& r = *m_rooms->Get(i);
        r.SetLayout(r.level, 0, 0, 0, 0);
    }
    viewport()->update();
}

void CMapView::SnapAllToGrid()
{
    if (!m_rooms)
        return;
    for (int i = 0; i < m_rooms->Count(); ++i) {
        Room& r = *m_rooms->Get(i);
        const int left = (r.left + 5) / 10 * 10;
        const int top = (r.top + 5) / 10 * 10;
        r.SetLayout(r.level, top, top + Diku::RoomSize, left, left + Diku::RoomSize);
    }
    viewport()->update();
}

bool CMapView::CommandEnabled(int id) const
{
    return (id == ID_EDIT_EDIT || id == ID_EDIT_CLEAR) && m_selected != nullptr;
}

bool CMapView::RunCommand(int id)
{
    if (!CommandEnabled(id))
        return false;
    if (id == ID_EDIT_EDIT)
        EditSelected();
    else
        ClearSelected();
    return true;
}

QMenu* CMapView::ContextMenu()
{
    if (!m_menu) {
        m_menu = new QMenu(this);
        const struct {
            const char* text;
            int id;
        } entries[] = {{"&Edit Room\tCtrl+E", ID_EDIT_EDIT}, {"&Delete Room\tDel", ID_EDIT_CLEAR}};
        for (const auto& e : entries) {
            QAction* action = m_menu->addAction(QString::fromLatin1(e.text));
            action->setData(e.id);
            const int id = e.id;
            connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        }
    }
    for (QAction* action : m_menu->actions())
        action->setEnabled(CommandEnabled(action->data().toInt()));
    return m_menu;
}

} // namespace Quorvane
