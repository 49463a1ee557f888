#pragma once
// What the main window shows while no document is open: the recent files with their kind and
// size, New, Open, the example world and where the guide is, so a first start is not a bare window.

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Quorvane {

class DocumentManager;

class StartPage : public QWidget {
    Q_OBJECT
public:
    explicit StartPage(DocumentManager& manager, QWidget* parent = nullptr);

    // Reads the recent-file list again (it changes whenever a file is opened or saved).
    void Refresh();

    QTreeWidget* RecentList() const { return m_recent; }
    QPushButton* NewButton() const { return m_new; }
    QPushButton* OpenButton() const { return m_open; }
    QPushButton* ExampleButton() const { return m_example; }

    // The example area that comes with the program: beside it, in the installed data folder, or
    // in the source tree it was built from. Empty when none of them holds it.
    static QString ExampleWorld();
    // Where the user guide can be read, as one line of text.
    static QString GuideLine();

signals:
    void newRequested();
    void openRequested();
    void openFileRequested(const QString& path);

private:
    void OpenItem(QTreeWidgetItem* item);

    DocumentManager& m_manager;
    QTreeWidget* m_recent;
    QLabel* m_noRecent;
    QPushButton* m_new;
    QPushButton* m_open;
    QPushButton* m_example;
};

} // namespace Quorvane
