#pragma once
// Lists what the readers reported while files were opened, reloaded or imported, and what Check
// References found: grouped by file, then by rule, a message repeated many times folded into one
// line with its count and first line. Double-clicking a problem asks for its record (findingActivated).

#include <QDockWidget>

#include <map>
#include <vector>

#include "Diku/Finding.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace Quorvane {

class ProblemsPane : public QDockWidget {
    Q_OBJECT
public:
    explicit ProblemsPane(QWidget* parent = nullptr);

    // Files are told apart by their paths (the findings' file) and shown by their names.
    // Findings of one file beside those it already has; returns the count.
    int AddFindings(const QString& path, const std::vector<Diku::Finding>& findings);
    // The findings of one file in place of those it had (a file read again); with none, the file
    // leaves the pane. Returns the count.
    int SetFindings(const QString& path, const std::vector<Diku::Finding>& findings);
    void Clear();

    // All messages of all files, as "name: message" lines, one per message also where folded (for
    // tests and copying).
    QStringList Lines() const;
    QTreeWidget* Tree() const { return m_tree; }
    // The finding an entry of the tree stands for (the first of a folded group); null for the file
    // and rule entries.
    const Diku::Finding* FindingOf(const QTreeWidgetItem* item) const;

signals:
    void findingActivated(const Diku::Finding& finding);

private:
    void Rebuild(const QString& path);

    QTreeWidget* m_tree;
    // Per file path shown, in the order the files came.
    std::map<QString, std::vector<Diku::Finding>> m_findings;
    QStringList m_fileOrder;
};

} // namespace Quorvane
