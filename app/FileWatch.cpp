#include "FileWatch.h"

#include "Diku/DikuFile.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

#include "DocumentManager.h"

namespace Quorvane {

FileWatch::FileWatch(DocumentManager& manager) : m_manager(manager)
{
    auto parentWindow = [this]() -> QWidget* { return m_manager.MdiArea() ? m_manager.MdiArea()->window() : nullptr; };
    m_hooks.askReload = [parentWindow](Document* doc) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Quorvane"),
                        tr("%1 was changed by another program.").arg(doc->Title()), QMessageBox::NoButton,
                        parentWindow());
        box.setInformativeText(tr("Reload it and drop your changes, or keep your version?"));
        QPushButton* reload = box.addButton(tr("Reload"), QMessageBox::DestructiveRole);
        QPushButton* keep = box.addButton(tr("Keep mine"), QMessageBox::RejectRole);
        box.setDefaultButton(keep);
        box.exec();
        return box.clickedButton() == reload ? Choice::Reload : Choice::KeepMine;
    };
    m_hooks.askOverwrite = [parentWindow](Document*, const QString& text) {
        return QMessageBox::warning(parentWindow(), QStringLiteral("Quorvane"), text,
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    m_hooks.showStatus = [parentWindow, shown = QString()](const QString& text) mutable {
        auto* main = qobject_cast<QMainWindow*>(parentWindow());
        if (!main)
            return;
        if (text.isEmpty()) {
            if (!shown.isEmpty() && main->statusBar()->currentMessage() == shown)
                main->statusBar()->clearMessage();
        } else {
            main->statusBar()->showMessage(text);
        }
        shown = text;
    };

    connect(&m_manager, &DocumentManager::documentOpened, this, &FileWatch::Track);
    connect(&m_manager, &DocumentManager::documentSaved, this, &FileWatch::Track);
    connect(&m_manager, &DocumentManager::documentClosed, this, &FileWatch::Forget);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FileWatch::CheckFile);
    m_manager.saveGuard = [this](Document* doc, const QString& path) { return ConfirmSave(doc, path); };
}

FileWatch::~FileWatch()
{
    m_manager.saveGuard = nullptr;
}

FileWatch::Stamp FileWatch::StampOf(const QString& path)
{
    QFileInfo info(path);
    info.setCaching(false);
    Stamp s;
    s.exists = info.exists();
    if (s.exists) {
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
    if (m_statusAbout == doc)
        Status(QString(), nullptr);
    // A save under a new name leaves the old file to itself.
    QStringList others;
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
    const QString path = doc->PathName();
    m_stamps.erase(doc);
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
    if (m_hooks.showStatus)
        m_hooks.showStatus(text);
}

void FileWatch::CheckFile(const QString& path)
{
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
            // What the builder sees is no longer on disk: saving writes it again.
            doc->SetModifiedFlag(true);
            known->second = now;
            Status(tr("%1 was deleted on disk; save to write it again").arg(name), doc);
            continue;
        }
        if (!doc->IsModified()) {
            Reload(doc);
            continue;
        }
        if (m_hooks.askReload && m_hooks.askReload(doc) == Choice::Reload) {
            Reload(doc);
        } else {
            // The stamp stays the one read: saving over the changed file asks first.
            Status(tr("%1 changed on disk; your version is kept").arg(name), doc);
        }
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
    const std::vector<Diku::DikuFileBase*> files = doc->Files();
    for (DocumentView* view : doc->Views())
        if (const Diku::DikuItem* selected = view->SelectedRecord())
            for (std::size_t f = 0; f < files.size(); ++f)
                if (files[f]->IndexOf(selected) >= 0)
                    selections.push_back({view, f, selected->GetVnum()});
    if (!doc->Reload(path)) {
        doc->SetModifiedFlag(true);
        Status(tr("%1 changed on disk and could not be read again: %2").arg(name, doc->LastError()), doc);
        return;
    }
    doc->SetModifiedFlag(false);
    m_stamps[doc] = StampOf(path);
    Status(tr("%1 changed on disk and was reloaded").arg(name), doc);
    const std::vector<Diku::DikuFileBase*> reloaded = doc->Files();
    for (const Selection& s : selections)
        if (s.file < reloaded.size())
            if (const Diku::DikuItem* again = reloaded[s.file]->FindVnum(s.vnum))
                s.view->ShowRecord(again);
    if (!doc->ReadingProblems().isEmpty() && m_manager.Hooks().showProblems)
        m_manager.Hooks().showProblems(name, doc->ReadingProblems());
}

bool FileWatch::ConfirmSave(Document* doc, const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const bool samePath = QFileInfo(path).absoluteFilePath() == QFileInfo(doc->PathName()).absoluteFilePath();
    if (!samePath || !QFileInfo::exists(path))
        return true;
    auto ask = [&](const QString& text) { return m_hooks.askOverwrite && m_hooks.askOverwrite(doc, text); };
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
