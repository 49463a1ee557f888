/*
 * Edits a copy of a zone: its settings in line edits and a combo, and its reset items as a tree in
 * which each item's first argument, the distance back to the item it depends on, becomes a parent
 * link. BuildTree turns the copy's item list into entries that carry their list index. The edit
 * commands change the tree and append any new items to the copy, and Flatten walks the tree in
 * pre-order to write the list back with fresh distances. Each change sets m_treeChanged and calls
 * Remember, which stacks the previous item list for Undo. accept reads the controls, runs the
 * checks, and writes the copy into the zone only when every check passes.
 */
#include "editors/CZoneEditor.h"

#include <algorithm>
#include <sstream>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

#include "Diku/TextReader.h"
#include "editors/CDragTreeCtl.h"
#include "editors/CZItemEditor.h"
#include "editors/EditorSupport.h"
#include "editors/RecordLabels.h"
#include "ui_CZoneEditor.h"

using namespace Quorvane;

namespace {

// Holds an entry's index into m_copy.items, the same role EditorPlace reads to find a command.
// Indexes never shift: a removed item stays in the list and only loses its entry.
constexpr int IndexRole = Qt::UserRole;

// Draws a 16x16 page: a filled rectangle with three text lines. MakeEntry keeps one copy in a
// static.
QIcon ItemIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(0, 0, 128));
    p.setBrush(QColor(255, 255, 160));
    p.drawRect(3, 2, 10, 12);
    p.drawLine(5, 5, 11, 5);
    p.drawLine(5, 8, 11, 8);
    p.drawLine(5, 11, 9, 11);
    return QIcon(pixmap);
}

// Gives the text up to the first whitespace after trimming. For "ZoneItems\r..." it gives
// "ZoneItems"; for empty text it gives an empty string.
QString FirstWord(const QString& text)
{
    const QString trimmed = text.trimmed();
    const int end = trimmed.indexOf(QRegularExpression(QStringLiteral("\\s")));
    return end < 0 ? trimmed : trimmed.left(end);
}

// Paste is offered only when the clipboard text starts with the tag word OnCopy writes; with no
// clipboard the answer is no.
bool ClipboardHoldsItems()
{
    const QClipboard* clipboard = QApplication::clipboard();
    return clipboard && FirstWord(clipboard->text()) == QLatin1String("ZoneItems");
}

} // namespace

// Commands are created before BuildTree and UpdateCommands, which use m_actions.
CZoneEditor::CZoneEditor(Diku::Zone& zone, QWidget* parent, const Quorvane::RecordHome& home)
    : QDialog(parent), m_ui(std::make_unique<Ui::CZoneEditor>()), m_zone(zone), m_copy(zone), m_home(home),
      m_name(zone.GetName()), m_vnum(zone.GetVnum()), m_author(zone.GetAuthor())
{
    m_ui->setupUi(this);
    CreateCommands();
    BuildTree();
    m_ui->nameEdit->setText(ToQ(m_name));
    m_ui->vnumEdit->setText(QString::number(m_vnum));
    m_ui->authorEdit->setText(ToQ(m_author));
    m_ui->topRoomEdit->setText(QString::number(m_copy.topRoom));
    m_ui->lifespanEdit->setText(QString::number(m_copy.lifespan));
    FillEnumCombo(m_ui->resetModeCombo, ResetModeLabels(), m_copy.resetMode, &Diku::ResetModeNames);
    // Real zones keep more bits beside the mode (258 is 2 with 256 set); the stored value stays, and
    // its entry names the mode of its low bits with the rest beside it.
    const int mode = m_copy.resetMode.Value();
    // Only modes above 2 whose low two bits are 0 to 2 get the combined text, so at() is only
    // asked for those three labels. For example, 257 shows the label of mode 1 followed by " +
    // 256".
    if (mode > 2 && (mode & 3) <= 2)
        m_ui->resetModeCombo->setItemText(m_ui->resetModeCombo->currentIndex(),
                                          QStringLiteral("%1 + %2").arg(ResetModeLabels().at(mode & 3)).arg(mode & ~3));
    FitChars(m_ui->vnumEdit, 7);
    FitChars(m_ui->topRoomEdit, 7);
    FitChars(m_ui->lifespanEdit, 5);
    // DamageNote names the trailing run of fields still at their defaults, in read order. With a
    // name read but no end room, the default lifespan and no items, it names End Room, Reset and
    // Items.
    ShowDamageNote(this, DamageNote(m_copy, {{QStringLiteral("Name"), m_copy.GetName() == Diku::Zone().GetName()},
                                             {QStringLiteral("End Room"), m_copy.topRoom == 0},
                                             {QStringLiteral("Reset"), m_copy.lifespan == Diku::Zone().lifespan},
                                             {QStringLiteral("Items"), m_copy.items.empty()}}));
    // The item texts run to 60 columns and more; the tree shows them whole.
    resize(qMax(width(), 640), qMax(height(), 460));

    connect(m_ui->okButton, &QPushButton::clicked, this, &CZoneEditor::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CZoneEditor::reject);
    connect(Tree(), &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
    // A drag changes the hierarchy only in the tree, so the state after it comes from flattening
    // the tree.
    connect(Tree(), &CDragTreeCtl::itemMoved, this, [this] {
        m_treeChanged = true;
        Remember();
    });
    // These are the items as read, the state the first Undo step returns to.
    m_state = CurrentState();
    connect(Tree(), &QTreeWidget::itemSelectionChanged, this, &CZoneEditor::UpdateCommands);
    connect(Tree(), &QTreeWidget::currentItemChanged, this, &CZoneEditor::UpdateCommands);
    // Keeps Paste in step with any change of the clipboard, including text copied elsewhere.
    if (QClipboard* clipboard = QApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &CZoneEditor::UpdateCommands);
    UpdateCommands();
}

CZoneEditor::~CZoneEditor() = default;

CDragTreeCtl* CZoneEditor::Tree() const
{
    return m_ui->itemTree;
}

void CZoneEditor::CreateCommands()
{
    // Each command has its menu text, where the part after the tab shows the keys, and its
    // shortcuts. Copy, Cut, Paste and Undo also answer to a second key.
    struct CommandEntry {
        Command id;
        const char* text;
        QList<QKeySequence> keys;
    };
    const CommandEntry entries[] = {
        {AddSibling, "Add &Sibling\tCtrl+A", {QKeySequence(Qt::CTRL | Qt::Key_A)}},
        {AddChild, "&Add Child\tCtrl+K", {QKeySequence(Qt::CTRL | Qt::Key_K)}},
        {EditItem, "&Edit...\tCtrl+E", {QKeySequence(Qt::CTRL | Qt::Key_E)}},
        {Duplicate, "&Duplicate\tCtrl+D", {QKeySequence(Qt::CTRL | Qt::Key_D)}},
        {Clear, "C&lear\tDel", {QKeySequence(Qt::Key_Delete)}},
        {Copy, "&Copy\tCtrl+C", {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
        {Cut, "Cu&t\tCtrl+X", {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}},
        {Paste, "&Paste\tCtrl+V", {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
        {Undo, "&Undo\tCtrl+Z", {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}},
    };
    for (const CommandEntry& s : entries) {
        auto* action = new QAction(QString::fromLatin1(s.text), this);
        action->setShortcuts(s.keys);
        // The keys act only while the tree has the keyboard focus.
        action->setShortcutContext(Qt::WidgetShortcut);
        // Adding the action to the tree is what makes its WidgetShortcut keys fire there. The same
        // action objects fill both menus, so enabling one enables it everywhere.
        Tree()->addAction(action);
        m_actions[s.id] = action;
    }
    connect(m_actions[AddSibling], &QAction::triggered, this, [this] { OnAdd(false); });
    connect(m_actions[AddChild], &QAction::triggered, this, [this] { OnAdd(true); });
    connect(m_actions[EditItem], &QAction::triggered, this, &CZoneEditor::OnEdit);
    connect(m_actions[Duplicate], &QAction::triggered, this, &CZoneEditor::OnDuplicate);
    connect(m_actions[Clear], &QAction::triggered, this, &CZoneEditor::OnClear);
    connect(m_actions[Copy], &QAction::triggered, this, &CZoneEditor::OnCopy);
    // Cut runs Copy and then Clear, so the clipboard holds the subtree before it is deleted, and
    // Clear's Remember makes the cut a single Undo step.
    connect(m_actions[Cut], &QAction::triggered, this, [this] {
        OnCopy();
        OnClear();
    });
    connect(m_actions[Paste], &QAction::triggered, this, &CZoneEditor::OnPaste);
    connect(m_actions[Undo], &QAction::triggered, this, &CZoneEditor::OnUndo);

    m_menuBar = new QMenuBar(this);
    QMenu* edit = m_menuBar->addMenu(QStringLiteral("&Edit"));
    edit->addAction(m_actions[Undo]);
    edit->addSeparator();
    for (Command c : {Cut, Copy, Paste, Clear})
        edit->addAction(m_actions[c]);
    edit->addSeparator();
    edit->addAction(m_actions[AddSibling]);
    edit->addAction(m_actions[AddChild]);
    edit->addSeparator();
    edit->addAction(m_actions[EditItem]);
    edit->addAction(m_actions[Duplicate]);
    // Both menus refresh their enabled states as they open.
    connect(edit, &QMenu::aboutToShow, this, &CZoneEditor::UpdateCommands);
    layout()->setMenuBar(m_menuBar);

    m_contextMenu = new QMenu(this);
    m_contextMenu->addAction(m_actions[AddSibling]);
    m_contextMenu->addAction(m_actions[AddChild]);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(m_actions[Undo]);
    m_contextMenu->addSeparator();
    for (Command c : {Cut, Copy, Paste, Clear})
        m_contextMenu->addAction(m_actions[c]);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(m_actions[EditItem]);
    m_contextMenu->addAction(m_actions[Duplicate]);
    connect(m_contextMenu, &QMenu::aboutToShow, this, &CZoneEditor::UpdateCommands);
    Tree()->SetContextMenu(m_contextMenu);
}

void CZoneEditor::UpdateCommands()
{
    // Commands that act on an item need the current item to be selected as well; a current item
    // left behind after the selection is cleared does not count. Add Sibling is always enabled
    // and, with no selection, adds at the end.
    const bool selected = Tree()->currentItem() && Tree()->currentItem()->isSelected();
    m_actions[AddSibling]->setEnabled(true);
    for (Command c : {AddChild, EditItem, Duplicate, Clear, Copy, Cut})
        m_actions[c]->setEnabled(selected);
    m_actions[Paste]->setEnabled(ClipboardHoldsItems());
    m_actions[Undo]->setEnabled(!m_undo.empty());
}

// Pairs the item list with m_treeChanged, so Undo also restores whether accept must flatten.
CZoneEditor::TreeState CZoneEditor::CurrentState() const
{
    // Until the tree changes, the items stay exactly as read (see accept).
    return {m_treeChanged ? Flatten() : m_copy.items, m_treeChanged};
}

// m_state always holds the state after the last change. Pushing it before recomputing makes the
// stack hold exactly the state before each change.
void CZoneEditor::Remember()
{
    m_undo.push_back(std::move(m_state));
    m_state = CurrentState();
    UpdateCommands();
}

// Undo rebuilds the whole tree from the restored list. Entries are made anew with indexes 0 to
// n-1, so items removed earlier no longer linger in the copy.
void CZoneEditor::OnUndo()
{
    if (m_undo.empty())
        return;
    m_state = std::move(m_undo.back());
    m_undo.pop_back();
    m_copy.items = m_state.items;
    m_treeChanged = m_state.changed;
    BuildTree();
    UpdateCommands();
}

// Returns null for a null entry or for an index outside the copy's items.
Diku::ZoneItem* CZoneEditor::ItemOf(QTreeWidgetItem* entry)
{
    if (!entry)
        return nullptr;
    const int index = entry->data(0, IndexRole).toInt();
    return index >= 0 && index < int(m_copy.items.size()) ? &m_copy.items[index] : nullptr;
}

// m_entries grows to cover the new index, so items appended by add, duplicate or paste get a slot.
// The returned entry is not yet in the tree.
QTreeWidgetItem* CZoneEditor::MakeEntry(int index)
{
    static const QIcon icon = ItemIcon();
    auto* entry = new QTreeWidgetItem;
    entry->setText(0, ToQ(m_copy.items[index].Text()));
    entry->setIcon(0, icon);
    entry->setData(0, IndexRole, index);
    if (index >= int(m_entries.size()))
        m_entries.resize(index + 1, nullptr);
    m_entries[index] = entry;
    return entry;
}

// An item whose first argument is at least 1 hangs under the item that many places before it;
// items are made in order, so that entry already exists. For example, arguments 0, 1, 1, 3 for A,
// B, C, D put B under A, C under B and D under A.
void CZoneEditor::BuildTree()
{
    Tree()->clear();
    m_entries.assign(m_copy.items.size(), nullptr);
    for (int i = 0; i < int(m_copy.items.size()); ++i) {
        const int back = m_copy.items[i].args[0];
        // A condition that points before the first item has nothing to hang under: top level.
        QTreeWidgetItem* parent = back >= 1 && i - back >= 0 ? m_entries[i - back] : nullptr;
        InsertUnder(MakeEntry(i), parent);
    }
    Tree()->expandAll();
}

// A null after appends the entry at the end of the top level; otherwise the entry goes right after
// after, under the same parent.
void CZoneEditor::InsertAfter(QTreeWidgetItem* entry, QTreeWidgetItem* after)
{
    if (!after)
        Tree()->addTopLevelItem(entry);
    else if (QTreeWidgetItem* parent = after->parent())
        parent->insertChild(parent->indexOfChild(after) + 1, entry);
    else
        Tree()->insertTopLevelItem(Tree()->indexOfTopLevelItem(after) + 1, entry);
}

void CZoneEditor::InsertUnder(QTreeWidgetItem* entry, QTreeWidgetItem* under)
{
    if (under) {
        under->addChild(entry);
        under->setExpanded(true);
    } else {
        Tree()->addTopLevelItem(entry);
    }
}

// Items are only ever appended, so the indexes already stored on entries stay valid.
int CZoneEditor::Append(const Diku::ZoneItem& item)
{
    m_copy.items.push_back(item);
    return int(m_copy.items.size()) - 1;
}

// Walks the tree in pre-order; each child's condition becomes its position minus its parent's
// position in out. For example, A with children B and C, where B has child D, gives A 0, B 1, D 1
// and C 3.
void CZoneEditor::FlattenInto(QTreeWidgetItem* entry, int parentPos, std::vector<Diku::ZoneItem>& out) const
{
    const int index = entry->data(0, IndexRole).toInt();
    Diku::ZoneItem item = m_copy.items[index];
    const int pos = int(out.size());
    // A negative if-flag switches an item off in the game; it stands at the top level and keeps it.
    item.args[0] = parentPos < 0 ? std::min(item.args[0], 0) : pos - parentPos;
    out.push_back(item);
    for (int i = 0; i < entry->childCount(); ++i)
        FlattenInto(entry->child(i), pos, out);
}

// With a root, only that subtree is flattened, and the root counts as top level. Without one,
// every top-level entry is flattened in order.
std::vector<Diku::ZoneItem> CZoneEditor::Flatten(QTreeWidgetItem* root) const
{
    std::vector<Diku::ZoneItem> out;
    if (root) {
        FlattenInto(root, -1, out);
    } else {
        for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
            FlattenInto(Tree()->topLevelItem(i), -1, out);
    }
    return out;
}

// The item editor is told the item is top level only for a sibling of a top-level entry or of
// nothing, the cases in which the new entry lands at the top level. Cancelling the item editor
// changes nothing.
void CZoneEditor::OnAdd(bool asChild)
{
    QTreeWidgetItem* selected = Tree()->currentItem();
    // A current item that is not selected is no place to add at: a sibling then goes last.
    if (selected && !selected->isSelected())
        selected = nullptr;
    if (asChild && !selected)
        return;
    Diku::ZoneItem item;
    if (!CZItemEditor::EditItem(item, this, !asChild && (!selected || !selected->parent())))
        return;
    m_treeChanged = true;
    QTreeWidgetItem* entry = MakeEntry(Append(item));
    if (asChild)
        InsertUnder(entry, selected);
    else
        InsertAfter(entry, selected);
    Tree()->setCurrentItem(entry);
    Remember();
}

void CZoneEditor::OnEdit()
{
    QTreeWidgetItem* entry = Tree()->currentItem();
    Diku::ZoneItem* item = ItemOf(entry);
    if (!item)
        return;
    // Under a parent the condition is the tree's; only a top-level item's if-flag is typed.
    const bool topLevel = !entry->parent();
    // The stored argument may be stale after moves, so the tree's value is written in first for
    // the item editor to show.
    if (!topLevel)
        item->args[0] = ConditionOf(entry);
    if (CZItemEditor::EditItem(*item, this, topLevel)) {
        m_treeChanged = true;
        entry->setText(0, ToQ(item->Text()));
        Remember();
    }
}

int CZoneEditor::ConditionOf(QTreeWidgetItem* entry) const
{
    QTreeWidgetItem* parent = entry ? entry->parent() : nullptr;
    if (!parent)
        return 0;
    // The distance back to the parent in the flattened list: the parent, then every entry that
    // precedes this one under it, each with all of its descendants.
    int distance = 1;
    // For example, a parent's third child comes after a first child with one descendant and a
    // childless second child, so it lies 1 + 2 + 1 = 4 places back.
    for (int i = 0; i < parent->indexOfChild(entry); ++i) {
        std::vector<QTreeWidgetItem*> pending{parent->child(i)};
        while (!pending.empty()) {
            QTreeWidgetItem* e = pending.back();
            pending.pop_back();
            ++distance;
            for (int c = 0; c < e->childCount(); ++c)
                pending.push_back(e->child(c));
        }
    }
    return distance;
}

void CZoneEditor::OnClear()
{
    QTreeWidgetItem* entry = Tree()->currentItem();
    if (!entry)
        return;
    // Every entry in the subtree loses its slot in m_entries before the delete, which also removes
    // the children. The items stay in m_copy.items and drop out at the next Flatten.
    std::vector<QTreeWidgetItem*> pending{entry};
    while (!pending.empty()) {
        QTreeWidgetItem* e = pending.back();
        pending.pop_back();
        const int index = e->data(0, IndexRole).toInt();
        if (index >= 0 && index < int(m_entries.size()))
            m_entries[index] = nullptr;
        for (int i = 0; i < e->childCount(); ++i)
            pending.push_back(e->child(i));
    }
    delete entry;
    m_treeChanged = true;
    Remember();
}

void CZoneEditor::OnCopy()
{
    QTreeWidgetItem* entry = Tree()->currentItem();
    QClipboard* clipboard = QApplication::clipboard();
    if (!entry || !clipboard)
        return;
    // The clipboard text is the tag word, then the items in the zone's item form one per line,
    // then an S line that ends the list for OnPaste.
    std::ostringstream text;
    text << "ZoneItems\r";
    std::vector<Diku::ZoneItem> items = Flatten(entry);
    // The first item keeps its own condition: one that depends on the command before it is
    // pasted as such, under the selected command.
    if (const Diku::ZoneItem* own = ItemOf(entry); own && entry->parent() && !items.empty())
        items.front().args[0] = std::max(own->args[0], 1);
    for (const Diku::ZoneItem& item : items) {
        item.WriteItem(text);
        text << '\n';
    }
    text << "S\n";
    clipboard->setText(ToQ(text.str()));
    UpdateCommands();
}

void CZoneEditor::OnDuplicate()
{
    QTreeWidgetItem* selected = Tree()->currentItem();
    if (!selected)
        return;
    const std::vector<Diku::ZoneItem> subtree = Flatten(selected);
    m_treeChanged = true;
    QTreeWidgetItem* first = nullptr;
    // The subtree is appended in flattened order, so each copy lies exactly its condition after
    // its copied parent. The first copy goes right after the selected entry as a sibling, and each
    // later copy hangs under the entry at its index minus its condition. For example, B at index
    // 10 and its child D at index 11 with condition 1 put D's copy under B's copy.
    for (const Diku::ZoneItem& item : subtree) {
        const int index = Append(item);
        QTreeWidgetItem* entry = MakeEntry(index);
        if (!first) {
            InsertAfter(entry, selected);
            first = entry;
        } else {
            InsertUnder(entry, m_entries[index - item.args[0]]);
        }
    }
    Tree()->setCurrentItem(first);
    Remember();
}

void CZoneEditor::OnPaste()
{
    QClipboard* clipboard = QApplication::clipboard();
    const QString text = clipboard ? clipboard->text() : QString();
    if (text.isEmpty())
        return;
    // The tag word only decides whether Paste is offered; the items follow it.
    std::string rest = FromQ(text);
    // Skips the first word and keeps everything after it. All-blank text, or a word with nothing
    // after it, leaves the reader empty.
    std::size_t pos = rest.find_first_not_of(" \t\r\n\v\f");
    pos = pos == std::string::npos ? rest.size() : rest.find_first_of(" \t\r\n\v\f", pos);
    Diku::TextReader in(Diku::TextReader::Normalize(pos == std::string::npos ? std::string() : rest.substr(pos)));

    QTreeWidgetItem* selected = Tree()->currentItem();
    QTreeWidgetItem* last = nullptr;
    // Reading stops at the first failure or at the S line; any items read before that stay pasted.
    while (in.SkipBlanks()) {
        Diku::ZoneItem item;
        item.ReadItem(in);
        if (in.Failed() || item.letter == 'S')
            break;
        m_treeChanged = true;
        const int index = Append(item);
        const int back = item.args[0];
        QTreeWidgetItem* anchor = selected;
        // A later item whose condition reaches an item of the copy that still has an entry hangs
        // under that entry. Otherwise it hangs under the selected entry, or goes to the top level
        // when nothing is selected.
        if (last && item.argCount >= 1 && back >= 1 && index - back >= 0 && m_entries[index - back])
            anchor = m_entries[index - back];
        QTreeWidgetItem* entry = MakeEntry(index);
        // The first item goes under a selected top-level entry when its condition says it depends
        // on the command before it. Otherwise it goes after the selected entry, or at the end of
        // the top level when nothing is selected.
        if (last)
            InsertUnder(entry, anchor);
        else if (back >= 1 && selected && !selected->parent())
            InsertUnder(entry, selected);
        else
            InsertAfter(entry, anchor);
        last = entry;
    }
    // Only a paste that added something becomes an Undo step.
    if (last) {
        Tree()->scrollToItem(last);
        Remember();
    }
}

// Reads the controls in order. FieldExchange stops at the first bad field, and the reset mode is
// taken only when every other field was read.
bool CZoneEditor::TakeControls()
{
    FieldExchange dx(this);
    dx.Text(m_ui->nameEdit, m_name);
    dx.Unsigned(m_ui->vnumEdit, m_vnum);
    dx.Text(m_ui->authorEdit, m_author);
    dx.Reference(m_ui->topRoomEdit, m_copy.topRoom);
    dx.Int(m_ui->lifespanEdit, m_copy.lifespan);
    if (dx.Ok())
        m_copy.resetMode = EnumComboValue(m_ui->resetModeCombo, m_copy.resetMode);
    return dx.Ok();
}

void CZoneEditor::accept()
{
    if (!TakeControls())
        return;
    m_copy.SetName(m_name);
    m_copy.SetVnum(m_vnum);
    // An untouched tree gives back the items exactly as they were: flattening would reorder items
    // whose condition skips over another top-level item, and reset odd conditions.
    m_copy.items = m_treeChanged ? Flatten() : m_zone.items;
    // The checks see the author the dialog holds, which the copy itself only receives when it is
    // written into the zone.
    Diku::Zone checked = m_copy;
    checked.author = m_author;
    // A field problem, an unconfirmed new vnum or unconfirmed dropped lines each leave the dialog
    // open and the zone untouched.
    if (!AcceptFields(this, checked, m_zone))
        return;
    if (!ConfirmNewVnum(this, m_home, m_zone, m_vnum, "Zone"))
        return;
    if (!ConfirmUnreadLinesDropped(this, m_zone, checked))
        return;
    {
        // The zone is written only inside the update scope, all at once.
        Diku::UpdateScope update(m_zone);
        m_zone = m_copy;
        m_zone.SetAuthor(m_author);
    }
    QDialog::accept();
}
