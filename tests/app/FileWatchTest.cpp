// The editor and the files on disk: a save with nothing changed writes nothing, a file that held
// nothing readable is not replaced without asking, and a file another program changed is read
// again or the builder is asked.

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QUndoStack>
#include <QtTest>

#include <sys/stat.h>

#include <sstream>

#include "CDikuDoc.h"
#include "CDikuView.h"
#include "CMainFrame.h"
#include "Commands.h"
#include "editors/EditorSupport.h"
#include "FileWatch.h"
#include "ShellTestSupport.h"

namespace {

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

ino_t Inode(const QString& path)
{
    struct stat st {};
    ::stat(path.toLocal8Bit().constData(), &st);
    return st.st_ino;
}

const QByteArray TwoRooms = "#10\nStreet~\n~\n1 0 1\nS\n#11\nSquare~\n~\n1 0 1\nS\n$~\n";
const QByteArray TwoRoomsRenamed = "#10\nHigh Street~\n~\n1 0 1\nS\n#11\nSquare~\n~\n1 0 1\nS\n$~\n";

} // namespace

class FileWatchTest : public QObject {
    Q_OBJECT

private:
    struct Watched : TestShell::Editor {
        QStringList overwriteAsked;
        bool overwrite = false;
        int reloadAsked = 0;
        Quorvane::FileWatch::Choice reload = Quorvane::FileWatch::Choice::KeepMine;
        QString status;
        Watched()
        {
            auto& hooks = app->Watch().UiHooks();
            hooks.askOverwrite = [this](Quorvane::Document*, const QString& text) {
                overwriteAsked << text;
                return overwrite;
            };
            hooks.askReload = [this](Quorvane::Document*) {
                ++reloadAsked;
                return reload;
            };
            hooks.showStatus = [this](const QString& text) { status = text; };
        }
        Diku::DikuFileBase& Rooms(Quorvane::Document* doc)
        {
            return static_cast<Quorvane::CDikuDocBase*>(doc)->File();
        }
    };

    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

private slots:
    void savingWithNoChangesWritesNothing()
    {
        Watched ed;
        const QString path = Path("same.wld");
        WriteFile(path, TwoRooms);
        Quorvane::Document* doc = ed.Open(path);
        QVERIFY(doc);
        const ino_t before = Inode(path);
        QVERIFY(ed.Manager().SaveDocument(doc));
        QCOMPARE(Inode(path), before);
        QCOMPARE(ReadFile(path), TwoRooms);

        // A change is written, and only the changed record differs.
        ed.Rooms(doc).FindVnum(10)->SetName("High Street");
        doc->SetModifiedFlag(true);
        QVERIFY(ed.Manager().SaveDocument(doc));
        QCOMPARE(ReadFile(path), TwoRoomsRenamed);
        QVERIFY(ed.overwriteAsked.isEmpty());
    }

    void aFileWithNoRecordsIsNotReplacedWithoutAsking()
    {
        Watched ed;
        const QString path = Path("x.wld");
        QByteArray binary;
        for (int i = 0; i < 2048; ++i)
            binary.append(static_cast<char>((i * 131 + 7) % 256));
        WriteFile(path, binary);
        Quorvane::Document* doc = ed.Open(path);
        QVERIFY(doc);
        QVERIFY(doc->ReadingProblems().startsWith("x.wld holds no room records\n"));
        Diku::DikuItem* added = ed.Rooms(doc).NewItem();
        std::ostringstream record;
        added->Write(record);
        doc->SetModifiedFlag(true);

        QVERIFY(!ed.Manager().SaveDocument(doc));
        QCOMPARE(ed.overwriteAsked.size(), 1);
        QCOMPARE(ReadFile(path), binary);
        QVERIFY(ed.errors.isEmpty());

        ed.overwrite = true;
        QVERIFY(ed.Manager().SaveDocument(doc));
        // Even then what the file held is kept around the new record.
        QByteArray saved = ReadFile(path);
        QCOMPARE(saved.replace(QByteArray::fromStdString(record.str()), QByteArray()), binary);
    }

    void anUnmodifiedDocumentReloadsWhenItsFileChanges()
    {
        Watched ed;
        const QString path = Path("reload.wld");
        WriteFile(path, TwoRooms);
        Quorvane::Document* doc = ed.Open(path);
        QVERIFY(doc);
        QVERIFY(ed.app->Watch().WatchedFiles().contains(path));
        auto* list = ed.ViewOf<Quorvane::CDikuViewBase>(doc);
        QVERIFY(list);
        QVERIFY(list->ShowRecord(ed.Rooms(doc).FindVnum(11)));
        WriteFile(path, TwoRoomsRenamed);
        ed.app->Watch().CheckFile(path);
        QCOMPARE(ed.reloadAsked, 0);
        QCOMPARE(QString::fromStdString(ed.Rooms(doc).FindVnum(10)->GetName()), QStringLiteral("High Street"));
        // The selection stays on the same number, though the records were read anew.
        QCOMPARE(list->SelectedRecord(), ed.Rooms(doc).FindVnum(11));
        QVERIFY(!doc->IsModified());
        QVERIFY(ed.status.contains("reloaded"));
    }

    void aModifiedDocumentAsksAndKeepsOrReloads()
    {
        Watched ed;
        const QString path = Path("mine.wld");
        WriteFile(path, TwoRooms);
        Quorvane::Document* doc = ed.Open(path);
        QVERIFY(doc);
        ed.Rooms(doc).FindVnum(11)->SetName("Market");
        doc->SetModifiedFlag(true);
        WriteFile(path, TwoRoomsRenamed);

        // Keep mine: the document stays as it is, and saving over the other program's change asks.
        ed.app->Watch().CheckFile(path);
        QCOMPARE(ed.reloadAsked, 1);
        QCOMPARE(QString::fromStdString(ed.Rooms(doc).FindVnum(11)->GetName()), QStringLiteral("Market"));
        QVERIFY(doc->IsModified());
        QVERIFY(!ed.Manager().SaveDocument(doc));
        QCOMPARE(ed.overwriteAsked.size(), 1);
        QCOMPARE(ReadFile(path), TwoRoomsRenamed);

        // Reload: the document takes what is on disk.
        ed.reload = Quorvane::FileWatch::Choice::Reload;
        WriteFile(path, TwoRooms + "\n");
        ed.app->Watch().CheckFile(path);
        QCOMPARE(ed.reloadAsked, 2);
        QCOMPARE(QString::fromStdString(ed.Rooms(doc).FindVnum(11)->GetName()), QStringLiteral("Square"));
        QVERIFY(!doc->IsModified());
    }

    void aDeletedFileMarksItsDocumentModified()
    {
        Watched ed;
        const QString path = Path("gone.wld");
        WriteFile(path, TwoRooms);
        Quorvane::Document* doc = ed.Open(path);
        QVERIFY(doc);
        QFile::remove(path);
        ed.app->Watch().CheckFile(path);
        QVERIFY(doc->IsModified());
        // Saving writes it again, without asking.
        QVERIFY(ed.Manager().SaveDocument(doc));
        QVERIFY(ed.overwriteAsked.isEmpty());
        QCOMPARE(ReadFile(path), TwoRooms);
        // "was deleted on disk" is no longer true.
        QVERIFY(ed.status.isEmpty());
    }

    void undoAfterAReloadTakesNothingBack()
    {
        // Chosen (the document was modified) and automatic (it was saved first).
        for (const bool saveFirst : {false, true}) {
            Watched ed;
            const QString path = Path(saveFirst ? "auto.wld" : "chosen.wld");
            WriteFile(path, TwoRooms);
            Quorvane::Document* doc = ed.Open(path);
            QVERIFY(doc);
            ed.Activate(doc);
            auto* list = ed.ViewOf<Quorvane::CDikuViewBase>(doc);
            QVERIFY(list->ShowRecord(ed.Rooms(doc).FindVnum(10)));
            const Quorvane::DialogRunner earlier = Quorvane::SetDialogRunner([](QDialog& dialog) {
                dialog.findChild<QLineEdit*>("nameEdit")->setText("Lane");
                dialog.accept();
                return dialog.result();
            });
            QVERIFY(ed.Frame()->OnCommand(Quorvane::ID_EDIT_EDIT));
            Quorvane::SetDialogRunner(earlier);
            QCOMPARE(doc->UndoStack()->count(), 1);
            if (saveFirst)
                QVERIFY(ed.Manager().SaveDocument(doc));

            ed.reload = Quorvane::FileWatch::Choice::Reload;
            WriteFile(path, TwoRoomsRenamed + "\n");
            ed.app->Watch().CheckFile(path);
            QCOMPARE(ed.reloadAsked, saveFirst ? 0 : 1);
            QCOMPARE(QString::fromStdString(ed.Rooms(doc).FindVnum(10)->GetName()), QStringLiteral("High Street"));
            QCOMPARE(doc->UndoStack()->count(), 0);
            ed.Frame()->UpdateCommandUI();
            QVERIFY(!ed.Frame()->Action(Quorvane::ID_EDIT_UNDO)->isEnabled());
            QCOMPARE(ed.Frame()->Action(Quorvane::ID_EDIT_UNDO)->text(), QString("&Undo\tCtrl+Z"));
            QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(QString::fromStdString(ed.Rooms(doc).FindVnum(10)->GetName()), QStringLiteral("High Street"));
            QVERIFY(!doc->IsModified());
        }
    }
};

QTEST_MAIN(FileWatchTest)
#include "FileWatchTest.moc"
