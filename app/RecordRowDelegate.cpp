/*
 * Paints rows whose text starts with a number as two columns: the number right-aligned in a width
 * shared by all rows, then the name after " - ", elided to fit. The constructor installs the
 * delegate on the view and measures once. Each model change schedules a single queued Measure,
 * which finds the widest number among top-level rows and the children of top-level branches and
 * repaints when that width changes. Rows that do not split are painted the default way.
 */
#include "RecordRowDelegate.h"

#include <algorithm>

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QTreeView>

namespace Quorvane {

namespace {

constexpr int Gap = 6;

} // namespace

RecordRowDelegate::RecordRowDelegate(QTreeView* view) : QStyledItemDelegate(view), m_view(view)
{
    view->setItemDelegate(this);
    // With horizontal scrolling off and the last section stretched, names are cut to the visible
    // width instead of scrolling.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setTextElideMode(Qt::ElideRight);
    view->header()->setMinimumSectionSize(0);
    view->header()->setStretchLastSection(true);
    // Connections are made to the model the view holds at construction.
    if (QAbstractItemModel* model = view->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &RecordRowDelegate::ScheduleMeasure);
        connect(model, &QAbstractItemModel::layoutChanged, this, &RecordRowDelegate::ScheduleMeasure);
        connect(model, &QAbstractItemModel::rowsInserted, this, &RecordRowDelegate::ScheduleMeasure);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &RecordRowDelegate::ScheduleMeasure);
        connect(model, &QAbstractItemModel::dataChanged, this, &RecordRowDelegate::ScheduleMeasure);
    }
    Measure();
}

bool RecordRowDelegate::Split(const QString& rowText, QString* number, QString* name)
{
    // Example: "4201 - Temple" gives number "4201" and name "Temple"; "4201" gives the number and
    // an empty name; "Temple - 4201" is refused. Only the first " - " splits, and later ones stay
    // in the name.
    const auto dash = rowText.indexOf(QLatin1String(" - "));
    const QString head = dash < 0 ? rowText.trimmed() : rowText.left(dash).trimmed();
    bool ok = false;
    head.toLongLong(&ok);
    if (!ok || head.isEmpty())
        return false;
    if (number)
        *number = head;
    if (name)
        *name = dash < 0 ? QString() : rowText.mid(dash + 3);
    return true;
}

void RecordRowDelegate::ScheduleMeasure()
{
    // Many change signals in one pass of the event loop lead to a single Measure.
    if (m_measurePending)
        return;
    m_measurePending = true;
    // Queued, so the measuring runs after the model has finished its update.
    QMetaObject::invokeMethod(this, &RecordRowDelegate::Measure, Qt::QueuedConnection);
}

void RecordRowDelegate::Measure()
{
    m_measurePending = false;
    if (!m_view || !m_view->model())
        return;
    QAbstractItemModel* model = m_view->model();
    const QFontMetrics metrics(m_view->font());
    int widest = 0;
    QString number;
    auto measureRows = [&](const QModelIndex& parent) {
        for (int row = 0, n = model->rowCount(parent); row < n; ++row)
            if (Split(model->index(row, 0, parent).data().toString(), &number, nullptr))
                widest = std::max(widest, metrics.horizontalAdvance(number));
    };
    // A flat list's rows, or the rows below each of a tree's branches.
    measureRows(QModelIndex());
    for (int b = 0, n = model->rowCount(); b < n; ++b)
        if (const QModelIndex branch = model->index(b, 0); model->hasChildren(branch))
            measureRows(branch);
    // Repaints only when the shared width actually changed.
    if (widest != m_numberWidth) {
        m_numberWidth = widest;
        m_view->viewport()->update();
    }
}

void RecordRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QString number, name;
    if (!Split(index.data().toString(), &number, &name)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // With its text cleared, the style draws background, selection, focus and icon but no text of
    // its own.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    // Taking the max covers a number wider than the last measured width, for example before a
    // queued Measure has run.
    const int numberWidth = std::max(m_numberWidth, opt.fontMetrics.horizontalAdvance(number));
    const QRect numberRect(text.left(), text.top(), numberWidth, text.height());
    const QRect nameRect = text.adjusted(numberWidth + Gap, 0, 0, 0);
    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                           : QPalette::Inactive;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(numberRect, Qt::AlignRight | Qt::AlignVCenter, number);
    // The name is skipped when the number column takes the whole width.
    if (nameRect.width() > 0)
        painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                          opt.fontMetrics.elidedText(name, Qt::ElideRight, nameRect.width()));
    painter->restore();
}

} // namespace Quorvane
