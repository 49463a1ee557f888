#pragma once
// The map's gestures. Each is a small tool that follows the mouse from a press to its release and
// changes records only by asking the map it works on; the map view offers each press to its tools
// in turn, and the one that takes it gets the moves and the release of that gesture.

#include <QPoint>
#include <QRect>
#include <Qt>

#include "Diku/RoomLayout.h"

class QPainter;

namespace Diku {
class Room;
}

namespace Quorvane {

// What a tool may see of the map and ask of it. Every edit a gesture ends in is one step of the
// document's undo history, made by the map.
class MapToolHost {
public:
    virtual ~MapToolHost() = default;

    virtual QPoint ToMap(QPoint windowPoint) const = 0;
    virtual QPoint ToWindow(QPoint mapPoint) const = 0;
    // The first room shown at a map point, on the level shown.
    virtual Diku::Room* RoomAt(int x, int y) const = 0;
    virtual Diku::MapRect PlaceOf(const Diku::Room* room) const = 0;
    virtual Diku::Room* Selected() const = 0;
    virtual void Select(Diku::Room* room) = 0;
    // Follows the exit whose stub lies at a map point; false when none does.
    virtual bool FollowStubAt(QPoint mapPoint) = 0;

    // The room moved or resized to a rectangle; nothing when it stands there already.
    virtual void MoveRoom(Diku::Room& room, const Diku::MapRect& rect) = 0;
    // A new room drawn over a rectangle of the level shown.
    virtual void DrawRoom(const Diku::MapRect& rect) = 0;
    // Exits between two rooms, as the builder chooses them.
    virtual void LinkRooms(Diku::Room& from, Diku::Room& to) = 0;
    virtual void EditRoom(Diku::Room& room) = 0;

    // The rubber band of a room being drawn, in window coordinates.
    virtual void ShowBand(const QRect& windowRect) = 0;
    virtual void HideBand() = 0;
    virtual void Repaint() = 0;
};

struct MapToolEvent {
    QPoint window;  // the pointer in window coordinates
    QPoint map;     // the same point on the map
    Qt::KeyboardModifiers modifiers;
};

class MapTool {
public:
    explicit MapTool(MapToolHost& host) : m_host(host) {}
    virtual ~MapTool() = default;
    MapTool(const MapTool&) = delete;
    MapTool& operator=(const MapTool&) = delete;

    // A press of the left button: true when the tool takes the gesture.
    virtual bool Press(const MapToolEvent& event) = 0;
    virtual void Move(const MapToolEvent&) {}
    // Ends the gesture.
    virtual void Release(const MapToolEvent&) {}
    // A double click of the left button, whatever keys are held: true when the tool used it.
    virtual bool DoubleClick(const MapToolEvent&) { return false; }
    // A key pressed while the gesture lasts: true when it ended the gesture. Escape drops it.
    virtual bool Key(int key)
    {
        if (key != Qt::Key_Escape)
            return false;
        Cancel();
        return true;
    }
    // Drops the gesture in progress and changes nothing.
    virtual void Cancel() {}

    // What the gesture shows over the map, drawn in window coordinates.
    virtual void PaintOverlay(QPainter&) const {}
    // While the gesture moves or resizes the selected room: where its frame is now.
    virtual bool Tracking(Diku::MapRect&) const { return false; }

protected:
    MapToolHost& Host() const { return m_host; }

private:
    MapToolHost& m_host;
};

} // namespace Quorvane
