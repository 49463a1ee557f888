/*
 * Implements the MDI windows and the manager that opens, creates, saves and closes documents.
 * Opening resolves the path, returns a document that is already open, picks a type by extension,
 * lets the foreign opener claim the file, reads it under a busy cursor, then builds the window and
 * records the file in the recent list. Windows and documents tear down in a fixed order: a
 * destroyed window reports to FrameDestroyed, which forgets and deletes the document when its last
 * window goes, unless m_closing shows that CloseDocument or CloseAllDocumentsWithoutAsking is
 * already deleting it. The recent list is kept in QSettings as File1..File10.
 */
#include "DocumentManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>

#include "WindowSettings.h"

namespace Quorvane {

namespace {

// canonicalFilePath resolves links and ".." but is empty for a file that does not exist yet, such
// as a new Save As target, so the absolute path is used then.
QString AbsolutePath(const QString& path)
{
    QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Counts w itself as inside, then walks up the parent chain.
bool IsInside(QWidget* w, QWidget* ancestor)
{
    for (; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

// Loading a large world can take a moment; the builder sees that it is under way.
class BusyCursor {
public:
    // Restores the cursor in the destructor, so it comes back on every way out of the scope.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

DocumentWindow::DocumentWindow(DocumentManager* manager, Document* doc, QWidget* contents)
    : m_manager(manager), m_document(doc)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The contents' size is read before setWidget takes them over. expandedTo keeps the added
    // frame margin from going negative: contents of 400x300 whose frame hint exceeds theirs by
    // 8x30 give a 408x330 window.
    const QSize wanted = contents->size();
    setWidget(contents);
    // The frame's own size follows what its contents asked for, plus the title bar and borders.
    resize(wanted + (sizeHint() - contents->sizeHint()).expandedTo(QSize(0, 0)));
    LeaveCloseKeyToMainWindow(this);
    KeepTitleBarWhenMaximized(this);
    RememberSplitters(contents);
    UpdateTitle();
    // "[*]" in the title turns into the modified mark, so a rename or a change of the modified
    // state redraws it.
    connect(doc, &Document::titleChanged, this, &DocumentWindow::UpdateTitle);
    connect(doc, &Document::modifiedChanged, this, &DocumentWindow::UpdateTitle);
}

DocumentWindow::~DocumentWindow()
{
    // m_manager is a QPointer, so a window that outlives its manager skips this.
    if (m_manager)
        m_manager->FrameDestroyed(this);
}

DocumentView* DocumentWindow::ActiveView() const
{
    // m_activeView is a plain pointer that may name a destroyed view; it is used only while the
    // document still lists it. Otherwise the first of the document's views that lies inside this
    // window is used, since other windows of the same document hold views too.
    if (m_document) {
        const auto& views = m_document->Views();
        if (m_activeView && std::find(views.begin(), views.end(), m_activeView) != views.end())
            return m_activeView;
        for (DocumentView* v : views)
            if (auto* w = dynamic_cast<QWidget*>(v); w && IsInside(w, const_cast<DocumentWindow*>(this)))
                return v;
    }
    return nullptr;
}

void DocumentWindow::UpdateTitle()
{
    if (!m_document)
        return;
    // New Window numbers the windows of one document: "Rooms1:2".
    QString title = m_document->Title();
    const auto frames = m_document->Frames();
    if (frames.size() > 1)
        title += ":" + QString::number(frames.indexOf(const_cast<DocumentWindow*>(this)) + 1);
    setWindowTitle(title + "[*]");
    setWindowModified(m_document->IsModified());
}

void DocumentWindow::closeEvent(QCloseEvent* event)
{
    // Asks only when this is the document's last window and the manager is not deleting the
    // document itself. Cancelling ignores the event and keeps the window open.
    if (m_manager && m_document && m_document->Frames().size() <= 1 && m_manager->m_closing != m_document &&
        !m_manager->SaveModified(m_document)) {
        event->ignore();
        return;
    }
    // The neighbour must be chosen before the base close, which changes the area's current window.
    QPointer<QMdiSubWindow> next = m_manager ? m_manager->NeighbourOf({this}) : nullptr;
    QMdiSubWindow::closeEvent(event);
    // The area picks its own next window once this one is gone; the neighbour is chosen after it.
    if (m_manager && event->isAccepted())
        QMetaObject::invokeMethod(
            m_manager,
            [manager = m_manager, next] {
                if (manager)
                    manager->ActivateAfterClose(next);
            },
            Qt::QueuedConnection);
}

// The recent list is read once, here; afterwards it changes only through this manager.
DocumentManager::DocumentManager(Asker& asker, QObject* parent) : QObject(parent), m_asker(asker)
{
    LoadRecentFiles();
}

QWidget* DocumentManager::QuestionParent() const
{
    return m_mdi ? m_mdi->window() : nullptr;
}

QString DocumentManager::SuggestedSavePath(Document* doc) const
{
    // For example, an untitled "Rooms1" of a type with extension ".wld" and no "sourcePath"
    // property suggests "Rooms1.wld".
    QString name = doc->PathName();
    // An imported document suggests the name of the file it came from.
    if (name.isEmpty())
        name = doc->property("sourcePath").toString();
    if (name.isEmpty())
        name = doc->Title() + doc->Type()->FilterExt();
    return name;
}

DocumentManager::~DocumentManager()
{
    CloseAllDocumentsWithoutAsking();
}

void DocumentManager::CloseAllDocumentsWithoutAsking()
{
    // Windows still open hold views of these documents; they go first.
    for (Document* doc : std::vector<Document*>(m_documents)) {
        // m_closing stops FrameDestroyed, which runs in each window's destructor, from forgetting
        // and deleteLater-ing the document that is deleted just below.
        m_closing = doc;
        for (QMdiSubWindow* f : doc->Frames())
            delete f;
        m_closing = nullptr;
        Forget(doc);
        delete doc;
    }
}

DocumentType* DocumentManager::AddDocumentType(std::unique_ptr<DocumentType> type)
{
    // The manager owns the types; the returned pointer lives as long as the manager.
    m_types.push_back(std::move(type));
    return m_types.back().get();
}

DocumentType* DocumentManager::TypeForPath(const QString& path) const
{
    for (const auto& t : m_types)
        if (t->MatchesPath(path))
            return t.get();
    // nullptr only when no type is registered at all.
    return m_types.empty() ? nullptr : m_types.front().get();
}

DocumentType* DocumentManager::TypeById(int resourceId) const
{
    for (const auto& t : m_types)
        if (t->ResourceId() == resourceId)
            return t.get();
    return nullptr;
}

QString DocumentManager::OpenFilter() const
{
    QStringList filters;
    QStringList patterns;
    for (const auto& t : m_types) {
        filters << t->DialogFilter();
        patterns << "*" + t->FilterExt();
    }
    // With area and room types this gives "Quorvane Files (*.are *.wld);;<area filter>;;<room
    // filter>;;All Files (*)", so the dialog starts on all known kinds at once.
    filters.prepend(tr("Quorvane Files (%1)").arg(patterns.join(' ')));
    filters << tr("All Files (*)");
    return filters.join(";;");
}

Document* DocumentManager::FindOpen(const QString& path) const
{
    // Comparing resolved paths finds one file reached through different relative paths or links;
    // untitled documents have no path and never match.
    const QString abs = AbsolutePath(path);
    for (Document* d : m_documents)
        if (!d->PathName().isEmpty() && AbsolutePath(d->PathName()) == abs)
            return d;
    return nullptr;
}

Document* DocumentManager::OpenDocumentFile(const QString& path)
{
    if (Document* open = FindOpen(path)) {
        const auto frames = open->Frames();
        if (!frames.isEmpty() && m_mdi)
            m_mdi->setActiveSubWindow(frames.front());
        return open;
    }
    DocumentType* type = TypeForPath(path);
    if (!type)
        return nullptr;
    // When the opener sets handled, its result is returned as it is, nullptr included, and the
    // type's own reader never runs.
    if (m_openForeign) {
        bool handled = false;
        Document* made = m_openForeign(AbsolutePath(path), type, &handled);
        if (handled)
            return made;
    }
    std::unique_ptr<Document> doc = type->CreateDocument();
    const QString abs = AbsolutePath(path);
    bool ok;
    {
        BusyCursor busy;
        ok = doc->OnOpenDocument(abs);
    }
    // On failure the unique_ptr deletes the half-read document.
    if (!ok) {
        QString why = doc->LastError();
        if (why.isEmpty())
            why = tr("The file could not be read.");
        Error(QStringLiteral("Quorvane"), tr("Cannot open %1.\n%2").arg(QDir::toNativeSeparators(abs), why));
        // A recent file that can no longer be opened leaves the list.
        if (m_recent.removeAll(abs) + m_recent.removeAll(path) > 0) {
            SaveRecentFiles();
            emit recentFilesChanged();
        }
        return nullptr;
    }
    // Ownership passes from the unique_ptr to the plain pointer list; Forget and delete, or
    // deleteLater, end it.
    doc->SetPathName(abs);
    doc->SetModifiedFlag(false);
    Document* d = doc.release();
    m_documents.push_back(d);
    InitialUpdateFrame(CreateFrame(d));
    AddToRecentFiles(abs);
    emit documentOpened(d);
    return d;
}

Document* DocumentManager::CreateUntitledDocument(DocumentType* type)
{
    std::unique_ptr<Document> doc = type->CreateDocument();
    // A null factory result or a failed OnNewDocument returns nullptr before a running number is
    // used.
    if (!doc || !doc->OnNewDocument())
        return nullptr;
    doc->SetTitle(type->NextUntitledTitle());
    Document* d = doc.release();
    m_documents.push_back(d);
    CreateFrame(d);
    emit documentOpened(d);
    return d;
}

Document* DocumentManager::NewDocument(DocumentType* type)
{
    Document* d = CreateUntitledDocument(type);
    if (d && !d->Frames().isEmpty())
        InitialUpdateFrame(static_cast<DocumentWindow*>(d->Frames().front()));
    return d;
}

DocumentWindow* DocumentManager::CreateFrame(Document* doc)
{
    QWidget* contents = doc->Type()->CreateFrame(doc);
    // The window is listed before the titles are redone, so adding a second window turns the
    // titles into "Rooms1:1" and "Rooms1:2". Without an area the window is made but not shown
    // anywhere.
    auto* frame = new DocumentWindow(this, doc, contents);
    doc->m_frames.append(frame);
    for (QMdiSubWindow* f : doc->Frames())
        static_cast<DocumentWindow*>(f)->UpdateTitle();
    if (m_mdi)
        m_mdi->addSubWindow(frame);
    return frame;
}

void DocumentManager::InitialUpdateFrame(DocumentWindow* frame)
{
    Document* doc = frame->GetDocument();
    DocumentView* first = nullptr;
    // Iterates a copy because OnInitialUpdate may add or remove views; views in other windows of
    // the document are skipped.
    for (DocumentView* v : std::vector<DocumentView*>(doc->Views())) {
        auto* w = dynamic_cast<QWidget*>(v);
        if (!w || !IsInside(w, frame))
            continue;
        v->OnInitialUpdate();
        if (!first)
            first = v;
    }
    // Documents fill the main window; Window > Cascade or Tile brings the frames back.
    frame->showMaximized();
    if (m_mdi)
        m_mdi->setActiveSubWindow(frame);
    // A window that has a first view of its own (an area on its map) shows it now that it is filled.
    if (QWidget* contents = frame->widget();
        contents && contents->metaObject()->indexOfMethod("ShowFirstView()") >= 0)
        QMetaObject::invokeMethod(contents, "ShowFirstView");
    if (first) {
        frame->SetActiveView(first);
        dynamic_cast<QWidget*>(first)->setFocus();
    }
}

bool DocumentManager::DoSave(Document* doc, const QString& path)
{
    // A document with no changes is on disk already: writing it would only touch the file.
    if (!doc->IsModified() && !doc->PathName().isEmpty() && AbsolutePath(path) == AbsolutePath(doc->PathName()) &&
        QFileInfo::exists(path))
        return true;
    if (m_saveCheck && !m_saveCheck->MaySave(doc, path))
        return false;
    bool ok;
    {
        BusyCursor busy;
        ok = doc->OnSaveDocument(path);
    }
    if (!ok) {
        QString why = doc->LastError();
        if (why.isEmpty())
            why = tr("The file could not be written.");
        Error(QStringLiteral("Quorvane"), tr("Cannot save %1.\n%2").arg(QDir::toNativeSeparators(path), why));
        return false;
    }
    // The modified flag is cleared first, then the path changes only when it differs after
    // resolving.
    doc->SetModifiedFlag(false);
    if (AbsolutePath(path) != AbsolutePath(doc->PathName()))
        doc->SetPathName(AbsolutePath(path));
    AddToRecentFiles(doc->PathName());
    emit documentSaved(doc);
    return true;
}

bool DocumentManager::SaveDocument(Document* doc)
{
    if (doc->PathName().isEmpty())
        return SaveDocumentAs(doc);
    return DoSave(doc, doc->PathName());
}

bool DocumentManager::SaveDocumentAs(Document* doc)
{
    const QString path = ChooseSaveFile(m_asker, QuestionParent(), tr("Save As"), SuggestedSavePath(doc),
                                        doc->Type()->DialogFilter() + ";;" + tr("All Files (*)"));
    // An empty path means the builder cancelled the dialog.
    if (path.isEmpty())
        return false;
    return DoSave(doc, path);
}

bool DocumentManager::SaveModified(Document* doc)
{
    if (!doc->IsModified())
        return true;
    Diku::Asker::Question question;
    question.title = "Quorvane";
    question.text = Utf8(tr("Save changes to %1?").arg(doc->Title()));
    question.buttons = Diku::Asker::Buttons::SaveDiscardCancel;
    question.byDefault = Diku::Asker::Answer::Yes;
    // Yes saves, and a failed or cancelled save still returns false; No discards the changes and
    // lets the close go on.
    switch (m_asker.Ask(QuestionParent(), question)) {
    case Diku::Asker::Answer::Yes:
        return SaveDocument(doc);
    case Diku::Asker::Answer::No:
        return true;
    case Diku::Asker::Answer::Cancel:
        break;
    }
    return false;
}

bool DocumentManager::CloseDocument(Document* doc)
{
    if (!SaveModified(doc))
        return false;
    // The neighbour is chosen while the windows still exist.
    QMdiSubWindow* next = NeighbourOf(doc->Frames());
    m_closing = doc;
    // Deleting the windows sends them no close event, so the builder is asked once, above.
    for (QMdiSubWindow* f : doc->Frames())
        delete f;
    m_closing = nullptr;
    Forget(doc);
    delete doc;
    ActivateAfterClose(next);
    return true;
}

QMdiSubWindow* DocumentManager::NeighbourOf(const QList<QMdiSubWindow*>& going) const
{
    // For windows A B C in creation order with B current: going {B} gives C, going {B, C} gives A,
    // and going {A} gives nullptr.
    if (!m_mdi || !going.contains(m_mdi->currentSubWindow()))
        return nullptr;  // a window in the background goes: the active one stays
    // Creation order is the tabs' order: moving a tab moves its window in this list too.
    const QList<QMdiSubWindow*> order = m_mdi->subWindowList(QMdiArea::CreationOrder);
    const auto at = order.indexOf(m_mdi->currentSubWindow());
    for (auto i = at + 1; i < order.size(); ++i)
        if (!going.contains(order[i]))
            return order[i];
    for (auto i = at - 1; i >= 0; --i)
        if (!going.contains(order[i]))
            return order[i];
    return nullptr;
}

void DocumentManager::ActivateAfterClose(QMdiSubWindow* next)
{
    if (!m_mdi)
        return;
    // next is checked against the area's list, so a window closed in the meantime is not
    // activated.
    if (next && m_mdi->subWindowList().contains(next))
        m_mdi->setActiveSubWindow(next);
    // A tab shows the active window maximised, and the area passes that on only when the window
    // losing it still exists: after the active one was closed the next came up as a small window
    // inside the tab page.
    if (QMdiSubWindow* active = m_mdi->currentSubWindow();
        active && m_mdi->viewMode() == QMdiArea::TabbedView && !active->isMaximized())
        active->showMaximized();
}

bool DocumentManager::CloseAllDocuments()
{
    for (Document* doc : std::vector<Document*>(m_documents))
        if (std::find(m_documents.begin(), m_documents.end(), doc) != m_documents.end() && !CloseDocument(doc))
            return false;
    return true;
}

void DocumentManager::FrameDestroyed(DocumentWindow* frame)
{
    Document* doc = frame->GetDocument();
    // A document already forgotten is not touched again.
    if (!doc || std::find(m_documents.begin(), m_documents.end(), doc) == m_documents.end())
        return;
    doc->m_frames.removeAll(frame);
    for (QMdiSubWindow* f : doc->Frames())
        static_cast<DocumentWindow*>(f)->UpdateTitle();
    // A document that still has windows, or that its closer deletes itself, only loses this
    // window.
    if (doc == m_closing || !doc->Frames().isEmpty())
        return;
    // The window's views are still being torn down; the document goes once they are gone.
    Forget(doc);
    doc->deleteLater();
}

void DocumentManager::Forget(Document* doc)
{
    // Only unlists and signals; the caller deletes the document.
    m_documents.erase(std::remove(m_documents.begin(), m_documents.end(), doc), m_documents.end());
    emit documentClosed(doc);
}

DocumentWindow* DocumentManager::ActiveFrame() const
{
    if (!m_mdi)
        return nullptr;
    return qobject_cast<DocumentWindow*>(m_mdi->currentSubWindow());
}

Document* DocumentManager::ActiveDocument() const
{
    DocumentWindow* f = ActiveFrame();
    return f ? f->GetDocument() : nullptr;
}

void DocumentManager::AddToRecentFiles(const QString& path)
{
    if (path.isEmpty())
        return;
    // Moves an existing entry to the front instead of listing it twice; an eleventh path drops the
    // oldest.
    m_recent.removeAll(path);
    m_recent.prepend(path);
    while (m_recent.size() > MaxRecentFiles)
        m_recent.removeLast();
    SaveRecentFiles();
    emit recentFilesChanged();
}

void DocumentManager::LoadRecentFiles()
{
    QSettings settings(QStringLiteral("Marrowind"), QStringLiteral("Quorvane"));
    settings.beginGroup(QStringLiteral("Recent File List"));
    // Empty keys are skipped, so gaps in the stored list close up.
    for (int i = 1; i <= MaxRecentFiles; ++i) {
        const QString p = settings.value(QStringLiteral("File%1").arg(i)).toString();
        if (!p.isEmpty())
            m_recent << p;
    }
}

void DocumentManager::SaveRecentFiles() const
{
    QSettings settings(QStringLiteral("Marrowind"), QStringLiteral("Quorvane"));
    settings.beginGroup(QStringLiteral("Recent File List"));
    // Keys past the list's end are removed, so a shorter list leaves no old entries behind.
    for (int i = 1; i <= MaxRecentFiles; ++i) {
        if (i <= m_recent.size())
            settings.setValue(QStringLiteral("File%1").arg(i), m_recent[i - 1]);
        else
            settings.remove(QStringLiteral("File%1").arg(i));
    }
}

void DocumentManager::Error(const QString& title, const QString& text)
{
    // Goes through the asker, so tests receive the message instead of a dialog.
    TellWarning(m_asker, QuestionParent(), title, text);
}

} // namespace Quorvane
