#pragma once
// The zone editor: a zone's settings and its reset program as a tree in which an item that runs
// only when an earlier one succeeded hangs under that item.

#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "editors/EditorSupport.h"

#include "Diku/Zone.h"

class QAction;
class QMenu;
class QMenuBar;
class QTreeWidgetItem;
class CDragTreeCtl;
namespace Ui {
class CZoneEditor;
}

class CZoneEditor : public QDialog {
    Q_OBJECT
public:
    CZoneEditor(Diku::Zone& zone, QWidget* parent, const Quorvane::RecordHome& home = {});
    ~CZoneEditor() override;

    enum Command { AddSibling, AddChild, EditItem, Duplicate, Clear, Copy, Cut, Paste, Undo, CommandCount };
    QAction* Action(Command c) const { return m_actions[c]; }
    CDragTreeCtl* Tree() const;
    const Diku::Zone& ZoneCopy() const { return m_copy; }
    // The zone item a tree entry stands for.
    Diku::ZoneItem* ItemOf(QTreeWidgetItem* entry);
    void accept() override;

    // The reset program the tree describes: each item followed by its descendants, every
    // condition the distance back to the item it hangs under (0 at the root).
    std::vector<Diku::ZoneItem> Flatten(QTreeWidgetItem* root = nullptr) const;

private:
    void BuildTree();
    QTreeWidgetItem* MakeEntry(int index);
    void InsertAfter(QTreeWidgetItem* entry, QTreeWidgetItem* after);
    void InsertUnder(QTreeWidgetItem* entry, QTreeWidgetItem* under);
    int Append(const Diku::ZoneItem& item);
    void FlattenInto(QTreeWidgetItem* entry, int parentPos, std::vector<Diku::ZoneItem>& out) const;
    // The condition the tree gives an entry: the distance back to its parent, 0 at the top level.
    int ConditionOf(QTreeWidgetItem* entry) const;
    void UpdateCommands();
    void CreateCommands();
    bool TakeControls();

    void OnAdd(bool asChild);
    void OnEdit();
    void OnClear();
    void OnCopy();
    void OnDuplicate();
    void OnPaste();
    // The editor's own Undo: the tree as it stood before each change (add, edit, drag, cut ...).
    struct TreeState {
        std::vector<Diku::ZoneItem> items;
        bool changed = false;
    };
    TreeState CurrentState() const;
    // Called after each change: the state before it becomes a step back.
    void Remember();
    void OnUndo();

    std::unique_ptr<Ui::CZoneEditor> m_ui;
    Diku::Zone& m_zone;
    Diku::Zone m_copy;
    Quorvane::RecordHome m_home;
    std::string m_name;
    int m_vnum = 0;
    std::string m_author;
    // The tree entry of each item of the copy, by index; null once the entry is deleted.
    std::vector<QTreeWidgetItem*> m_entries;
    QAction* m_actions[CommandCount] = {};
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_contextMenu = nullptr;
    // Whether the builder added, edited, moved or removed an item.
    bool m_treeChanged = false;
    TreeState m_state;
    std::vector<TreeState> m_undo;
};
