/*
 * Puts one view inside a frame widget with no margins, so the view fills the frame and takes its
 * focus.
 */
#include "CChildFrame.h"

#include <QVBoxLayout>

namespace Quorvane {

CChildFrame::CChildFrame(QWidget* view, QWidget* parent) : QWidget(parent), m_view(view)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    setFocusProxy(view);
    resize(400, 300);
}

} // namespace Quorvane
