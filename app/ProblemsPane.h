#pragma once
// Lists what the readers reported while files were opened or imported, file by file, so that the
// builder sees damaged records without a terminal.

#include <QDockWidget>

class QTreeWidget;

namespace Quorvane {

class ProblemsPane : public QDockWidget {
    Q_OBJECT
public:
    explicit ProblemsPane(QWidget* parent = nullptr);

    // One entry for the file with one line per message; returns the number of messages.
    int AddProblems(const QString& fileName, const QString& text);
    void Clear();

    // All messages of all files, as "file: message" lines (for tests and copying).
    QStringList Lines() const;

private:
    QTreeWidget* m_tree;
};

} // namespace Quorvane
