#include "CAreaSplitter.h"

#include "CAreaView.h"
#include "CMultiView.h"

namespace Quorvane {

CAreaSplitter::CAreaSplitter(Document* doc, QWidget* parent) : QSplitter(Qt::Horizontal, parent)
{
    m_tree = new CAreaView(doc, this);
    m_pages = new CMultiView(doc, this);
    addWidget(m_tree);
    addWidget(m_pages);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    setSizes({150, 480});
    resize(630, 400);
}

} // namespace Quorvane
