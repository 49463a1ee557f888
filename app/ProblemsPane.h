#pragma once
// Lists what the readers reported while files were opened or imported, and what Check References
// found: grouped by file, then by rule, a message repeated many times folded into one line with its
// count and first line. Double-clicking a problem asks for its record (findingActivated).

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

    // Messages as the readers wrote them, one per line, without lines or records; returns the count.
    int AddProblems(const QString& fileName, const QString& text);
    // Findings of one file, shown under fileName beside those it already has; returns the count.
    int AddFindings(const QString& fileName, const std::vector<Diku::Finding>& findings);
    void Clear();

    // All messages of all files, as "file: message" lines, one per message also where folded (for
    // tests and copying).
    QStringList Lines() const;
    QTreeWidget* Tree() const { return m_tree; }
    // The finding an entry of the tree stands for (the first of a folded group); null for the file
    // and rule entries.
    const Diku::Finding* FindingOf(const QTreeWidgetItem* item) const;

signals:
    void findingActivated(const Diku::Finding& finding);

private:
    void Rebuild(const QString& fileName);

    QTreeWidget* m_tree;
    // Per file shown, in the order the files came.
    std::map<QString, std::vector<Diku::Finding>> m_findings;
    QStringList m_fileOrder;
};

} // namespace Quorvane
