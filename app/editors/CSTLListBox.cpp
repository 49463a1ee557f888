/*
 * Implements the shared behaviour of a list bound to a vector of parts. Rows are filled in vector
 * order, followed by a trailing ">>NEW<<" row. The current row maps back to an element index, and
 * Delete removes the selected element from both the vector and the list. Double-clicks and keys
 * become editRequested signals. Subclasses supply Count, Erase and the row texts, and the
 * constructor installs the event filter on both the list and its viewport. A private delegate
 * paints rows with tab stops that SetTabStops converts from dialog units to pixels.
 */
#include "editors/CSTLListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>

namespace {

// Draws a row's text with its tab expanded to a fixed stop, as the exits list shows them.
class TabStopDelegate : public QStyledItemDelegate {
public:
    TabStopDelegate(QList<int> stops, QObject* parent) : QStyledItemDelegate(parent), m_stops(std::move(stops)) {}

    // The style draws the background, selection and focus with the text blanked. The saved text is
    // then drawn here with a QTextOption carrying the stops, so each tab lands at a fixed pixel
    // position.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // Clearing the text keeps drawControl from painting it a second time under the tab-aware
        // text.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        QTextOption to;
        QList<QTextOption::Tab> tabs;
        for (int stop : m_stops)
            tabs << QTextOption::Tab(stop, QTextOption::LeftTab);
        to.setTabs(tabs);
        // Tabs past the listed stops use a default spacing equal to the last stop; with no stops
        // the option keeps its default.
        if (!m_stops.isEmpty())
            to.setTabStopDistance(m_stops.back());
        to.setWrapMode(QTextOption::NoWrap);
        painter->save();
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                           : QPalette::Text));
        // The text is inset 3 pixels on each side and never wraps, so a long row is cut at the
        // right edge.
        painter->drawText(opt.rect.adjusted(3, 0, -3, 0), text, to);
        painter->restore();
    }

private:
    // Stops in pixels, already converted by SetTabStops.
    QList<int> m_stops;
};

} // namespace

// Parented to the list, so it is destroyed with it. Mouse double-clicks reach the viewport rather
// than the list itself, so both need the filter.
PartList::PartList(QListWidget* list) : QObject(list), m_list(list)
{
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
        // A double-click on the ">>NEW<<" row yields -1 here, because that row's index equals
        // Count().
        emit editRequested(SelectedElement());
    });
}

// With 3 elements, rows 0 to 2 return themselves and row 3, the ">>NEW<<" row, returns -1. A
// current item that is not selected also gives -1.
int PartList::SelectedElement() const
{
    const int row = m_list->currentRow();
    if (!m_list->currentItem() || !m_list->currentItem()->isSelected())
        return -1;
    return row >= 0 && row < Count() ? row : -1;
}

bool PartList::RemoveSelected()
{
    const int element = SelectedElement();
    if (element < 0)
        return false;
    // The vector is erased before the row, at the same index, which stays in step because rows are
    // filled in vector order. takeItem hands back the item, so it is deleted here.
    Erase(element);
    delete m_list->takeItem(element);
    return true;
}

void PartList::SetTabStop(int dialogUnits)
{
    SetTabStops({dialogUnits});
}

void PartList::SetTabStops(const QList<int>& dialogUnits)
{
    QList<int> pixels;
    for (int units : dialogUnits)
        pixels << units * m_list->fontMetrics().averageCharWidth() / 4;
    m_list->setItemDelegate(new TabStopDelegate(pixels, m_list));
}

void PartList::FillRows(const QStringList& rows)
{
    m_list->clear();
    m_list->addItems(rows);
    // The ">>NEW<<" row is always last, at index Count().
    m_list->addItem(QStringLiteral(">>NEW<<"));
}

bool PartList::eventFilter(QObject* watched, QEvent* event)
{
    // Below the last row there is no item to double-click: that place starts a new part too.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && !m_list->itemAt(mouse->position().toPoint())) {
            emit editRequested(-1);
            return true;
        }
    }
    if (watched != m_list || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Key presses with Ctrl, Alt or Meta pass through untouched.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QObject::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Delete:
        // On the ">>NEW<<" row or with no selection, Delete falls through to the list's default
        // handling.
        if (RemoveSelected())
            return true;
        break;
    // Enter opens the selected part (">>NEW<<" makes one) rather than closing the whole dialog.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        // SelectedElement needs the current item to be selected, so a current but unselected row
        // is selected first.
        if (m_list->currentItem() && !m_list->currentItem()->isSelected())
            m_list->currentItem()->setSelected(true);
        emit editRequested(SelectedElement());
        return true;
    case Qt::Key_Insert:
        emit editRequested(-1);
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
