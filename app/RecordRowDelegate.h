#pragma once
// Draws a record row ("3001 - The Temple") as two columns: the number right-aligned in a column as
// wide as the view's widest number, the name elided in the rest. The view is kept from scrolling
// sideways, so a long name never pushes the numbers out of sight. Rows without a leading number
// (the area tree's branches) are drawn as usual.

#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QTreeView;

namespace Quorvane {

class RecordRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Installs itself on the view, turns off sideways scrolling and follows the view's model.
    explicit RecordRowDelegate(QTreeView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The width of the number column in pixels (0 before any number was seen).
    int NumberWidth() const { return m_numberWidth; }
    // Splits a row text into its number and name; false when it does not start with a number.
    static bool Split(const QString& rowText, QString* number, QString* name);

private:
    void ScheduleMeasure();
    void Measure();

    QPointer<QTreeView> m_view;
    int m_numberWidth = 0;
    bool m_measurePending = false;
};

} // namespace Quorvane
