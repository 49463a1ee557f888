/*
 * Keeps each file's findings in m_findings, with m_fileOrder recording the order in which paths
 * arrived, and mirrors them in a three-level tree of file, rule and message. Any change to one
 * file's findings rebuilds only that file's top-level item from its stored list. Message items
 * carry the file path and an index into that file's list, and FindingOf turns these back into a
 * finding when an item is activated. File and rule items carry only the path, so they resolve to
 * null.
 */
#include "ProblemsPane.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace Quorvane {

namespace {

// FileRole is set on every item; IndexRole is set only on message items, and FindingOf relies on
// its absence to tell the other entries apart.
constexpr int FileRole = Qt::UserRole;
constexpr int IndexRole = Qt::UserRole + 1;

QString Text(const std::string& s)
{
    // World files are old single-byte texts; what is not UTF-8 still shows, byte for character.
    const QString utf8 = QString::fromUtf8(s.c_str());
    // fromUtf8 puts U+FFFD where the bytes are not valid UTF-8, so seeing one means reading the
    // text again as Latin-1, one byte per character.
    return utf8.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(s.c_str()) : utf8;
}

// "1 problem", "12 problems".
QString Counted(int n, const QString& one, const QString& many)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

QIcon SeverityIcon(Diku::Severity severity)
{
    QStyle* style = QApplication::style();
    switch (severity) {
    case Diku::Severity::Error: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case Diku::Severity::Warning: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case Diku::Severity::Note: break;
    }
    // Note, and any value not listed above, get the information icon.
    return style->standardIcon(QStyle::SP_MessageBoxInformation);
}

// A file as the pane shows it: its name, the full path being in its tool tip.
QString DisplayName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

} // namespace

ProblemsPane::ProblemsPane(QWidget* parent) : QDockWidget(tr("Problems"), parent), m_tree(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("ProblemsPane"));
    m_tree->setColumnCount(1);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setUniformRowHeights(true);
    setWidget(m_tree);
    // Only message items give a finding, so activating a file or rule entry emits nothing.
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (const Diku::Finding* f = FindingOf(item))
            emit findingActivated(*f);
    });
}

int ProblemsPane::AddFindings(const QString& path, const std::vector<Diku::Finding>& findings)
{
    // Empty input creates no file entry, so SetFindings with none leaves the file out of the pane.
    if (findings.empty())
        return 0;
    // A path is appended to m_fileOrder only the first time it is seen, so later additions keep
    // its place.
    if (!m_findings.count(path))
        m_fileOrder << path;
    auto& list = m_findings[path];
    list.insert(list.end(), findings.begin(), findings.end());
    Rebuild(path);
    return static_cast<int>(findings.size());
}

int ProblemsPane::SetFindings(const QString& path, const std::vector<Diku::Finding>& findings)
{
    // The tree item is removed only when the file had findings. The i-- re-checks the index that
    // the next item shifts into after takeTopLevelItem.
    if (m_findings.erase(path) > 0) {
        m_fileOrder.removeAll(path);
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
            if (m_tree->topLevelItem(i)->data(0, FileRole).toString() == path)
                delete m_tree->takeTopLevelItem(i--);
    }
    return AddFindings(path, findings);
}

void ProblemsPane::Rebuild(const QString& fileName)
{
    const std::vector<Diku::Finding>& list = m_findings[fileName];
    QTreeWidgetItem* file = nullptr;
    for (int i = 0; i < m_tree->topLevelItemCount() && !file; ++i)
        if (m_tree->topLevelItem(i)->data(0, FileRole).toString() == fileName)
            file = m_tree->topLevelItem(i);
    // Reusing the existing file item keeps its place in the tree; only its children are rebuilt.
    if (file)
        qDeleteAll(file->takeChildren());
    else
        file = new QTreeWidgetItem(m_tree);
    file->setData(0, FileRole, fileName);
    file->setToolTip(0, QDir::toNativeSeparators(fileName));
    file->setText(0, tr("%1 (%2)").arg(DisplayName(fileName),
                                       Counted(static_cast<int>(list.size()), tr("problem"), tr("problems"))));

    // Rules by their worst severity, then by name; within a rule, equal messages fold into their
    // first occurrence.
    struct Group {
        // worst holds the smallest severity value seen, starting from Note, and rules are sorted
        // ascending by it.
        Diku::Severity worst = Diku::Severity::Note;
        std::vector<std::size_t> firsts;
        std::map<std::string, std::pair<std::size_t, int>> byMessage;  // first index, count
    };
    std::map<std::string, Group> rules;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Group& g = rules[list[i].rule];
        g.worst = std::min(g.worst, list[i].severity);
        // emplace inserts only for the first occurrence of a message, while the count rises every
        // time. Example: messages A, B, A at indices 0, 1, 2 give A→(0,2), B→(1,1) and firsts
        // [0,1].
        auto [it, fresh] = g.byMessage.emplace(list[i].message, std::make_pair(i, 0));
        ++it->second.second;
        if (fresh)
            g.firsts.push_back(i);
    }
    std::vector<std::pair<std::string, Group*>> order;
    for (auto& [rule, g] : rules)
        order.emplace_back(rule, &g);
    // A stable sort keeps the std::map's name order among rules of equal worst severity.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second->worst < b.second->worst; });
    for (const auto& [rule, g] : order) {
        // The rule's count sums every occurrence, so it counts findings, not the folded lines
        // shown.
        int count = 0;
        for (const auto& m : g->byMessage)
            count += m.second.second;
        auto* ruleItem = new QTreeWidgetItem(file, {tr("%1 (%2)").arg(Text(rule)).arg(count)});
        ruleItem->setIcon(0, SeverityIcon(g->worst));
        ruleItem->setData(0, FileRole, fileName);
        for (std::size_t i : g->firsts) {
            const Diku::Finding& f = list[i];
            const int times = g->byMessage[f.message].second;
            QString text = f.line > 0 ? tr("line %1: %2").arg(f.line).arg(Text(f.message)) : Text(f.message);
            if (times > 1)
                text += tr(" (%1 times, first at this line)").arg(times);
            auto* item = new QTreeWidgetItem(ruleItem, {text});
            item->setIcon(0, SeverityIcon(f.severity));
            item->setData(0, FileRole, fileName);
            // The stored index is that of the first occurrence, so FindingOf returns the first
            // finding of a folded group.
            item->setData(0, IndexRole, static_cast<qulonglong>(i));
            item->setToolTip(0, Text(Diku::FormatFinding(f)));
        }
        ruleItem->setExpanded(true);
    }
    file->setExpanded(true);
    m_tree->scrollToItem(file);
}

const Diku::Finding* ProblemsPane::FindingOf(const QTreeWidgetItem* item) const
{
    if (!item || !item->data(0, IndexRole).isValid())
        return nullptr;
    auto it = m_findings.find(item->data(0, FileRole).toString());
    const auto i = static_cast<std::size_t>(item->data(0, IndexRole).toULongLong());
    // The index is checked against the current list size, so an item whose index is past the list
    // yields null instead of reading out of range.
    return it != m_findings.end() && i < it->second.size() ? &it->second[i] : nullptr;
}

void ProblemsPane::Clear()
{
    m_tree->clear();
    m_findings.clear();
    m_fileOrder.clear();
}

QStringList ProblemsPane::Lines() const
{
    QStringList lines;
    for (const QString& name : m_fileOrder)
        for (const Diku::Finding& f : m_findings.at(name))
            lines << DisplayName(name) + QStringLiteral(": ") + Text(f.message);
    return lines;
}

} // namespace Quorvane
