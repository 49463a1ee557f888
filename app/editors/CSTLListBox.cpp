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
    TabStopDelegate(int stop, QObject* parent) : QStyledItemDelegate(parent), m_stop(stop) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        QTextOption to;
        to.setTabStopDistance(m_stop);
        to.setWrapMode(QTextOption::NoWrap);
        painter->save();
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                           : QPalette::Text));
        painter->drawText(opt.rect.adjusted(3, 0, -3, 0), text, to);
        painter->restore();
    }

private:
    int m_stop;
};

} // namespace

PartList::PartList(QListWidget* list) : QObject(list), m_list(list)
{
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
        emit editRequested(SelectedElement());
    });
}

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
    Erase(element);
    delete m_list->takeItem(element);
    return true;
}

void PartList::SetTabStop(int dialogUnits)
{
    const int pixels = dialogUnits * m_list->fontMetrics().averageCharWidth() / 4;
    m_list->setItemDelegate(new TabStopDelegate(pixels, m_list));
}

void PartList::FillRows(const QStringList& rows)
{
    m_list->clear();
    m_list->addItems(rows);
    m_list->addItem(QStringLiteral(">>NEW<<"));
}

bool PartList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && RemoveSelected())
        return true;
    // Below the last row there is no item to double-click: that place starts a new part too.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && !m_list->itemAt(mouse->position().toPoint())) {
            emit editRequested(-1);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
