/*
 * Filters a tree view's rows by hiding them, again whenever the filter text changes and, once
 * control returns to the event loop, after the model inserts, changes or resets rows. Each row's
 * first-column text supplies both the number a range tests and the text a word tests.
 */
#include "FilterBox.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QTreeView>

namespace Quorvane {

namespace {

// The leading number of a row text such as "3001 - The Temple".
int NumberOf(const QString& rowText)
{
    // Leading spaces and one minus sign are allowed: "3001 - The Temple" gives 3001, and a row
    // without leading digits gives 0.
    int i = 0;
    while (i < rowText.size() && rowText[i].isSpace())
        ++i;
    const int start = i;
    if (i < rowText.size() && rowText[i] == QLatin1Char('-'))
        ++i;
    while (i < rowText.size() && rowText[i].isDigit())
        ++i;
    return rowText.mid(start, i - start).toInt();
}

} // namespace

FilterBox::FilterBox(QTreeView* view, Scope scope) : QLineEdit(view), m_view(view), m_scope(scope)
{
    setObjectName(QStringLiteral("FilterBox"));
    setPlaceholderText(tr("Filter: 3000-3099 or text"));
    setClearButtonEnabled(true);
    setToolTip(tr("A number range such as 3000-3099 keeps the records numbered in it;\n"
                  "any other text keeps the records whose name holds it."));
    // A zero-interval single-shot timer runs Apply once the event loop is free again, so a batch
    // of model signals leads to one pass.
    m_pending.setSingleShot(true);
    m_pending.setInterval(0);
    connect(&m_pending, &QTimer::timeout, this, &FilterBox::Apply);
    connect(this, &QLineEdit::textChanged, this, &FilterBox::Apply);
    // Rows added or renamed later are filtered too, once the change is over.
    if (QAbstractItemModel* model = view->model()) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &FilterBox::ScheduleApply);
        connect(model, &QAbstractItemModel::dataChanged, this, &FilterBox::ScheduleApply);
        connect(model, &QAbstractItemModel::modelReset, this, &FilterBox::ScheduleApply);
    }
}

int FilterBox::Height() const
{
    return sizeHint().height();
}

void FilterBox::Place()
{
    QHeaderView* header = m_view->header();
    const int headerHeight = header && !header->isHidden() ? header->height() : 0;
    const QRect area = m_view->viewport()->geometry();
    const int h = Height();
    // The box sits above the header, which sits directly above the viewport; both span the
    // viewport's width.
    setGeometry(area.left(), area.top() - headerHeight - h, area.width(), h);
    if (headerHeight > 0)
        header->setGeometry(area.left(), area.top() - headerHeight, area.width(), headerHeight);
}

void FilterBox::ScheduleApply()
{
    // With an empty filter no row is hidden, so model changes need no pass.
    if (!text().isEmpty())
        m_pending.start();
}

bool FilterBox::Accepts(const QString& filter, int number, const QString& rowText)
{
    const QString f = filter.trimmed();
    if (f.isEmpty())
        return true;
    // Digits on either side of "-" or "..", spaces allowed; at least one side must be present, so
    // a lone "-" is searched as text. Example: "3050-" leaves the high bound unparsed, so 3001
    // fails and 3060 passes.
    static const QRegularExpression range(QStringLiteral("^(\\d*)\\s*(?:-|\\.\\.)\\s*(\\d*)$"));
    const QRegularExpressionMatch m = range.match(f);
    if (m.hasMatch() && (!m.captured(1).isEmpty() || !m.captured(2).isEmpty())) {
        bool okLow = false, okHigh = false;
        const qlonglong low = m.captured(1).toLongLong(&okLow);
        const qlonglong high = m.captured(2).toLongLong(&okHigh);
        return (!okLow || number >= low) && (!okHigh || number <= high);
    }
    return rowText.contains(f, Qt::CaseInsensitive);
}

void FilterBox::Apply()
{
    // A scheduled pass is dropped, since this one covers it.
    m_pending.stop();
    QAbstractItemModel* model = m_view->model();
    if (!model)
        return;
    const QString filter = text();
    auto filterRows = [&](const QModelIndex& parent) {
        const int n = model->rowCount(parent);
        for (int row = 0; row < n; ++row) {
            const QString rowText = model->index(row, 0, parent).data().toString();
            const bool hide = !Accepts(filter, NumberOf(rowText), rowText);
            // Only rows whose state differs are touched, so unchanged rows cause no view update.
            if (m_view->isRowHidden(row, parent) != hide)
                m_view->setRowHidden(row, parent, hide);
        }
    };
    if (m_scope == Rows) {
        filterRows(QModelIndex());
    } else {
        // Top-level branches stay visible; only their children are filtered.
        for (int b = 0; b < model->rowCount(); ++b)
            filterRows(model->index(b, 0));
    }
}

void FilterBox::Reveal(const QModelIndex& index)
{
    // Clearing changes the text, which runs Apply and shows every row again.
    if (index.isValid() && m_view->isRowHidden(index.row(), index.parent()))
        clear();
}

} // namespace Quorvane
