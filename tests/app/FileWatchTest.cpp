// The editor and the files on disk: a save with nothing changed writes nothing, a file that held
// nothing readable is not replaced without asking, and a file another program changed is read
// again once it has been quiet, or the builder is asked in a bar inside the document's window.

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSaveFile>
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
        QString status;
        int reloads = 0;
        Watched()
        {
            asker.answerAll = [this, saveChanges = asker.answerAll](const Diku::Asker::Question& q) {
                if (q.buttons == Diku::Asker::Buttons::SaveDiscardCancel)
                    return saveChanges(q);
                // Whether to write over the file: a warning whose safe answer is No.
                if (q.buttons != Diku::Asker::Buttons::YesNo || q.byDefault != Diku::Asker::Answer::No ||
                    q.severity != Diku::Asker::Severity::Warning)
                    QTest::qFail("not the overwrite question", __FILE__, __LINE__);
                overwriteAsked << QString::fromStdString(q.text);
                return overwrite ? Diku::Asker::Answer::Yes : Diku::Asker::Answer::No;
            };
            QObject::connect(&app->Watch(), &Quorvane::FileWatch::statusShown, Frame(), [this](const QString& text) {
                status = text;
                reloads += text.contains("reloaded");
            });
        }
        // The bar of the document's first window, if one is showing.
        Quorvane::ChangedOnDiskBar* Bar(Quorvane::Document* doc)
        {
            for (Quorvane::ChangedOnDiskBar* bar : app->Watch().BarsOf(doc))
                if (!bar->isHidden())
                    return bar;
            return nullptr;
        }
        void Answer(Quorvane::Document* doc, const char* button)
        {
            Quorvane::ChangedOnDiskBar* bar = Bar(doc);
            QVERIFY(bar);
            auto* pushed = bar->findChild<QPushButton*>(QString::fromLatin1(button));
            QVERIFY(pushed && !pushed->isHidden());
            QTest::mouseClick(pushed, Qt::LeftButton);
            QVERIFY(!Bar(doc));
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
        QVERIFY(!ed.Bar(doc));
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

        // The question waits in the document's window; until it is answered nothing changes.
        ed.app->Watch().CheckFile(path);
        Quorvane::ChangedOnDiskBar* bar = ed.Bar(doc);
        QVERIFY(bar);
        QCOMPARE(bar->parentWidget(), doc->Frames().front());
        QVERIFY(bar->findChild<QLabel*>()->text().contains("mine.wld changed on disk."));
        QCOMPARE(QString::fromStdString(ed.Rooms(doc).FindVnum(11)->GetName()), QStringLiteral("Market"));

        // Keep mine: the document stays as it is, and saving over the other program's change asks.
        ed.Answer(doc, "keepButton");
        QCOMPARE(QString::fromStdString(ed.Rooms(doc).FindVnum(11)->GetName()), QStringLiteral("Market"));
        QVERIFY(doc->IsModified());
        QVERIFY(!ed.Manager().SaveDocument(doc));
        QCOMPARE(ed.overwriteAsked.size(), 1);
        QCOMPARE(ReadFile(path), TwoRoomsRenamed);

        // A further change asks again; Reload takes what is on disk.
        WriteFile(path, TwoRooms + "\n");
        ed.app->Watch().CheckFile(path);
        ed.Answer(doc, "reloadButton");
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
        // It counts as changed before any answer: closing now still offers to save it.
        QVERIFY(doc->IsModified());
        Quorvane::ChangedOnDiskBar* bar = ed.Bar(doc);
        QVERIFY(bar);
        QVERIFY(bar->findChild<QLabel*>()->text().contains("gone.wld was deleted on disk."));
        ed.Answer(doc, "keepButton");
        QVERIFY(doc->IsModified());
        // Saving writes it again, without asking.
        QVERIFY(ed.Manager().SaveDocument(doc));
        QVERIFY(ed.overwriteAsked.isEmpty());
        QCOMPARE(ReadFile(path), TwoRooms);
        // "was deleted on disk" is no longer true.
        QVERIFY(ed.status.isEmpty());
    }

    void aFileIsReadOnceItHasBeenQuiet()
    {
        // Written twice in quick succession, and replaced by renaming a new file over it (which ends
        // the watch on the old one).
        for (const bool byRename : {false, true}) {
            Watched ed;
            const QString path = Path(byRename ? "renamed.wld" : "twice.wld");
            WriteFile(path, TwoRooms);
            Quorvane::Document* doc = ed.Open(path);
            QVERIFY(doc);
            const QByteArray last = TwoRoomsRenamed + "\n";
            if (byRename) {
                QSaveFile replace(path);
                QVERIFY(replace.open(QIODevice::WriteOnly));
                replace.write(last);
                QVERIFY(replace.commit());
            } else {
                WriteFile(path, TwoRoomsRenamed);
                QTest::qWait(Quorvane::FileWatch::QuietMs / 3);
                QCOMPARE(ed.reloads, 0);
                WriteFile(path, last);
            }
            QTRY_COMPARE(ed.reloads, 1);
            QCOMPARE(QString::fromStdString(ed.Rooms(doc).FindVnum(10)->GetName()), QStringLiteral("High Street"));
            QTest::qWait(Quorvane::FileWatch::QuietMs * 2);
            QCOMPARE(ed.reloads, 1);
            QVERIFY(ed.app->Watch().WatchedFiles().contains(path));

            // Still watched: the next change is read too.
            WriteFile(path, TwoRooms);
            QTRY_COMPARE(ed.reloads, 2);
            QCOMPARE(QString::fromStdString(ed.Rooms(doc).FindVnum(10)->GetName()), QStringLiteral("Street"));
        }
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
            TestAsker().dialogAll = [](QDialog& dialog) {
                dialog.findChild<QLineEdit*>("nameEdit")->setText("Lane");
                dialog.accept();
                return dialog.result();
            };
            QVERIFY(ed.Frame()->OnCommand(Quorvane::ID_EDIT_EDIT));
            TestAsker().dialogAll = nullptr;
            QCOMPARE(doc->UndoStack()->count(), 1);
            if (saveFirst)
                QVERIFY(ed.Manager().SaveDocument(doc));

            WriteFile(path, TwoRoomsRenamed + "\n");
            ed.app->Watch().CheckFile(path);
            QCOMPARE(ed.Bar(doc) != nullptr, !saveFirst);
            if (!saveFirst)
                ed.Answer(doc, "reloadButton");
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
