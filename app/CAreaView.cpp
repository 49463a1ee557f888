/*
 * Shows an area as a two-level tree, with one top-level branch per record kind and one child row
 * per record, and edits the area through commands. AreaTreeModel caches, for each branch, the
 * record file and its record pointers in file order; internal id 0 marks a branch row, and branch
 * + 1 marks a record row in that branch. CAreaView fills the model in OnInitialUpdate, then
 * watches the area and turns each notification code into an insert, remove or change of one row.
 * Edit commands live in m_commands and serve both the context menu and RunCommand; each edit goes
 * through Perform.
 */
#include "CAreaView.h"

#include <QApplication>
#include <utility>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QUndoStack>

#include "CDikuView.h"
#include "CRenumDialog.h"
#include "CommandTable.h"
#include "Commands.h"
#include "Diku/EditCommand.h"
#include "Diku/RecordClipboard.h"
#include "Diku/RecordKinds.h"
#include "Diku/TextReader.h"
#include "FilterBox.h"
#include "ModelText.h"
#include "editors/EditorSupport.h"

namespace Quorvane {

namespace {

// The branches are the record kinds, in the order of the kind table.
static_assert(AreaTreeModel::BranchCount == Diku::RecordKindCount);
// BranchOf and FileOfKind rely on the branch number and the kind value being equal.
static_assert(AreaTreeModel::ZonesBranch == static_cast<int>(Diku::RecordKind::Zones));

// The branch of an area's notification code, or -1 for a code of none of its files.
int BranchOfCode(int code)
{
    // Codes come in groups of three per kind; for example, 1031 gives (7 / 3) * 3 = 6, and the
    // kind whose areaOffset is 6 is chosen.
    const int offset = (code - 1024) / 3 * 3;
    for (const Diku::KindInfo& k : Diku::RecordKinds())
        if (k.areaOffset == offset)
            return static_cast<int>(k.kind);
    return -1;
}

QString TitleOf(const Diku::DikuItem* item)
{
    return FromModel(item->Describe(Diku::Title));
}

} // namespace

// ---- AreaTreeModel

void AreaTreeModel::Fill(Diku::AreFile* area)
{
    // A full reset, because every branch's file and record list can change.
    beginResetModel();
    for (int b = 0; b < BranchCount; ++b) {
        BranchItems& items = m_branches[b];
        // With no area, every branch gets no file and no rows.
        items.file = area ? &Diku::FileOfKind(*area, static_cast<Diku::RecordKind>(b)) : nullptr;
        items.records.clear();
        if (items.file) {
            items.records.reserve(static_cast<std::size_t>(items.file->Count()));
            for (int i = 0; i < items.file->Count(); ++i)
                items.records.push_back(items.file->At(i));
        }
    }
    endResetModel();
}

// The record must already be in the file at index, so the new row can be read from there.
void AreaTreeModel::Inserted(int branch, int index)
{
    BranchItems& items = m_branches[branch];
    if (!items.file || index < 0 || index >= items.file->Count())
        return;
    // An index past the cached list is clamped so that the row is appended; for example, a cached
    // size of 3 with index 5 gives row 3.
    const int row = std::min<int>(index, static_cast<int>(items.records.size()));
    beginInsertRows(BranchIndex(branch), row, row);
    items.records.insert(items.records.begin() + row, items.file->At(index));
    endInsertRows();
}

// Works only on the cached list, so it does not matter whether the file still holds the record.
void AreaTreeModel::Removing(int branch, int index)
{
    BranchItems& items = m_branches[branch];
    if (index < 0 || index >= static_cast<int>(items.records.size()))
        return;
    beginRemoveRows(BranchIndex(branch), index, index);
    items.records.erase(items.records.begin() + index);
    endRemoveRows();
}

void AreaTreeModel::ChangedAt(int branch, int index)
{
    BranchItems& items = m_branches[branch];
    if (index < 0 || index >= static_cast<int>(items.records.size()))
        return;
    // The file's record at this position is the one that changed; the tree shows it there from now on.
    if (items.file && index < items.file->Count())
        items.records[static_cast<std::size_t>(index)] = items.file->At(index);
    const QModelIndex i = createIndex(index, 0, quintptr(branch + 1));
    emit dataChanged(i, i, {Qt::DisplayRole});
}

int AreaTreeModel::BranchOf(const QModelIndex& index)
{
    if (!index.isValid())
        return -1;
    // A branch row's branch is its own row; a record row's branch is its id minus one.
    return index.internalId() == 0 ? index.row() : static_cast<int>(index.internalId()) - 1;
}

Diku::DikuItem* AreaTreeModel::RecordOf(const QModelIndex& index)
{
    if (!index.isValid() || index.internalId() == 0)
        return nullptr;
    // The record pointer travels through the model's RecordRole as a void*.
    return static_cast<Diku::DikuItem*>(index.data(RecordRole).value<void*>());
}

QModelIndex AreaTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < BranchCount ? createIndex(row, 0, quintptr(0)) : QModelIndex();
    // Record rows have no children.
    if (parent.internalId() != 0)
        return {};
    const int branch = parent.row();
    if (row >= static_cast<int>(m_branches[branch].records.size()))
        return {};
    return createIndex(row, 0, quintptr(branch + 1));
}

QModelIndex AreaTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return BranchIndex(static_cast<int>(child.internalId()) - 1);
}

int AreaTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return BranchCount;
    if (parent.internalId() != 0)
        return 0;
    return static_cast<int>(m_branches[parent.row()].records.size());
}

QVariant AreaTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Branch rows show the kind table's branch label and have no other role.
    if (index.internalId() == 0)
        return role == Qt::DisplayRole ? QVariant(QString::fromLatin1(Diku::InfoOf(static_cast<Diku::RecordKind>(index.row())).branch)) : QVariant();
    const auto& records = m_branches[index.internalId() - 1].records;
    // Guards against a row the cache no longer holds.
    if (index.row() >= static_cast<int>(records.size()))
        return {};
    Diku::DikuItem* record = records[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return TitleOf(record);
    if (role == RecordRole)
        return QVariant::fromValue(static_cast<void*>(record));
    return {};
}

// ---- CAreaView

CAreaView::CAreaView(Document* doc, QWidget* parent)
    : QTreeView(parent), DocumentView(doc), m_model(new AreaTreeModel(this))
{
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setIndentation(10);
    setUniformRowHeights(true);  // keeps a tree of thousands of records quick to scroll
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
    setModel(m_model);
    // Sits inside the view; see updateGeometries.
    m_filter = new FilterBox(this, FilterBox::Children);
    // Any change of the current row can change which commands are enabled, so they are refreshed.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { CommandsChanged(this); });
    // Without a document the view has no area, and only the commands that need neither an area nor
    // a selection stay usable.
    if (doc)
        m_area = doc->AreaFile();
    BuildCommands();
}

CAreaView::~CAreaView() = default;

void CAreaView::BuildCommands()
{
    auto haveRecord = [this] { return SelectedRecord() != nullptr; };
    // Enabled with a branch row selected too, since SelectedFile resolves a branch row as well as
    // a record row.
    m_commands.Add(ID_EDIT_ADD, [this] { Perform(Diku::AddRecordCommand::NewRecord(*SelectedFile())); },
                   [this] { return SelectedFile() != nullptr; });
    m_commands.Add(ID_EDIT_CLEAR, [this] { Clear("Delete"); }, haveRecord);
    m_commands.Add(ID_EDIT_COPY, [this] { Copy(); }, haveRecord);
    m_commands.Add(
        ID_EDIT_CUT,
        [this] {
            // The copy must come first; once the record is removed there is nothing left to copy.
            Copy();
            Clear("Cut");
        },
        haveRecord);
    m_commands.Add(
        ID_EDIT_DUPLICATE,
        [this] { Perform(Diku::AddRecordCommand::Copy(*SelectedFile(), *SelectedRecord(), "Duplicate")); },
        haveRecord);
    m_commands.Add(ID_EDIT_EDIT, [this] { EditWithNavigation(); }, haveRecord);
    // Paste is enabled only when the clipboard text's tag names a section this area has a file
    // for.
    m_commands.Add(ID_EDIT_PASTE, [this] { Paste(); },
                   [this] { return PasteTarget(QApplication::clipboard()->text()) != nullptr; });
    m_commands.Add(ID_EDIT_RENUMBER, [this] { Renumber(); }, [this] { return m_area != nullptr; });
    // Undo is disabled without a document, so the action never reaches a missing undo stack.
    m_commands.Add(ID_EDIT_UNDO, [this] { GetDocument()->UndoStack()->undo(); },
                   [this] { return GetDocument() && GetDocument()->UndoStack()->canUndo(); });
}

void CAreaView::OnInitialUpdate()
{
    // The tree is filled before watching starts, so later notifications apply to a filled model.
    FillTree();
    if (m_area)
        Watch(m_area);
}

void CAreaView::FillTree()
{
    m_model->Fill(m_area);
}

void CAreaView::OnNotify(Diku::MProvider* source, int code, int hint)
{
    // Notifications from any other provider are ignored.
    if (source != static_cast<Diku::MProvider*>(m_area))
        return;
    // The area is going away: the view drops its pointer and empties the tree so that no row
    // points into it.
    if (code == Diku::Destroyed) {
        m_area = nullptr;
        m_model->Fill(nullptr);
        return;
    }
    // Fifteen codes, three for each kind offset.
    if (code < 1024 || code > 1038)
        return;
    // The remainder picks the operation: 0 inserts, 1 removes, 2 changes; for example, 1031 gives
    // 1, a removal.
    const int op = (code - 1024) % 3;
    const int branch = BranchOfCode(code);
    if (branch < 0)
        return;
    switch (op) {
    case 0: m_model->Inserted(branch, hint); break;
    case 1: m_model->Removing(branch, hint); break;
    default: m_model->ChangedAt(branch, hint); break;
    }
    // The selection may have moved or vanished, so enabled states are recomputed.
    CommandsChanged(this);
}

QModelIndex CAreaView::SelectedIndex() const
{
    // The commands act on the selected item; a current row that is not selected is no target.
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // In single-selection mode at most one index is selected.
    return selected.isEmpty() ? QModelIndex() : selected.front();
}

Diku::DikuFileBase* CAreaView::SelectedFile() const
{
    const int branch = AreaTreeModel::BranchOf(SelectedIndex());
    // BranchOf gives -1 for an invalid index, which yields no file.
    return branch < 0 ? nullptr : m_model->FileOf(branch);
}

Diku::DikuItem* CAreaView::SelectedRecord() const
{
    return AreaTreeModel::RecordOf(SelectedIndex());
}

// A null command does nothing; without a document the command is applied directly through
// ApplyAndForget.
void CAreaView::Perform(std::unique_ptr<Diku::EditCommand> command)
{
    if (!command)
        return;
    if (Document* doc = GetDocument())
        doc->Perform(std::move(command));
    else
        Diku::ApplyAndForget(std::move(command));
}

Diku::DikuFileBase* CAreaView::FileForTag(const std::string& tag) const
{
    // The tag is the clipboard's section name; an unknown tag or a missing area yields null.
    const Diku::KindInfo* kind = Diku::KindOfSection(tag);
    if (!m_area || !kind)
        return nullptr;
    return &Diku::FileOfKind(*m_area, kind->kind);
}

// The record lists and the tree share one clipboard form, so records move freely between them.
QString CAreaView::ClipboardText(const Diku::DikuItem& record)
{
    return FromModel(CDikuViewBase::ClipboardText(record));
}

Diku::DikuFileBase* CAreaView::PasteTarget(const QString& text) const
{
    // Empty clipboard text never matches a file.
    if (text.isEmpty())
        return nullptr;
    return FileForTag(Diku::ClipboardTag(ToModel(text)));
}

bool CAreaView::CommandEnabled(int id) const
{
    return m_commands.Enabled(id);
}

bool CAreaView::RunCommand(int id)
{
    return m_commands.Run(id);
}

void CAreaView::Copy()
{
    if (Diku::DikuItem* record = SelectedRecord())
        QApplication::clipboard()->setText(ClipboardText(*record));
}

void CAreaView::Clear(const char* verb)
{
    Diku::DikuItem* record = SelectedRecord();
    Diku::DikuFileBase* file = SelectedFile();
    if (!record || !file)
        return;
    Perform(std::make_unique<Diku::RemoveRecordCommand>(*file, *record, verb));
}

void CAreaView::Paste()
{
    // The clipboard is read again here, since it may have changed after the menu was enabled.
    const std::string text = ToModel(QApplication::clipboard()->text());
    Diku::DikuFileBase* file = FileForTag(Diku::ClipboardTag(text));
    if (!file)
        return;
    std::string problem;
    std::unique_ptr<Diku::DikuItem> record = Diku::PastedRecord(text, *file, problem);
    if (!record) {
        // A failure with no problem text is silent.
        if (!problem.empty())
            ShowFieldMessage(this, FromModel(problem));
        return;
    }
    Perform(Diku::AddRecordCommand::Copy(*file, *record, "Paste"));
}

void CAreaView::EditWithNavigation(const Diku::RecordPlace& place)
{
    // The given place applies only to the first editor; std::exchange empties it for every later
    // one.
    Diku::RecordPlace first = place;
    QModelIndex item = SelectedIndex();
    // An editor result of -1 moves to the previous record and 1 to the next; at either end the
    // sibling index is invalid, RecordOf returns null and the loop ends.
    while (Diku::DikuItem* record = AreaTreeModel::RecordOf(item)) {
        const int result = record->Edit(AskerOf(this), static_cast<QWidget*>(this), std::exchange(first, {}));
        if (result == -1)
            item = item.sibling(item.row() - 1, 0);
        else if (result == 1)
            item = item.sibling(item.row() + 1, 0);
        else
            break;
    }
}

void CAreaView::Renumber()
{
    if (!m_area)
        return;
    CRenumDialog dialog(*m_area, this);
    // The whole tree is rebuilt, because the dialog can change many records at once.
    if (RunDialog(dialog) == QDialog::Accepted)
        FillTree();
}

QMenu* CAreaView::ContextMenu()
{
    // The menu is built once; only its enabled states are refreshed on each call.
    if (!m_menu) {
        m_menu = new QMenu(this);
        const int ids[] = {ID_EDIT_UNDO,  ID_SEPARATOR, ID_EDIT_CUT,       ID_EDIT_COPY, ID_EDIT_PASTE,
                           ID_EDIT_CLEAR, ID_SEPARATOR, ID_EDIT_EDIT,      ID_EDIT_DUPLICATE,
                           ID_EDIT_ADD,   ID_SEPARATOR, ID_EDIT_RENUMBER};
        for (const int id : ids) {
            if (id == ID_SEPARATOR) {
                m_menu->addSeparator();
                continue;
            }
            QAction* action = m_menu->addAction(FindCommandInfo(id)->menuText);
            // The command id is kept on the action so the refresh below can look it up.
            action->setData(id);
            connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        }
    }
    for (QAction* action : m_menu->actions()) {
        if (!action->isSeparator())
            action->setEnabled(CommandEnabled(action->data().toInt()));
    }
    return m_menu;
}

void CAreaView::mousePressEvent(QMouseEvent* event)
{
    // A right-click never reaches the base class, so it does not change the selection in the usual
    // way.
    if (event->button() == Qt::RightButton) {
        // The popup works on the row under the pointer: it is selected first, unless it is
        // selected already.
        if (const QModelIndex under = indexAt(event->position().toPoint());
            under.isValid() && !selectionModel()->isSelected(under))
            setCurrentIndex(under);
        ContextMenu()->popup(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

bool CAreaView::ShowRecord(const Diku::DikuItem* item)
{
    if (!item)
        return false;
    // The first branch whose file holds the item decides.
    for (int branch = 0; branch < AreaTreeModel::BranchCount; ++branch) {
        Diku::DikuFileBase* file = m_model->FileOf(branch);
        const int row = file ? file->IndexOf(item) : -1;
        if (row < 0)
            continue;
        const QModelIndex index = m_model->index(row, 0, m_model->BranchIndex(branch));
        // The file holds the item but the model has no such row yet, so nothing is selected.
        if (!index.isValid())
            return false;
        // The filter must let the row through before it can be selected and scrolled to.
        m_filter->Reveal(index);
        expand(index.parent());
        setCurrentIndex(index);
        scrollTo(index, QAbstractItemView::PositionAtCenter);
        return true;
    }
    return false;
}

void CAreaView::updateGeometries()
{
    QTreeView::updateGeometries();
    // The filter box sits above the records, inside the view, so the tree stays one widget.
    setViewportMargins(0, m_filter->Height(), 0, 0);
    m_filter->Place();
}

void CAreaView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class runs first, which also expands or collapses a branch row; the edit command
    // then acts on the selection.
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        RunCommand(ID_EDIT_EDIT);
}

} // namespace Quorvane
