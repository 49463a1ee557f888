#pragma once
// The window of an area: its record tree on the left, the simulator and the map on the right.

#include <QSplitter>

namespace Quorvane {

class CAreaView;
class CMultiView;
class Document;

class CAreaSplitter : public QSplitter {
    Q_OBJECT
public:
    explicit CAreaSplitter(Document* doc, QWidget* parent = nullptr);

    CAreaView* Tree() const { return m_tree; }
    CMultiView* Pages() const { return m_pages; }

private:
    CAreaView* m_tree;
    CMultiView* m_pages;
};

} // namespace Quorvane
