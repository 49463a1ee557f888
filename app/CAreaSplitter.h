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

    // How an area is first seen, once its views are filled: its map on the first room, that room
    // selected in the expanded Rooms branch, the console standing in it. The document manager
    // calls it on a new window.
    Q_INVOKABLE void ShowFirstView();

private:
    Document* m_doc;
    CAreaView* m_tree;
    CMultiView* m_pages;
};

} // namespace Quorvane
