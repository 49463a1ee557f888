#pragma once
// The room map: rooms as boxes on a zoomable plane, exits as lines, teleports as dotted red lines;
// select, move, resize, draw, link, edit and delete rooms with the mouse.
//
// Where rooms stand comes from a Diku::RoomLayout, rebuilt after the rooms change, never while
// painting. Rooms without a position of their own get an automatic place that stays in the
// layout: the map writes a position into a room only when the builder moves, draws or tidies it.

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Diku/RoomLayout.h"
#include "Document.h"
#include "map/MapPainter.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QRubberBand;

namespace Quorvane {

// A line dragged from a fixed start to wherever the pointer is released (window coordinates).
class CLineTracker {
public:
    CLineTracker(QPoint start, QPoint end) : m_startX(start.x()), m_startY(start.y()), m_endX(end.x()), m_endY(end.y()),
        m_current(end) {}
    virtual ~CLineTracker() = default;

    void Move(QPoint p) { m_current = p; }
    // True, with the end stored, when the line was released elsewhere than its previous end.
    bool Release(QPoint p);

    QPoint Start() const { return {m_startX, m_startY}; }
    QPoint End() const { return {m_endX, m_endY}; }
    QPoint Current() const { return m_current; }

private:
    int m_startX, m_startY, m_endX, m_endY;
    QPoint m_current;
};

// The selection frame: a solid outline with resize handles inside, moved or resized by dragging
// its body or a handle. Its rectangle is kept in map coordinates; the view converts.
class SelectionFrame {
public:
    enum Hit { Nothing = -1, TopLeft, TopRight, BottomRight, BottomLeft, Top, Right, Bottom, Left, Body };
    static constexpr int HandleSize = 6;

    explicit SelectionFrame(const Diku::MapRect& r) : m_rect(r) {}

    const Diku::MapRect& Rect() const { return m_rect; }
    void SetRect(const Diku::MapRect& r) { m_rect = r; }
    Hit HitTest(QPoint mapPoint) const;
    QRect HandleRect(Hit h) const;

    // Dragging: the frame follows the pointer from where the drag began; edges never cross.
    void BeginDrag(Hit hit, QPoint mapPoint);
    void DragTo(QPoint mapPoint);
    bool Dragging() const { return m_hit != Nothing; }
    Diku::MapRect Tracked() const { return m_tracked; }
    void EndDrag() { m_hit = Nothing; }

private:
    Diku::MapRect m_rect;
    Diku::MapRect m_tracked;
    Diku::MapRect m_dragOrigin;
    QPoint m_dragStart;
    Hit m_hit = Nothing;
};

class CMapView : public QAbstractScrollArea, public DocumentView, public Diku::MClient {
    Q_OBJECT
public:
    explicit CMapView(Document* doc, QWidget* parent = nullptr);
    ~CMapView() override;

    // The room file shown when the document is no area (a room file opened alone).
    void SetRooms(Diku::DikuFile<Diku::Room>* rooms);

    void OnInitialUpdate() override;
    void OnNotify(Diku::MProvider* source, int code, int hint) override;
    bool CommandEnabled(int id) const override;
    bool RunCommand(int id) override;
    void OnActivateView() override;
    // Selects the room, shows its level and centres it; false when this map does not show it.
    bool ShowRecord(const Diku::DikuItem* item) override;
    const Diku::DikuItem* SelectedRecord() const override;
    // Centres, selects and highlights the first room with that number; false when there is none.
    bool CenterOnRoom(int vnum);

    // Places the rooms anew from their records (automatic places in the layout only).
    void LayoutRooms();
    const Diku::RoomLayout& Layout() const { return m_layout; }
    // The room's rectangle as the map shows it (stored or automatic); all zero when not shown.
    Diku::MapRect PlaceOf(const Diku::Room* room) const;
    // The first room shown at a map point, on the level shown.
    Diku::Room* RoomAt(int x, int y) const;
    void Select(Diku::Room* room);

    // The simulator's room, marked "you are here" and kept in view; none to clear it.
    void SetHere(Diku::Room* room);
    Diku::Room* Here() const { return m_here; }

    // Zoom: device pixels per map unit. Around a window point, or the middle of the window.
    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);
    void SetZoom(double zoom, QPoint around);
    void ZoomIn();
    void ZoomOut();
    // The whole map (of the level shown) in the window.
    void Fit();
    static constexpr double MinZoom = 0.002;
    static constexpr double MaxZoom = 8.0;

    // The zone whose page is shown; each zone is a page with its own layout and levels.
    int Zone() const { return m_zone; }
    const std::vector<int>& Zones() const { return m_pages.Zones(); }
    void SetZone(int zone);
    // "Midgaard", or "zone 30" where no zone record names it.
    QString ZoneName(int zone) const;

    // Moves the selection to the neighbouring room that way (0 to 3: north, east, south, west),
    // through the exit that way when there is one; with nothing selected, selects a room in view.
    void MoveSelection(int direction);

    // Zoom, level and export commands, with their keys, for the View and File menus.
    const QList<QAction*>& ViewActions() const { return m_viewActions; }

    // The level shown, or Diku::AllLevels.
    int Level() const { return m_level; }
    void SetLevel(int level);
    // Page Up and Page Down: the next level up or down.
    void StepLevel(int steps);

    // Writes the map of the level shown as a PNG or SVG picture; false with the reason.
    bool ExportTo(const QString& path, QString* error) const;
    void ExportMapDialog();
    // Every zone of the room file as a PDF atlas; false with the reason.
    bool ExportAtlasTo(const QString& path, QString* error) const;
    void ExportAtlasDialog();
    // The exit whose stub lies at a map point, on the page shown; null when none.
    const Diku::PlacedExit* StubAt(QPoint mapPoint) const;
    // Follows an exit: selects its destination, switching page when it lies on another.
    void FollowExit(const Diku::PlacedExit& exit);

    Diku::Room* Selected() const { return m_selected; }
    Diku::Room* Hover() const { return m_hover; }
    Diku::DikuFile<Diku::Room>* Rooms() const { return m_rooms; }
    const SelectionFrame* Frame() const { return m_tracker.get(); }
    // The scrollable size of the whole picture at the present zoom.
    QSize ScrollSize() const { return m_scrollSize; }
    QPoint ScrollPosition() const;
    QPoint ToMap(QPoint windowPoint) const;
    QPoint ToWindow(QPoint mapPoint) const;
    // The part of the map the window shows, in map coordinates.
    Diku::MapRect VisibleMap() const;
    QMenu* ContextMenu();
    QString StatusText() const;
    // The tooltip of a room: name, sector, flags and exits.
    static QString RoomTip(const Diku::Room& room);

    // Paints the rooms, exits and teleports that touch the visible rectangle (map coordinates),
    // at the zoom given. Public so that the benchmark can paint without a screen.
    void PaintMap(QPainter& painter, const QRect& visible, double zoom);

signals:
    void statusTextChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct Place {
        Diku::Room* room;
        int level;
        Diku::MapRect rect;
    };
    // Every change the map makes to records goes through these few.
    // Each call is one step of the document's undo history; a text names a step of many rooms.
    void SetPlaces(const std::vector<Place>& places, const std::string& text = {});
    Diku::Room* DrawNewRoom(int level, const Diku::MapRect& rect);
    void DeleteRoom(Diku::Room* room);

    void ScheduleLayout();
    void UpdateZones();
    void BuildActions();
    std::function<QString(int)> PageNamer() const;
    void UpdateScrollBars();
    void UpdateLevels();
    void CenterOnMap(QPoint mapPoint);
    void EnsureVisible(const Diku::MapRect& rect);
    void CentreAtStart();
    void EditSelected();
    void ClearSelected();
    void ClearAllPositions();
    void SnapAllToGrid();
    void TidyLayout();
    void SetHover(Diku::Room* room);
    void ShowStatus();
    void BuildBar();

    Diku::Room* m_selected = nullptr;
    Diku::Room* m_hover = nullptr;
    Diku::Room* m_here = nullptr;
    std::unique_ptr<SelectionFrame> m_tracker;
    Diku::DikuFile<Diku::Room>* m_rooms = nullptr;

    Diku::RoomLayout m_layout;
    LongLineIndex m_longLines;
    Diku::MapPages m_pages;
    bool m_pagesStale = true;
    int m_zone = Diku::AllZones;
    QList<QAction*> m_viewActions;
    MapPainter::Legend m_legend;
    QComboBox* m_zoneBox = nullptr;
    bool m_layoutScheduled = false;
    bool m_centred = false;
    QSize m_viewSize;  // the viewport's size before a resize, whose middle the map keeps
    double m_zoom = 1.0;
    int m_level = Diku::AllLevels;
    // The map point at the top-left corner of the scrollable picture.
    QPoint m_origin{-Diku::MapMargin, -Diku::MapMargin};
    QSize m_scrollSize{100, 100};

    std::unique_ptr<CLineTracker> m_line;
    QRubberBand* m_band = nullptr;
    QPoint m_bandOrigin;
    bool m_banding = false;
    QMenu* m_menu = nullptr;
    QWidget* m_bar = nullptr;
    QComboBox* m_levelBox = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QLabel* m_overlapLabel = nullptr;
    QString m_status;
};

} // namespace Quorvane
