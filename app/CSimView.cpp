/*
 * Wraps a simulator console as a document view. The console fills the view, receives its focus,
 * and handles every command the view is asked about.
 */
#include "CSimView.h"

#include <QVBoxLayout>

namespace Quorvane {

CSimView::CSimView(Document* doc, QWidget* parent) : QWidget(parent), DocumentView(doc), m_console(new CSimulator(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_console);
    // Focus given to the view goes to the console.
    setFocusProxy(m_console);
    // The document is set before the first prompt is shown.
    m_console->SetDocument(doc);
    m_console->ShowPrompt();
}

CSimView::~CSimView() = default;

bool CSimView::CommandEnabled(int id) const
{
    return m_console->CommandEnabled(id);
}

bool CSimView::RunCommand(int id)
{
    return m_console->RunCommand(id);
}

void CSimView::OnActivateView()
{
    m_console->setFocus();
}

} // namespace Quorvane
