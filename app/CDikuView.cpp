/*
 * Shows one record file as a single-column list and carries out the Edit commands on it. Every
 * change is built as an edit command and given to Perform, which hands it to the document's undo
 * stack, or applies it at once when the view has no document. The main window asks CommandEnabled
 * and RunCommand, and both look the id up in one fixed table that pairs an enabled test with an
 * action. Clipboard text starts with the kind's section-name tag, so Paste is offered only while
 * the clipboard holds a record of this list's kind.
 */
#include "CDikuView.h"

#include <QApplication>
#include <utility>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QUndoStack>

#include <sstream>

#include "CommandTable.h"
#include "Commands.h"
#include "Diku/EditCommand.h"
#include "Diku/RecordClipboard.h"
#include "FilterBox.h"
#include "RecordRowDelegate.h"
#include "ModelText.h"
#include "editors/EditorSupport.h"

namespace Quorvane {


// The tag is read from a freshly made record of the file's kind, so it is known before any record
// is selected or even present.
CDikuViewBase::CDikuViewBase(CDikuDocBase* doc, QWidget* parent)
    : QTreeView(parent), DocumentView(doc), m_model(new RecordListModel(&doc->File(), this)),
      m_tag(doc->File().MakeItem()->SectionName())
{
    setModel(m_model);
    m_filter = new FilterBox(this, FilterBox::Rows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    // One column without a header, as wide as the list so that the highlight of a selected row
    // reaches the right edge; the numbers stand in a column of their own inside it.
    setHeaderHidden(true);
    new RecordRowDelegate(this);
    // The modified mark follows the document's undo stack; the list only re-checks its commands.
    connect(m_model, &RecordListModel::recordsChanged, this, [this] { CommandsChanged(this); });
    // A change of selection can enable or disable every selection-based command, so it asks for
    // the same recheck as a change of records.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { CommandsChanged(this); });
}

CDikuViewBase::~CDikuViewBase() = default;

void CDikuViewBase::OnInitialUpdate()
{
    m_model->FillList();
}

int CDikuViewBase::SelectedIndex() const
{
    if (!File())
        return -1;
    // selectedIndexes gives one entry per selected cell; the smallest row wins, so with rows 7 and
    // 3 selected the result is 3. A row at or past Count() gives -1, so callers never reach past
    // the file.
    int lowest = -1;
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        if (lowest < 0 || i.row() < lowest)
            lowest = i.row();
    return lowest >= 0 && lowest < File()->Count() ? lowest : -1;
}

bool CDikuViewBase::HasSelection() const
{
    return SelectedIndex() >= 0;
}

void CDikuViewBase::EditSelected(const Diku::RecordPlace& place)
{
    Diku::RecordPlace first = place;
    int i = SelectedIndex();
    // Records are taken by position at each step: a renumbered record may have moved meanwhile.
    while (File() && i >= 0 && i < File()->Count()) {
        // std::exchange gives the jump place to the first editor only; every later editor starts
        // with an empty place.
        const int result = File()->At(i)->Edit(AskerOf(this), static_cast<QWidget*>(this), std::exchange(first, {}));
        if (result == 1)
            ++i;
        else if (result == -1)
            --i;
        else
            break;
    }
}

void CDikuViewBase::Perform(std::unique_ptr<Diku::EditCommand> command)
{
    // A null command is dropped, so a factory that builds nothing leaves no empty undo step.
    if (!command)
        return;
    if (Document* d = GetDocument())
        d->Perform(std::move(command));
    else
        Diku::ApplyAndForget(std::move(command));
}

void CDikuViewBase::DeleteSelected(const char* verb)
{
    const int i = SelectedIndex();
    if (i < 0)
        return;
    // Only the lowest selected row is removed, even when several rows are selected; the verb names
    // the undo step, such as "Delete" or "Cut".
    Perform(std::make_unique<Diku::RemoveRecordCommand>(*File(), *File()->At(i), verb));
}

std::string CDikuViewBase::ClipboardText(const Diku::DikuItem& item)
{
    return Diku::ClipboardText(item);
}

void CDikuViewBase::CopySelected()
{
    const int i = SelectedIndex();
    if (i < 0)
        return;
    QGuiApplication::clipboard()->setText(FromModel(ClipboardText(*File()->At(i))));
}

bool CDikuViewBase::CanPaste() const
{
    if (!File())
        return false;
    // The clipboard's tag must equal this kind's exactly: text copied from the rooms list is
    // offered for Paste only in a rooms list.
    return Diku::ClipboardTag(ToModel(QGuiApplication::clipboard()->text())) == m_tag;
}

void CDikuViewBase::PasteRecord()
{
    if (!CanPaste())
        return;
    std::string problem;
    std::unique_ptr<Diku::DikuItem> record =
        Diku::PastedRecord(ToModel(QGuiApplication::clipboard()->text()), *File(), problem);
    if (!record) {
        // An empty problem text means the paste silently does nothing; a non-empty one is shown to
        // the builder.
        if (!problem.empty())
            ShowFieldMessage(this, FromModel(problem));
        return;
    }
    // The pasted record goes through the same add command as Duplicate, labelled "Paste" for its
    // undo step.
    Perform(Diku::AddRecordCommand::Copy(*File(), *record, "Paste"));
}

void CDikuViewBase::DuplicateSelected()
{
    const int i = SelectedIndex();
    if (i >= 0)
        Perform(Diku::AddRecordCommand::Copy(*File(), *File()->At(i), "Duplicate"));
}

void CDikuViewBase::AddRecord()
{
    if (File())
        Perform(Diku::AddRecordCommand::NewRecord(*File()));
}

namespace {

// What the list does for each command it carries, and when it can.
struct ListCommand {
    int id;
    bool (*enabled)(const CDikuViewBase&);
    void (*run)(CDikuViewBase&);
};

const ListCommand* FindListCommand(int id)
{
    // Built once on first use; lookup is a linear scan by id, and an id missing from the table is
    // neither enabled nor run.
    static const ListCommand commands[] = {
        {ID_EDIT_EDIT, [](const CDikuViewBase& v) { return v.HasSelection(); },
         [](CDikuViewBase& v) { v.EditSelected(); }},
        {ID_EDIT_DUPLICATE, [](const CDikuViewBase& v) { return v.HasSelection(); },
         [](CDikuViewBase& v) { v.DuplicateSelected(); }},
        {ID_EDIT_CLEAR, [](const CDikuViewBase& v) { return v.HasSelection(); },
         [](CDikuViewBase& v) { v.DeleteSelected(); }},
        {ID_EDIT_COPY, [](const CDikuViewBase& v) { return v.HasSelection(); },
         [](CDikuViewBase& v) { v.CopySelected(); }},
        {ID_EDIT_CUT, [](const CDikuViewBase& v) { return v.HasSelection(); },
         [](CDikuViewBase& v) {
             // The copy comes first so the clipboard holds the record's text before the delete
             // takes it out of the file.
             v.CopySelected();
             v.DeleteSelected("Cut");
         }},
        {ID_EDIT_ADD, [](const CDikuViewBase& v) { return v.Model()->File() != nullptr; },
         [](CDikuViewBase& v) { v.AddRecord(); }},
        {ID_EDIT_PASTE, [](const CDikuViewBase& v) { return v.CanPaste(); },
         [](CDikuViewBase& v) { v.PasteRecord(); }},
        {ID_EDIT_UNDO,
         [](const CDikuViewBase& v) { return v.GetDocument() && v.GetDocument()->UndoStack()->canUndo(); },
         [](CDikuViewBase& v) {
             // Checked again because the action may run without its enabled test having been asked
             // just before.
             if (v.GetDocument())
                 v.GetDocument()->UndoStack()->undo();
         }},
    };
    for (const ListCommand& c : commands)
        if (c.id == id)
            return &c;
    return nullptr;
}

} // namespace

bool CDikuViewBase::CommandEnabled(int id) const
{
    const ListCommand* c = FindListCommand(id);
    return c && c->enabled(*this);
}

bool CDikuViewBase::RunCommand(int id)
{
    const ListCommand* c = FindListCommand(id);
    // An id not in the table reports false; a known id reports true whatever its action did.
    if (!c)
        return false;
    c->run(*this);
    return true;
}

const QList<int>& CDikuViewBase::ContextMenuCommands()
{
    // Each ID_SEPARATOR marks where the menu draws a line between groups.
    static const QList<int> ids{ID_EDIT_UNDO, ID_SEPARATOR, ID_EDIT_CUT,  ID_EDIT_COPY,      ID_EDIT_PASTE,
                                ID_EDIT_CLEAR, ID_SEPARATOR, ID_EDIT_EDIT, ID_EDIT_DUPLICATE, ID_EDIT_ADD};
    return ids;
}

void CDikuViewBase::mousePressEvent(QMouseEvent* event)
{
    // The popup acts on the row under the pointer: it is selected first, unless it is part of
    // the selection already (a right click keeps a selection of several rows).
    if (event->button() == Qt::RightButton) {
        setFocus(Qt::MouseFocusReason);
        if (const QModelIndex under = indexAt(event->position().toPoint());
            under.isValid() && !selectionModel()->isSelected(under)) {
            setCurrentIndex(under);
            selectionModel()->select(under, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        // The press stops here and never reaches the base class, so a right click neither starts a
        // drag nor changes the selection beyond the row picked above.
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void CDikuViewBase::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class runs first, so the row under the pointer is selected before the editor opens
    // on the selection.
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        EditSelected();
}

void CDikuViewBase::contextMenuEvent(QContextMenuEvent* event)
{
    ShowCommandMenu(this, this, event->globalPos(), ContextMenuCommands());
}

const Diku::DikuItem* CDikuViewBase::SelectedRecord() const
{
    const int row = SelectedIndex();
    return File() && row >= 0 && row < File()->Count() ? File()->At(row) : nullptr;
}

bool CDikuViewBase::ShowRecord(const Diku::DikuItem* item)
{
    // A null item, one not in this file, or a row past the model's rows gives false, and the main
    // window then tries another view.
    const int row = File() && item ? File()->IndexOf(item) : -1;
    if (row < 0 || row >= m_model->rowCount())
        return false;
    const QModelIndex index = m_model->index(row);
    // The filter is asked to reveal the row first; a row hidden by the filter could be neither
    // selected nor scrolled to.
    m_filter->Reveal(index);
    setCurrentIndex(index);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index, QAbstractItemView::PositionAtCenter);
    return true;
}

void CDikuViewBase::updateGeometries()
{
    QTreeView::updateGeometries();
    // The filter box sits above the header, inside the view, so the view stays one widget.
    const int headerHeight = header()->isHidden() ? 0 : header()->sizeHint().height();
    setViewportMargins(0, headerHeight + m_filter->Height(), 0, 0);
    m_filter->Place();
}

void CDikuViewBase::focusInEvent(QFocusEvent* event)
{
    // The main window makes this the active view of its window when the focus arrives.
    QTreeView::focusInEvent(event);
    // Gaining the focus can change which view the main window asks for commands, so their states
    // are rechecked.
    CommandsChanged(this);
}

} // namespace Quorvane
