/*
 * A tree widget that rearranges its own items by drag and drop. startDrag records the dragged
 * item, dragMoveEvent remembers the last item under the cursor, and dropEvent picks the target and
 * a placement and calls MoveItem, which detaches the item and inserts it again itself. Drops from
 * any other source are ignored. Every drag is offered and accepted as a copy, so the base view
 * does not also remove the source after MoveItem has moved it.
 */
#include "editors/CDragTreeCtl.h"

#include <QApplication>
#include <QDropEvent>
#include <QFontDatabase>
#include <QMenu>
#include <QMouseEvent>

CDragTreeCtl::CDragTreeCtl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // The drop moves the items itself; a copy action keeps the view from removing the source.
    setDefaultDropAction(Qt::CopyAction);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    // Item texts place their comments at column 40, which lines up only in a fixed-pitch font.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void CDragTreeCtl::mousePressEvent(QMouseEvent* event)
{
    // A right press is handled here and never reaches the base class.
    if (event->button() == Qt::RightButton) {
        // The menu's commands act on the current item: it must be the one the builder pointed at.
        if (QTreeWidgetItem* under = itemAt(event->position().toPoint()))
            setCurrentItem(under);
        // With no menu set, the press is simply swallowed.
        if (m_contextMenu)
            m_contextMenu->popup(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void CDragTreeCtl::startDrag(Qt::DropActions)
{
    // QTreeWidget::startDrag blocks until the drop ends, so m_dragged is set exactly while this
    // view's own drag runs.
    m_dragged = currentItem();
    m_lastTarget = nullptr;
    // The supported actions passed in are ignored; only a copy is offered.
    QTreeWidget::startDrag(Qt::CopyAction);
    m_dragged = nullptr;
}

void CDragTreeCtl::dragMoveEvent(QDragMoveEvent* event)
{
    // The base class decides first, and for this view's own drags its decision is then overridden.
    QTreeWidget::dragMoveEvent(event);
    QTreeWidgetItem* under = itemAt(event->position().toPoint());
    // An item crossed earlier stays the target while the cursor is over empty space.
    if (under)
        m_lastTarget = under;
    if (event->source() == this && (under || m_lastTarget)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void CDragTreeCtl::dropEvent(QDropEvent* event)
{
    // Drops from other widgets or applications are refused.
    if (event->source() != this) {
        event->ignore();
        return;
    }
    // Over empty space the drop goes to the item last highlighted on the way there.
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem* target = itemAt(pos);
    if (!target)
        target = m_lastTarget;
    m_lastTarget = nullptr;
    if (target)
        MoveItem(m_dragged ? m_dragged : currentItem(), target,
                 PlacementAt(visualItemRect(target), pos, event->modifiers() & Qt::ControlModifier));
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The base dropEvent is not called, so its end-of-drag cleanup of auto-scroll and state is
    // done here.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
}

bool CDragTreeCtl::MoveItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target, bool asChild)
{
    if (dragged && target && target == dragged->parent()) {
        QApplication::beep();
        return false;
    }
    return MoveItem(dragged, target, asChild ? Placement::Child : Placement::After);
}

CDragTreeCtl::Placement CDragTreeCtl::PlacementAt(const QRect& itemRect, const QPoint& pos, bool ctrl)
{
    if (ctrl)
        return Placement::Child;
    // The middle uses integer halving, and a point exactly on it goes After.
    return pos.y() < itemRect.top() + itemRect.height() / 2 ? Placement::Before : Placement::After;
}

bool CDragTreeCtl::MoveItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target, Placement placement)
{
    if (!dragged || !target)
        return false;
    // The loop walks the target's ancestors, refusing a target inside the dragged subtree, which
    // would be detached along with it.
    bool refused = target == dragged || (placement == Placement::Child && target == dragged->parent());
    for (QTreeWidgetItem* p = target->parent(); p && !refused; p = p->parent())
        refused = p == dragged;
    if (refused) {
        QApplication::beep();
        return false;
    }
    // Taking an item out and putting it back can change its expansion, so the old state is put
    // back afterwards.
    const bool wasExpanded = dragged->isExpanded();
    // The item is removed before the target's index is read, so with siblings A, B and C, moving A
    // after C finds C at 1 and inserts at 2, giving B, C, A.
    if (QTreeWidgetItem* parent = dragged->parent())
        parent->takeChild(parent->indexOfChild(dragged));
    else
        takeTopLevelItem(indexOfTopLevelItem(dragged));
    // After inserts one past the target, and Before inserts at the target's own index.
    const int after = placement == Placement::After ? 1 : 0;
    if (placement == Placement::Child) {
        target->addChild(dragged);
        target->setExpanded(true);
    } else if (QTreeWidgetItem* parent = target->parent()) {
        parent->insertChild(parent->indexOfChild(target) + after, dragged);
    } else {
        insertTopLevelItem(indexOfTopLevelItem(target) + after, dragged);
    }
    dragged->setExpanded(wasExpanded);
    setCurrentItem(dragged);
    // Emitted on every successful move, including direct calls that did not come from a drop.
    emit itemMoved();
    return true;
}
