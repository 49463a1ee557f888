/*
 * Keeps a process-wide list of live documents, so that a file or record can be traced to the
 * document holding it and its edits can go through that document. Edits are model EditCommands
 * wrapped in QUndoCommands on the document's QUndoStack. The modified state combines three
 * sources: the stack's clean state, an explicit flag, and changes the files report outside
 * commands. Views register with their document, which clears their back pointer when it dies.
 * DocumentType keeps its description string split into fields, together with the factories for
 * documents and frames.
 */
#include "Document.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QUndoStack>
#include <QWidget>

#include <algorithm>

#include "Diku/AreFile.h"
#include "Diku/EditCommand.h"
#include "ModelText.h"

namespace Quorvane {

namespace {

// Every constructed, not yet destroyed Document, in construction order; Holding searches it.
std::vector<Document*>& LiveDocuments()
{
    static std::vector<Document*> list;
    return list;
}

} // namespace

// One model command on the Qt stack: QUndoStack calls redo() when it is pushed.
class ModelUndoCommand : public QUndoCommand {
public:
    // The undo text is taken from the command once, at construction.
    ModelUndoCommand(Document* doc, std::unique_ptr<Diku::EditCommand> command)
        : m_doc(doc), m_command(std::move(command))
    {
        setText(FromModel(m_command->Text()));
    }
    // The Performing scope marks the document, so the FileWatcher ignores the notifications this
    // command itself causes.
    void redo() override
    {
        Performing scope(m_doc);
        m_command->Apply();
    }
    void undo() override
    {
        Performing scope(m_doc);
        m_command->Revert();
    }
    // Every ModelUndoCommand shares id 1, so QUndoStack offers each new one to the previous one
    // for merging. The merge happens only when the model commands agree.
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = dynamic_cast<const ModelUndoCommand*>(other);
        return next && m_command->MergeWith(*next->m_command);
    }

private:
    // Saves the flag's earlier value and restores it. This way, a nested scope, or one inside
    // NotAnEdit, does not clear the flag too early.
    struct Performing {
        explicit Performing(Document* d) : doc(d), earlier(d->m_performing) { doc->m_performing = true; }
        ~Performing() { doc->m_performing = earlier; }
        Document* doc;
        bool earlier;
    };
    Document* m_doc;
    std::unique_ptr<Diku::EditCommand> m_command;
};

// Hears the document's files. Changes outside edit commands still make the document modified,
// so that no change goes unsaved unnoticed (work that only shows says so with NotAnEdit).
class Document::FileWatcher : public Diku::MClient {
public:
    explicit FileWatcher(Document* doc) : m_doc(doc) {}
    // Once the outside-change mark is set, later notifications are ignored until
    // SetModifiedFlag(false) clears it. Only changes, additions and removals count.
    void OnNotify(Diku::MProvider*, int code, int) override
    {
        if (m_doc->m_performing || m_doc->m_changedOutsideCommands)
            return;
        if (code != Diku::ItemChanged && code != Diku::ItemAdded && code != Diku::ItemRemoving)
            return;
        m_doc->m_changedOutsideCommands = true;
        // Files also announce their records' removal while the document is being destroyed: the
        // mark is shown later, when there still is a document to show it.
        QMetaObject::invokeMethod(m_doc, &Document::UpdateModified, Qt::QueuedConnection);
    }

private:
    Document* m_doc;
};

// Undoing or redoing back to the clean index emits cleanChanged, so the modified state is
// recomputed then too.
Document::Document() : m_undo(new QUndoStack(this))
{
    LiveDocuments().push_back(this);
    connect(m_undo, &QUndoStack::cleanChanged, this, [this] { UpdateModified(); });
}

// The document leaves the live list first, so Holding can no longer return it.
Document::~Document()
{
    auto& live = LiveDocuments();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // Views outlive their document only while their window is being torn down; they must not
    // reach back into it afterwards.
    for (DocumentView* v : m_views)
        v->m_document = nullptr;
}

// The title is only the file name part: "dir/castle.are" gives "castle.are".
void Document::SetPathName(const QString& path)
{
    m_path = path;
    SetTitle(QFileInfo(path).fileName());
}

void Document::SetTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged(title);
}

// Passing false clears all three sources: the flag, the outside-change mark, and the stack, whose
// current index becomes clean. Passing true sets only the flag.
void Document::SetModifiedFlag(bool modified)
{
    m_changedOutsideStack = modified;
    if (!modified) {
        m_changedOutsideCommands = false;
        m_undo->setClean();
    }
    UpdateModified();
}

bool Document::IsModified() const
{
    return m_changedOutsideStack || m_changedOutsideCommands || !m_undo->isClean();
}

// The undo history is dropped first, so no command from before the reload can be undone or redone
// on the reloaded content.
bool Document::Reload(const QString& path)
{
    m_undo->clear();
    return ReloadDocument(path);
}

// While work runs, the watcher treats file notifications as the document's own and does not mark
// it modified.
void Document::NotAnEdit(const std::function<void()>& work)
{
    const bool earlier = m_performing;
    m_performing = true;
    work();
    m_performing = earlier;
}

// The watcher is made once and watches the files that exist at the first call. Without an area
// file it watches none, and later calls do not try again.
void Document::WatchFiles()
{
    if (m_watcher)
        return;
    m_watcher = std::make_unique<FileWatcher>(this);
    for (Diku::DikuFileBase* f : Files())
        m_watcher->Watch(f);
}

// Emits only when the combined state actually flips.
void Document::UpdateModified()
{
    const bool modified = IsModified();
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

// The area's five files, in a fixed order; an empty list when there is no area file.
std::vector<Diku::DikuFileBase*> Document::Files()
{
    Diku::AreFile* area = AreaFile();
    if (!area)
        return {};
    return {&area->rooms, &area->mobiles, &area->objects, &area->shops, &area->zones};
}

// A null command only starts the watching. Pushing runs redo(), which applies the command.
void Document::Perform(std::unique_ptr<Diku::EditCommand> command)
{
    WatchFiles();
    if (command)
        m_undo->push(new ModelUndoCommand(this, std::move(command)));
}

// Matches by pointer identity and returns the first document, in construction order, that holds
// the file.
Document* Document::Holding(const Diku::DikuFileBase* file)
{
    if (!file)
        return nullptr;
    for (Document* d : LiveDocuments())
        for (Diku::DikuFileBase* f : d->Files())
            if (f == file)
                return d;
    return nullptr;
}

// A record belongs to the first document in which any file holds it (IndexOf >= 0).
Document* Document::Holding(const Diku::DikuItem* record)
{
    if (!record)
        return nullptr;
    for (Document* d : LiveDocuments())
        for (Diku::DikuFileBase* f : d->Files())
            if (f->IndexOf(record) >= 0)
                return d;
    return nullptr;
}

// A file held by no document still gets the edit, applied directly with no undo history.
void PerformEdit(const Diku::DikuFileBase* file, std::unique_ptr<Diku::EditCommand> command)
{
    if (Document* d = Document::Holding(file))
        d->Perform(std::move(command));
    else
        Diku::ApplyAndForget(std::move(command));
}

void PerformEdit(const Diku::DikuItem* record, std::unique_ptr<Diku::EditCommand> command)
{
    if (Document* d = Document::Holding(record))
        d->Perform(std::move(command));
    else
        Diku::ApplyAndForget(std::move(command));
}

// Frames that have since become null are left out of the list.
QList<QMdiSubWindow*> Document::Frames() const
{
    QList<QMdiSubWindow*> list;
    for (const auto& f : m_frames)
        if (f)
            list.append(f);
    return list;
}

DocumentView::DocumentView(Document* doc) : m_document(doc)
{
    if (doc) {
        doc->m_views.push_back(this);
        doc->WatchFiles();
    }
}

// ~Document may already have cleared m_document; then there is nothing to unregister.
DocumentView::~DocumentView()
{
    if (m_document) {
        auto& v = m_document->m_views;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

// The base view offers no commands; views override these two.
bool DocumentView::CommandEnabled(int) const
{
    return false;
}

bool DocumentView::RunCommand(int)
{
    return false;
}

// Checks the widget first and then each ancestor. The nearest one that is a DocumentView wins; the
// result is null if there is none.
DocumentView* DocumentView::Of(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* v = dynamic_cast<DocumentView*>(w))
            return v;
    return nullptr;
}

// The fields are padded so that indexes 0 to 6 always exist: "A\nB" becomes two named fields and
// five empty ones.
DocumentType::DocumentType(int resourceId, const QString& docString, DocumentFactory makeDocument,
                           FrameFactory makeFrame, QList<int> editMenu)
    : m_resourceId(resourceId), m_fields(docString.split('\n')), m_makeDocument(std::move(makeDocument)),
      m_makeFrame(std::move(makeFrame)), m_editMenu(std::move(editMenu))
{
    while (m_fields.size() < 7)
        m_fields.append(QString());
}

// The match ignores case. A type with an empty extension matches no path.
bool DocumentType::MatchesPath(const QString& path) const
{
    const QString ext = FilterExt();
    return !ext.isEmpty() && path.endsWith(ext, Qt::CaseInsensitive);
}

// The factory may return null. Otherwise the document records which type made it.
std::unique_ptr<Document> DocumentType::CreateDocument() const
{
    auto doc = m_makeDocument();
    if (doc)
        doc->m_type = const_cast<DocumentType*>(this);
    return doc;
}

void Document::SetReadingProblems(const QString& text, std::vector<Diku::Finding> findings)
{
    m_problems = text;
    m_readingFindings = std::move(findings);
    emit readingProblemsChanged();
}

Diku::Finding Document::ForeignFinding(const QString& path, const QString& message)
{
    Diku::Finding finding;
    finding.file = path.toStdString();
    finding.line = 1;
    finding.severity = Diku::Severity::Warning;
    finding.rule = "reading";
    finding.message = message.toStdString();
    return finding;
}

// Checks the target's folder first. A missing folder or one that cannot be written gets its own
// message; otherwise the writer's reason is shown.
void Document::SetSaveError(const QString& path, const std::string& reason)
{
    const QFileInfo dir(QFileInfo(path).absolutePath());
    if (!dir.exists())
        SetError(tr("The folder %1 does not exist.").arg(QDir::toNativeSeparators(dir.filePath())));
    else if (!dir.isWritable())
        SetError(tr("The folder %1 cannot be written to.").arg(QDir::toNativeSeparators(dir.filePath())));
    else
        SetError(tr("The file could not be written (%1). The file on disk was left as it was.")
                     .arg(QString::fromStdString(reason)));
}

} // namespace Quorvane
