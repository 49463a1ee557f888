#pragma once
// The filter box above a record list or the area tree: a number range ("3000-3099", "3050-",
// "-3099") keeps the records whose numbers lie in it; any other text keeps the records whose row
// text holds it, without regard to case. Rows are only hidden, never removed, so a row still stands
// for the record at the same position of its file.

#include <QLineEdit>
#include <QTimer>

class QTreeView;

namespace Quorvane {

class FilterBox : public QLineEdit {
    Q_OBJECT
public:
    // Flat lists filter their rows; a tree filters the rows below each top-level branch.
    enum Scope { Rows, Children };
    FilterBox(QTreeView* view, Scope scope);

    // The room the box takes above the view's header.
    int Height() const;
    // Puts the box (and the view's header, when shown) at the top of the view, above the rows.
    void Place();
    // Hides the rows that do not pass and shows the others.
    void Apply();
    // Clears the filter when it hides this row, so that a record being shown is visible.
    void Reveal(const QModelIndex& index);

    // Whether a row of this number and text passes a filter text.
    static bool Accepts(const QString& filter, int number, const QString& rowText);

private:
    void ScheduleApply();

    QTreeView* m_view;
    Scope m_scope;
    QTimer m_pending;
};

} // namespace Quorvane
