#include "CMultiView.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "CMapView.h"
#include "CSimView.h"

namespace Quorvane {

CMultiView::CMultiView(Document* doc, QWidget* parent) : QWidget(parent), DocumentView(doc)
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QString::number(TabsId));
    m_tabs->setDocumentMode(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);

    AddPage(QStringLiteral("Simulator"), new CSimView(doc, this));
    AddPage(QStringLiteral("Map"), new CMapView(doc, this));
    m_curPage = m_tabs->currentWidget();
    connect(m_tabs, &QTabWidget::currentChanged, this, &CMultiView::OnTabChanged);
}

void CMultiView::AddPage(const QString& title, QWidget* page)
{
    m_tabs->addTab(page, title);
}

QWidget* CMultiView::Page(const QString& title) const
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->tabText(i) == title)
            return m_tabs->widget(i);
    }
    return nullptr;
}

CMapView* CMultiView::Map() const
{
    return qobject_cast<CMapView*>(Page(QStringLiteral("Map")));
}

void CMultiView::SelectPage(const QString& title)
{
    if (QWidget* page = Page(title))
        m_tabs->setCurrentWidget(page);
}

void CMultiView::OnTabChanged(int index)
{
    QWidget* page = m_tabs->widget(index);
    if (page == m_curPage)
        return;
    m_curPage = page;
    if (page)
        page->setFocus();
}

// The pages are views of the document in their own right; they receive the initial update from
// the document's view list, so the host has nothing of its own to fill.
void CMultiView::OnInitialUpdate() {}

void CMultiView::OnActivateView()
{
    if (m_curPage)
        m_curPage->setFocus();
}

} // namespace Quorvane
