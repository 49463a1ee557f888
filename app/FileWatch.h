#pragma once
// Watches the files of the open documents: a file another program changed is read again, or the
// builder chooses between the disk and the document in a bar inside its window; a save over a file
// that changed on disk since it was read, or over one that held nothing of the document's kind,
// asks first.

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>

#include "DocumentManager.h"

class QLabel;
class QPushButton;

namespace Quorvane {

class Document;
class DocumentManager;

// The question about a file that changed on disk, shown above a document's views without
// stopping the builder's work: the answer can wait while the other program is still writing.
class ChangedOnDiskBar : public QFrame {
    Q_OBJECT
public:
    explicit ChangedOnDiskBar(QWidget* parent);
    // A file that is gone cannot be read again: only keeping it is offered.
    void Ask(const QString& text, bool canReload);

signals:
    void reloadChosen();
    void keepChosen();

private:
    QLabel* m_text;
    QPushButton* m_reload;
    QPushButton* m_keep;
};

// Asks through the manager's asker before a save writes over a file that changed on disk.
class FileWatch : public QObject, private SaveCheck {
    Q_OBJECT
public:
    explicit FileWatch(DocumentManager& manager);
    ~FileWatch() override;

    // Looks at a watched file now; the watcher's signal does the same once the file has been quiet
    // for QuietMs, so that a program still writing it is not read half way.
    void CheckFile(const QString& path);
    static constexpr int QuietMs = 400;
    // The paths under watch, for tests.
    QStringList WatchedFiles() const { return m_watcher.files(); }
    // The bars asking about the document's file, one in each of its windows; hidden ones included.
    QList<ChangedOnDiskBar*> BarsOf(Document* doc) const;

signals:
    // Each status line the watch shows (also shown in the main window's status bar); empty when
    // it takes its last one back.
    void statusShown(const QString& text);

private:
    struct Stamp {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const Stamp& o) const
        {
            return exists == o.exists && size == o.size && modified == o.modified;
        }
    };
    static Stamp StampOf(const QString& path);
    void Track(Document* doc);
    void Forget(Document* doc);
    bool MaySave(Document* doc, const QString& path) override;
    // One line for the main window's status bar; an empty text takes back the last line shown,
    // if it still shows.
    void ShowStatus(const QString& text);
    void Reload(Document* doc);
    void Status(const QString& text, Document* about);
    void FileSignalled(const QString& path);
    void CheckPending();
    void Ask(Document* doc, const QString& text, bool canReload);
    void HideBars(Document* doc);

    DocumentManager& m_manager;
    QFileSystemWatcher m_watcher;
    QTimer m_quiet;
    QSet<QString> m_pending;
    QString m_shownStatus;
    // What each document's file looked like when it was read or last saved.
    std::map<Document*, Stamp> m_stamps;
    // The document the last status line was about: a save makes it no longer true.
    Document* m_statusAbout = nullptr;
};

} // namespace Quorvane
