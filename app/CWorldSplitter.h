#pragma once
// The window of a room file opened alone: the rooms list on the left, a simulator console on the right.

#include <QSplitter>

namespace Quorvane {

class CRoomsDoc;
class CRoomsView;
class CSimView;

class CWorldSplitter : public QSplitter {
    Q_OBJECT
public:
    explicit CWorldSplitter(CRoomsDoc* doc, QWidget* parent = nullptr);

    CRoomsView* RoomsView() const { return m_rooms; }
    CSimView* SimView() const { return m_sim; }

    // How a room file is first seen, once its views are filled: its first room selected. The
    // document manager calls it on a new window.
    Q_INVOKABLE void ShowFirstView();

private:
    CRoomsView* m_rooms;
    CSimView* m_sim;
};

} // namespace Quorvane
