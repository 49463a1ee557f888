#pragma once
// Drawing a new room: a press on empty map, a rubber band dragged open, a room where it is released.

#include "map/MapTool.h"

namespace Quorvane {

class DrawTool : public MapTool {
public:
    using MapTool::MapTool;

    // Takes any press; offered last, so it gets the presses on empty map.
    bool Press(const MapToolEvent& event) override;
    void Move(const MapToolEvent& event) override;
    void Release(const MapToolEvent& event) override;
    void Cancel() override;

private:
    QPoint m_origin;
    bool m_active = false;
};

} // namespace Quorvane
