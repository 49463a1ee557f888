#include "ProblemsPane.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace Quorvane {

ProblemsPane::ProblemsPane(QWidget* parent) : QDockWidget(tr("Problems"), parent), m_tree(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("ProblemsPane"));
    m_tree->setColumnCount(1);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setUniformRowHeights(true);
    setWidget(m_tree);
}

int ProblemsPane::AddProblems(const QString& fileName, const QString& text)
{
    QStringList messages;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        if (!line.trimmed().isEmpty())
            messages << line;
    }
    if (messages.isEmpty())
        return 0;
    auto* file = new QTreeWidgetItem(m_tree, {tr("%1 (%n message(s))", nullptr, messages.size()).arg(fileName)});
    file->setData(0, Qt::UserRole, fileName);
    for (const QString& m : messages)
        new QTreeWidgetItem(file, {m});
    file->setExpanded(true);
    m_tree->scrollToItem(file);
    return static_cast<int>(messages.size());
}

void ProblemsPane::Clear()
{
    m_tree->clear();
}

QStringList ProblemsPane::Lines() const
{
    QStringList lines;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* file = m_tree->topLevelItem(i);
        const QString name = file->data(0, Qt::UserRole).toString();
        for (int j = 0; j < file->childCount(); ++j)
            lines << name + QStringLiteral(": ") + file->child(j)->text(0);
    }
    return lines;
}

} // namespace Quorvane
