#pragma once
// The view that hosts one simulator console over its whole area: the "Simulator" page of an area
// window and the right pane of a rooms window.

#include <QWidget>

#include "CSimulator.h"
#include "Document.h"

namespace Quorvane {

class CSimView : public QWidget, public DocumentView {
    Q_OBJECT
public:
    explicit CSimView(Document* doc, QWidget* parent = nullptr);
    ~CSimView() override;

    CSimulator* Console() const { return m_console; }

    bool CommandEnabled(int id) const override;
    bool RunCommand(int id) override;
    void OnActivateView() override;

private:
    CSimulator* m_console;
};

} // namespace Quorvane
