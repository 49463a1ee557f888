#pragma once
// The tree of an area's records: five branches, one per record kind, kept current through the
// area's notifications; the place where records of every kind are added, deleted, copied and edited.

#include <QAbstractItemModel>
#include <QTreeView>

#include <array>
#include <memory>
#include <vector>

#include "Diku/AreFile.h"
#include "Diku/EditCommand.h"
#include "Document.h"
#include "ViewCommands.h"

class QMenu;

namespace Quorvane {

class FilterBox;

// The tree's items: the five top-level branches and, below each, the records of one file in file
// order. It keeps its own list of the records it shows, as a tree control keeps its items, so that
// it can announce each insertion and removal at the moment the area reports it.
class AreaTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Branch { RoomsBranch, MobilesBranch, ObjectsBranch, ShopsBranch, ZonesBranch, BranchCount };
    static constexpr int RecordRole = Qt::UserRole + 1;

    explicit AreaTreeModel(QObject* parent = nullptr) : QAbstractItemModel(parent) {}

    void Fill(Diku::AreFile* area);
    void Inserted(int branch, int index);
    void Removing(int branch, int index);
    void ChangedAt(int branch, int index);

    Diku::DikuFileBase* FileOf(int branch) const { return m_branches[branch].file; }
    QModelIndex BranchIndex(int branch) const { return createIndex(branch, 0, quintptr(0)); }
    // The branch of an item (its own for a top-level item); -1 for none.
    static int BranchOf(const QModelIndex& index);
    static Diku::DikuItem* RecordOf(const QModelIndex& index);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct BranchItems {
        Diku::DikuFileBase* file = nullptr;
        std::vector<Diku::DikuItem*> records;
    };
    std::array<BranchItems, BranchCount> m_branches;
};

class CAreaView : public QTreeView, public DocumentView, public Diku::MClient {
    Q_OBJECT
public:
    CAreaView(Document* doc, QWidget* parent = nullptr);
    ~CAreaView() override;

    void OnInitialUpdate() override;
    void OnNotify(Diku::MProvider* source, int code, int hint) override;
    bool CommandEnabled(int id) const override;
    bool RunCommand(int id) override;
    bool ShowRecord(const Diku::DikuItem* item) override;
    FilterBox* Filter() const { return m_filter; }

    void FillTree();
    Diku::DikuFileBase* SelectedFile() const;
    Diku::DikuItem* SelectedRecord() const override;
    Diku::DikuFileBase* FileForTag(const std::string& tag) const;

    Diku::AreFile* Area() const { return m_area; }
    AreaTreeModel* TreeModel() const { return m_model; }
    // The popup of the right button; built once, enabled when shown.
    QMenu* ContextMenu();

    // The text a record goes to the clipboard as: its section name, a carriage return, the record.
    static QString ClipboardText(const Diku::DikuItem& record);
    // The file of the area the clipboard text would be pasted into, or none.
    Diku::DikuFileBase* PasteTarget(const QString& text) const;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void updateGeometries() override;

private:
    QModelIndex SelectedIndex() const;
    void Perform(std::unique_ptr<Diku::EditCommand> command);
    void Copy();
    void Paste();
    void Clear(const char* verb);
    // place: shown in the first editor opened (a jump's target).
    void EditWithNavigation(const Diku::RecordPlace& place = {});
    bool EditSelectedAt(const Diku::RecordPlace& place) override
    {
        EditWithNavigation(place);
        return true;
    }
    void Renumber();
    void BuildCommands();

    Diku::AreFile* m_area = nullptr;
    AreaTreeModel* m_model;
    QMenu* m_menu = nullptr;
    FilterBox* m_filter;
    ViewCommands m_commands;
};

} // namespace Quorvane
