#pragma once
// The zone editor's tree: items move by drag and drop (as a child with Ctrl held, else as the
// next sibling of the target), and a right click opens the context menu without selecting.

#include <QTreeWidget>

class QMenu;

class CDragTreeCtl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CDragTreeCtl(QWidget* parent = nullptr);

    void SetContextMenu(QMenu* menu) { m_contextMenu = menu; }
    // Moves the dragged item with its descendants; false (with a beep) when the drop is refused:
    // onto itself, onto one of its descendants or onto its own parent.
    bool MoveItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target, bool asChild);

    // Where a drop puts the dragged item relative to its target.
    enum class Placement { Before, After, Child };
    // A drop in the upper half of an item goes before it, in the lower half after it, and with
    // Ctrl held under it as its last child.
    static Placement PlacementAt(const QRect& itemRect, const QPoint& pos, bool ctrl);
    // As above, but next to its own parent is a real move (out of it) and allowed; only making an
    // item the child of its own parent again is refused.
    bool MoveItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target, Placement placement);

signals:
    // An item was moved by a drop.
    void itemMoved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QMenu* m_contextMenu = nullptr;
    QTreeWidgetItem* m_dragged = nullptr;
    QTreeWidgetItem* m_lastTarget = nullptr;
};
