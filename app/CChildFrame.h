#pragma once
// The frame contents of the objects, mobiles, shops and zones lists: the one view, filling it.

#include <QWidget>

namespace Quorvane {

class CChildFrame : public QWidget {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* view, QWidget* parent = nullptr);
    QWidget* View() const { return m_view; }

private:
    QWidget* m_view;
};

} // namespace Quorvane
