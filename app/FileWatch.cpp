/*
 * Keeps a size-and-time stamp of each open document's file, taken when the manager reports the
 * document opened or saved, and drops it when the document closes. A watcher signal only marks its
 * path as pending; once no signal has come for QuietMs, each pending path is compared with the
 * stamps of the documents open on it. An unmodified document is reloaded at once, a modified one
 * gets a bar in each of its windows, and a deleted file marks the document modified. Before a save
 * the manager calls MaySave, which compares the stamp again.
 */
#include "FileWatch.h"

#include "Diku/DikuFile.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>

#include <utility>

#include "DocumentManager.h"

namespace Quorvane {

// Tooltip colours set the bar apart from the views below it; it starts hidden and appears only
// through Ask.
ChangedOnDiskBar::ChangedOnDiskBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("changedOnDiskBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    m_text = new QLabel(this);
    m_reload = new QPushButton(tr("&Reload"), this);
    m_reload->setObjectName(QStringLiteral("reloadButton"));
    m_keep = new QPushButton(tr("&Keep mine"), this);
    m_keep->setObjectName(QStringLiteral("keepButton"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->addWidget(m_text, 1);
    row->addWidget(m_reload);
    row->addWidget(m_keep);
    connect(m_reload, &QPushButton::clicked, this, &ChangedOnDiskBar::reloadChosen);
    connect(m_keep, &QPushButton::clicked, this, &ChangedOnDiskBar::keepChosen);
    hide();
}

void ChangedOnDiskBar::Ask(const QString& text, bool canReload)
{
    m_text->setText(text);
    m_reload->setVisible(canReload);
    show();
}

FileWatch::FileWatch(DocumentManager& manager) : m_manager(manager)
{
    connect(&m_manager, &DocumentManager::documentOpened, this, &FileWatch::Track);
    connect(&m_manager, &DocumentManager::documentSaved, this, &FileWatch::Track);
    connect(&m_manager, &DocumentManager::documentClosed, this, &FileWatch::Forget);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FileWatch::FileSignalled);
    // Each signal restarts this single-shot timer, so a program writing a file in several steps
    // leads to one check, QuietMs after its last write.
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(QuietMs);
    connect(&m_quiet, &QTimer::timeout, this, &FileWatch::CheckPending);
    // The manager consults this object before each save until the destructor withdraws it.
    m_manager.SetSaveCheck(this);
}

FileWatch::~FileWatch()
{
    m_manager.SetSaveCheck(nullptr);
}

void FileWatch::ShowStatus(const QString& text)
{
    emit statusShown(text);
    // The status bar is used only when the question parent is a main window; otherwise only the
    // signal carries the text, and the last shown line is left as it was.
    auto* main = qobject_cast<QMainWindow*>(m_manager.QuestionParent());
    if (!main)
        return;
    if (text.isEmpty()) {
        // Comparing with the bar's current message keeps a message shown since by other code from
        // being wiped.
        if (!m_shownStatus.isEmpty() && main->statusBar()->currentMessage() == m_shownStatus)
            main->statusBar()->clearMessage();
    } else {
        main->statusBar()->showMessage(text);
    }
    m_shownStatus = text;
}

FileWatch::Stamp FileWatch::StampOf(const QString& path)
{
    QFileInfo info(path);
    info.setCaching(false);
    Stamp s;
    s.exists = info.exists();
    if (s.exists) {
        // A missing file keeps size 0 and a null time, so any two stamps of a missing file compare
        // equal.
        s.size = info.size();
        s.modified = info.lastModified();
    }
    return s;
}

void FileWatch::Track(Document* doc)
{
    if (!doc || doc->PathName().isEmpty())
        return;
    m_stamps[doc] = StampOf(doc->PathName());
    // A status line about this document, such as a change on disk, no longer holds once the file
    // is read or saved.
    if (m_statusAbout == doc)
        Status(QString(), nullptr);
    // What is on disk is now the document: there is nothing left to choose.
    HideBars(doc);
    // A save under a new name leaves the old file to itself.
    QStringList others;
    // Paths still used by other documents stay watched; every other path but this document's is
    // dropped, which covers the old name after a save under a new one.
    for (Document* d : m_manager.Documents())
        if (d != doc && !d->PathName().isEmpty())
            others << d->PathName();
    for (const QString& watched : m_watcher.files())
        if (!others.contains(watched) && watched != doc->PathName())
            m_watcher.removePath(watched);
    if (!m_watcher.files().contains(doc->PathName()))
        m_watcher.addPath(doc->PathName());
}

void FileWatch::Forget(Document* doc)
{
    // The watch on the path stays while another open document still uses it.
    const QString path = doc->PathName();
    m_stamps.erase(doc);
    // Only the link is cleared; the status line itself stays until something replaces it.
    if (m_statusAbout == doc)
        m_statusAbout = nullptr;
    for (Document* d : m_manager.Documents())
        if (d != doc && d->PathName() == path)
            return;
    if (!path.isEmpty())
        m_watcher.removePath(path);
}

void FileWatch::Status(const QString& text, Document* about)
{
    m_statusAbout = about;
    ShowStatus(text);
}

void FileWatch::FileSignalled(const QString& path)
{
    // A set, so repeated signals on one path before the timer fires give a single check.
    m_pending.insert(path);
    m_quiet.start();
}

void FileWatch::CheckPending()
{
    // The set is emptied before checking, so paths signalled while these are checked gather for
    // the next round.
    const QSet<QString> paths = std::exchange(m_pending, {});
    for (const QString& path : paths)
        CheckFile(path);
}

QList<ChangedOnDiskBar*> FileWatch::BarsOf(Document* doc) const
{
    QList<ChangedOnDiskBar*> bars;
    for (QMdiSubWindow* frame : doc->Frames())
        if (auto* bar = frame->findChild<ChangedOnDiskBar*>(QString(), Qt::FindDirectChildrenOnly))
            bars << bar;
    return bars;
}

void FileWatch::HideBars(Document* doc)
{
    for (ChangedOnDiskBar* bar : BarsOf(doc))
        bar->hide();
}

// A frame gets its bar on the first question and keeps it, hidden between questions, so the
// connections below are made once per frame; a frame without a box layout gets no bar.
void FileWatch::Ask(Document* doc, const QString& text, bool canReload)
{
    for (QMdiSubWindow* frame : doc->Frames()) {
        auto* bar = frame->findChild<ChangedOnDiskBar*>(QString(), Qt::FindDirectChildrenOnly);
        if (!bar) {
            // Above the window's contents, which stay the frame's widget for everything that looks for them.
            auto* layout = qobject_cast<QBoxLayout*>(frame->layout());
            if (!layout)
                continue;
            bar = new ChangedOnDiskBar(frame);
            layout->insertWidget(0, bar);
            // A guarded pointer: if the document is deleted before the builder answers, the
            // buttons do nothing.
            const QPointer<Document> about(doc);
            connect(bar, &ChangedOnDiskBar::reloadChosen, this, [this, about] {
                if (!about)
                    return;
                HideBars(about);
                Reload(about);
            });
            connect(bar, &ChangedOnDiskBar::keepChosen, this, [this, about] {
                if (!about)
                    return;
                HideBars(about);
                // A file that is gone is written again by the next save; one that changed keeps the
                // stamp it was read with, so saving over the other program's change still asks.
                about->SetModifiedFlag(true);
                Status(tr("%1: your version is kept").arg(QFileInfo(about->PathName()).fileName()), about);
            });
        }
        bar->Ask(text, canReload);
    }
}

void FileWatch::CheckFile(const QString& path)
{
    // Several documents may be open on one path, and each is checked; the loop walks a copy of the
    // manager's list.
    for (Document* doc : std::vector<Document*>(m_manager.Documents())) {
        if (doc->PathName() != path)
            continue;
        auto known = m_stamps.find(doc);
        if (known == m_stamps.end())
            continue;
        const Stamp now = StampOf(path);
        // Programs that save by replacing the file end the watch on the old one.
        if (now.exists && !m_watcher.files().contains(path))
            m_watcher.addPath(path);
        if (now == known->second)
            continue;  // our own save, or nothing that matters
        const QString name = QFileInfo(path).fileName();
        if (!now.exists) {
            // What the builder sees is no longer on disk: it counts as changed at once, so that
            // closing before answering still offers to save it.
            doc->SetModifiedFlag(true);
            // Taking the missing stamp as known makes later signals while the file stays gone
            // compare equal and pass.
            known->second = now;
            Status(tr("%1 was deleted on disk; save to write it again").arg(name), doc);
            Ask(doc, tr("%1 was deleted on disk. Saving writes it again.").arg(name), false);
            continue;
        }
        // Nothing of the builder's would be lost, so the disk's version is read without asking.
        if (!doc->IsModified()) {
            Reload(doc);
            continue;
        }
        // Both sides hold work: the stamp stays as it was, so a save before answering still asks
        // through MaySave.
        Ask(doc, tr("%1 changed on disk.").arg(name), true);
    }
}

void FileWatch::Reload(Document* doc)
{
    const QString path = doc->PathName();
    const QString name = QFileInfo(path).fileName();
    // What each view had selected, by file and number: the records themselves go with the reload.
    struct Selection {
        DocumentView* view;
        std::size_t file;
        int vnum;
    };
    std::vector<Selection> selections;
    // Files are matched by their position in Files() and records by vnum: a view showing 3001 in
    // the second file shows the reloaded second file's 3001, if it has one.
    const std::vector<Diku::DikuFileBase*> files = doc->Files();
    for (DocumentView* view : doc->Views())
        if (const Diku::DikuItem* selected = view->SelectedRecord())
            for (std::size_t f = 0; f < files.size(); ++f)
                if (files[f]->IndexOf(selected) >= 0)
                    selections.push_back({view, f, selected->GetVnum()});
    // On failure the document keeps its contents and its old stamp, and is marked modified so
    // closing still offers to save it.
    if (!doc->Reload(path)) {
        doc->SetModifiedFlag(true);
        Status(tr("%1 changed on disk and could not be read again: %2").arg(name, doc->LastError()), doc);
        return;
    }
    doc->SetModifiedFlag(false);
    m_stamps[doc] = StampOf(path);
    HideBars(doc);
    Status(tr("%1 changed on disk and was reloaded").arg(name), doc);
    const std::vector<Diku::DikuFileBase*> reloaded = doc->Files();
    for (const Selection& s : selections)
        if (s.file < reloaded.size())
            if (const Diku::DikuItem* again = reloaded[s.file]->FindVnum(s.vnum))
                s.view->ShowRecord(again);
}

bool FileWatch::MaySave(Document* doc, const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const bool samePath = QFileInfo(path).absoluteFilePath() == QFileInfo(doc->PathName()).absoluteFilePath();
    // A save under another name, or to a path with no file yet, writes over nothing this document
    // read, so it goes ahead without asking.
    if (!samePath || !QFileInfo::exists(path))
        return true;
    auto ask = [&](const QString& text) {
        return AskYesNo(m_manager.GetAsker(), m_manager.QuestionParent(), text, QStringLiteral("Quorvane"), true);
    };
    if (doc->HoldsForeignContent() && !ask(tr("%1 held nothing this editor could read when it was opened. "
                                              "Saving replaces what it holds. Save over it anyway?")
                                               .arg(name)))
        return false;
    auto known = m_stamps.find(doc);
    if (known != m_stamps.end() && !(StampOf(path) == known->second) &&
        !ask(tr("%1 was changed on disk since it was read. Save over those changes?").arg(name)))
        return false;
    return true;
}

} // namespace Quorvane
