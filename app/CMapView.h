#pragma once
// The room map: rooms as boxes on a zoomable plane, exits as lines, teleports as dotted red lines;
// select, move, resize, draw, link, edit and delete rooms with the mouse. Each mouse gesture is a
// tool of its own (map/SelectMoveTool, map/DrawTool, map/LinkTool); the view picks the tool a press
// begins and hands it the rest of the gesture.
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
#include "ViewCommands.h"
#include "map/MapPainter.h"
#include "map/MapTool.h"
#include "map/SelectMoveTool.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QRubberBand;

namespace Quorvane {

class CMapView : public QAbstractScrollArea, public DocumentView, public Diku::MClient, private MapToolHost {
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
    Diku::MapRect PlaceOf(const Diku::Room* room) const override;
    // The first room shown at a map point, on the level shown.
    Diku::Room* RoomAt(int x, int y) const override;
    void Select(Diku::Room* room) override;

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

    // Zoom and level commands with their keys, then the commands that place the rooms of the page
    // (Clear Positions, Snap to Grid, Tidy Layout), for the View menu; a separator between.
    const QList<QAction*>& ViewActions() const { return m_viewActions; }
    // The rooms of the page go back to automatic places, snap to the grid, or are laid out anew:
    // each one step of the undo history, named after what it did. The View menu's items call these.
    void ClearPagePositions();
    void SnapPageToGrid();
    void TidyLayout();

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

    Diku::Room* Selected() const override { return m_selected; }
    Diku::Room* Hover() const { return m_hover; }
    Diku::DikuFile<Diku::Room>* Rooms() const { return m_rooms; }
    const SelectionFrame* Frame() const { return m_frame.get(); }
    // The tool of the gesture in progress; none between gestures.
    const MapTool* CurrentTool() const { return m_tool; }
    // The scrollable size of the whole picture at the present zoom.
    QSize ScrollSize() const { return m_scrollSize; }
    QPoint ScrollPosition() const;
    QPoint ToMap(QPoint windowPoint) const override;
    QPoint ToWindow(QPoint mapPoint) const override;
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

    // What the tools ask of the map.
    bool FollowStubAt(QPoint mapPoint) override;
    void MoveRoom(Diku::Room& room, const Diku::MapRect& rect) override;
    void DrawRoom(const Diku::MapRect& rect) override;
    void LinkRooms(Diku::Room& from, Diku::Room& to) override;
    void EditRoom(Diku::Room& room) override;
    void ShowBand(const QRect& windowRect) override;
    void HideBand() override;
    void Repaint() override;
    MapToolEvent ToolEvent(const QMouseEvent& event) const;
    // Drops the gesture in progress, if any, changing nothing.
    void CancelGesture();
    void BuildCommands();
    void UpdatePageActions();
    // "3 Rooms in Midgaard": what a command over the page's rooms changed, for its undo text.
    std::string PageRoomsText(std::size_t count) const;
    void EnsureLayoutCurrent();

    void ScheduleLayout();
    void UpdateZones();
    void BuildActions();
    std::function<QString(int)> PageNamer() const;
    void UpdateScrollBars();
    // What the legend takes of the window's lower right corner, with its gap.
    QSize LegendRoom() const;
    void UpdateLegend();
    void UpdateLevels();
    void CenterOnMap(QPoint mapPoint);
    void EnsureVisible(const Diku::MapRect& rect);
    void CentreAtStart();
    void EditSelected();
    void ClearSelected();
    void SetHover(Diku::Room* room);
    void ShowStatus();
    void BuildBar();

    Diku::Room* m_selected = nullptr;
    Diku::Room* m_hover = nullptr;
    Diku::Room* m_here = nullptr;
    std::unique_ptr<SelectionFrame> m_frame;  // the selected room's, as it stands
    // The gesture tools, in the order a press is offered to them; the first to take it gets the
    // rest of that gesture.
    std::vector<std::unique_ptr<MapTool>> m_tools;
    MapTool* m_tool = nullptr;
    ViewCommands m_commands;
    Diku::DikuFile<Diku::Room>* m_rooms = nullptr;

    Diku::RoomLayout m_layout;
    LongLineIndex m_longLines;
    Diku::MapPages m_pages;
    bool m_pagesStale = true;
    int m_zone = Diku::AllZones;
    QList<QAction*> m_viewActions;
    QAction* m_clearPositions = nullptr;
    QAction* m_snapToGrid = nullptr;
    QAction* m_tidyLayout = nullptr;
    MapPainter::Legend m_legend;
    QSize m_legendSize;
    QComboBox* m_zoneBox = nullptr;
    bool m_layoutScheduled = false;
    bool m_centred = false;
    QSize m_viewSize;  // the viewport's size before a resize, whose middle the map keeps
    double m_zoom = 1.0;
    int m_level = Diku::AllLevels;
    // The map point at the top-left corner of the scrollable picture.
    QPoint m_origin{-Diku::MapMargin, -Diku::MapMargin};
    QSize m_scrollSize{100, 100};

    QRubberBand* m_band = nullptr;
    QMenu* m_menu = nullptr;
    QWidget* m_bar = nullptr;
    QComboBox* m_levelBox = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QLabel* m_overlapLabel = nullptr;
    QString m_status;
};

} // namespace Quorvane
