#pragma once
// Watches the files of the open documents: a file another program changed is read again, or the
// builder chooses between the disk and the document; a save over a file that changed on disk
// since it was read, or over one that held nothing of the document's kind, asks first.

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

#include <functional>
#include <map>

namespace Quorvane {

class Document;
class DocumentManager;

class FileWatch : public QObject {
    Q_OBJECT
public:
    enum class Choice { Reload, KeepMine };
    struct Hooks {
        // A modified document's file changed on disk: "Reload" (drop my changes) or "Keep mine".
        std::function<Choice(Document*)> askReload;
        // Whether to save over a file; the text says why it is asked. The default answer is no.
        std::function<bool(Document*, const QString& text)> askOverwrite;
        // One line for the status bar; an empty text takes back the last line shown, if it still shows.
        std::function<void(const QString&)> showStatus;
    };

    explicit FileWatch(DocumentManager& manager);
    ~FileWatch() override;

    Hooks& UiHooks() { return m_hooks; }
    // Looks at a watched file now (the watcher's signal does the same).
    void CheckFile(const QString& path);
    // The paths under watch, for tests.
    QStringList WatchedFiles() const { return m_watcher.files(); }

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
    bool ConfirmSave(Document* doc, const QString& path);
    void Reload(Document* doc);
    void Status(const QString& text, Document* about);

    DocumentManager& m_manager;
    QFileSystemWatcher m_watcher;
    Hooks m_hooks;
    // What each document's file looked like when it was read or last saved.
    std::map<Document*, Stamp> m_stamps;
    // The document the last status line was about: a save makes it no longer true.
    Document* m_statusAbout = nullptr;
};

} // namespace Quorvane
