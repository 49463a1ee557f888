#pragma once
// A host of tabbed pages that all show the same document: the area window's "Simulator" and "Map".

#include <QWidget>

#include "Document.h"

class QTabWidget;

namespace Quorvane {

class CMapView;

class CMultiView : public QWidget, public DocumentView {
    Q_OBJECT
public:
    static constexpr int TabsId = 0xBADC0DE;

    explicit CMultiView(Document* doc, QWidget* parent = nullptr);

    // Appends a page; it belongs to the document like any view, so it gets the initial update.
    void AddPage(const QString& title, QWidget* page);

    void OnInitialUpdate() override;
    void OnActivateView() override;

    QTabWidget* Tabs() const { return m_tabs; }
    QWidget* CurrentPage() const { return m_curPage; }
    QWidget* Page(const QString& title) const;
    CMapView* Map() const;
    void SelectPage(const QString& title);

private:
    void OnTabChanged(int index);

    QTabWidget* m_tabs;
    QWidget* m_curPage = nullptr;
};

} // namespace Quorvane
