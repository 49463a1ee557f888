// The Problems pane and Check References: problems grouped by file and rule, repeated messages
// folded, and a double-click on a problem selecting its record and opening its editor, whether
// the problem was found on opening, on reloading or on importing.

#include <QAction>
#include <QFile>
#include <QStatusBar>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

#include "CAreaView.h"
#include "CDikuDoc.h"
#include "CDikuView.h"
#include "Commands.h"
#include "Diku/AreFile.h"
#include "Diku/DikuItem.h"
#include "FileWatch.h"
#include "ProblemsPane.h"
#include "ShellTestSupport.h"

using namespace Quorvane;
using TestShell::Editor;

namespace {

QString Refs(const char* name)
{
    return QStringLiteral(QUORVANE_FIXTURES "/refs/") + QString::fromLatin1(name);
}

// Searches breadth-first: items are taken from the front and their children appended, so a match
// nearer the top wins over a deeper one. The match is a substring test on column 0 only. It
// returns null when nothing matches, which is why every caller wraps it in QVERIFY.
QTreeWidgetItem* FindEntry(QTreeWidget* tree, const QString& part)
{
    QList<QTreeWidgetItem*> stack;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        stack << tree->topLevelItem(i);
    while (!stack.isEmpty()) {
        QTreeWidgetItem* item = stack.takeFirst();
        if (item->text(0).contains(part))
            return item;
        for (int i = 0; i < item->childCount(); ++i)
            stack << item->child(i);
    }
    return nullptr;
}

// Every entry's text, indented by depth, for failure messages.
QString Dump(QTreeWidget* tree)
{
    QString out;
    // A std::function is used because the lambda calls itself, and a plain auto lambda cannot name
    // itself in its own body. Each level indents two spaces, so a problem under a rule under a
    // file starts with four spaces.
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        out += QString(depth * 2, QLatin1Char(' ')) + item->text(0) + QLatin1Char('\n');
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return out;
}

// Truncate matters when a file is rewritten with shorter text before a reload; without it the old
// tail would stay behind. A failing QVERIFY here returns only from this helper, so the calling
// test goes on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void DoubleClick(QTreeWidget* tree, QTreeWidgetItem* item)
{
    // Scrolling first keeps visualItemRect inside the viewport; for an item out of view the rect
    // falls outside and the clicks would hit nothing.
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    // As a hand does it: the first click selects, the second makes it a double-click.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

// Records which record each editor was opened for.
struct EditorSpy {
    // Each entry is the section name and number of the record, for example "#ZONE 4".
    QStringList opened;
    EditorSpy()
    {
        // Returning 0 ends the editor walk after this one record; in the script used elsewhere, 1
        // moves to Next and -1 to Prev.
        TestAsker().editAll = [this](Diku::DikuItem& item, const Diku::RecordPlace&) {
            opened << QString::fromStdString(item.SectionName()) + QLatin1Char(' ') + QString::number(item.GetVnum());
            return 0;
        };
    }
    // The hook captures this, so it must be cleared before the spy goes away, or a later editor
    // call would reach a destroyed object.
    ~EditorSpy() { TestAsker().editAll = nullptr; }
};

// The names of the records whose editors a double-click on the entry opens.
QStringList TitlesEditedOnDoubleClick(QTreeWidget* tree, QTreeWidgetItem* entry)
{
    QStringList titles;
    // The hook captures a local list by reference, so it is cleared before returning and never
    // outlives titles.
    TestAsker().editAll = [&titles](Diku::DikuItem& item, const Diku::RecordPlace&) {
        titles << QString::fromStdString(item.GetName());
        return 0;
    };
    DoubleClick(tree, entry);
    TestAsker().editAll = nullptr;
    return titles;
}

} // namespace

class ProblemsPaneTest : public QObject {
    Q_OBJECT
private slots:
    void checkReferencesGroupsByFileAndRule();
    void doubleClickOpensTheRecordOfAFinding();
    void doubleClickOpensTheRecordOfAReadingProblem();
    void aReloadedFilesProblemsReplaceItsOldOnesAndLeadToTheirRecords();
    void anImportsProblemsLeadToTheImportedRecords();
    void repeatedMessagesFoldIntoOneLine();
    void aReadersNoteCountsAsANote();
};

void ProblemsPaneTest::checkReferencesGroupsByFileAndRule()
{
    Editor ed;
    QVERIFY(ed.Open(Refs("resets.are")));
    QVERIFY(ed.Open(Refs("shops.are")));
    QAction* check = ed.Frame()->CheckReferencesAction();
    QVERIFY(check);
    QCOMPARE(check->shortcut(), QKeySequence(Qt::Key_F7));
    check->trigger();

    QTreeWidget* tree = ed.Frame()->Problems()->Tree();
    QVERIFY(!ed.Frame()->Problems()->isHidden());
    // There is one top-level entry per file that has problems: resets.are and shops.are.
    QCOMPARE(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* resets = tree->topLevelItem(0);
    // startsWith is used because the file line may carry more text after the count. The twelve
    // problems are the rule counts below summed: 2+6+1+2+1.
    QVERIFY(resets->text(0).startsWith(QStringLiteral("resets.are (12 problems)")));
    QStringList rules;
    for (int i = 0; i < resets->childCount(); ++i)
        rules << resets->child(i)->text(0);
    // Errors before warnings.
    QCOMPARE(rules, (QStringList{"door-reset (2)", "reset-target (6)", "reset-not-door (1)", "reset-order (2)",
                                 "wear-position (1)"}));
    // On failure, the whole tree is printed, so the message shows what was listed instead.
    QVERIFY2(FindEntry(tree, QStringLiteral("line 55: 'M' reset of Zone #4 names mobile #499")), qPrintable(Dump(tree)));
    QVERIFY2(FindEntry(tree, QStringLiteral("line 46: Shop #5 names keeper mobile #599")), qPrintable(Dump(tree)));

    // A second check replaces the first one's findings.
    check->trigger();
    // The count is still 2 and not 4, because the second run replaced the first run's entries
    // rather than adding to them.
    QCOMPARE(tree->topLevelItemCount(), 2);
}

void ProblemsPaneTest::doubleClickOpensTheRecordOfAFinding()
{
    Editor ed;
    Document* area = ed.Open(Refs("resets.are"));
    QVERIFY(area);
    ed.Frame()->CheckReferences();
    QTreeWidget* tree = ed.Frame()->Problems()->Tree();
    QTreeWidgetItem* entry = FindEntry(tree, QStringLiteral("names mobile #499"));
    QVERIFY(entry);

    EditorSpy spy;
    DoubleClick(tree, entry);
    // The reset line belongs to zone 4, so the zone's editor opens, not the missing mobile #499.
    QCOMPARE(spy.opened, QStringList{"#ZONE 4"});
    auto* view = ed.ViewOf<CAreaView>(area);
    QVERIFY(view);
    QVERIFY(view->SelectedRecord());
    QCOMPARE(view->SelectedRecord()->GetVnum(), 4);
    QCOMPARE(view->SelectedRecord()->SectionName(), std::string("#ZONE"));

    // The file and rule lines lead nowhere.
    spy.opened.clear();
    // Row 0 is the resets.are file line, which has no finding behind it.
    DoubleClick(tree, tree->topLevelItem(0));
    QVERIFY(spy.opened.isEmpty());
}

void ProblemsPaneTest::doubleClickOpensTheRecordOfAReadingProblem()
{
    Editor ed;
    QTemporaryDir dir;
    // Two rooms of one number: the problem lies in the second, and that is the one to open.
    const QString path = dir.filePath(QStringLiteral("twice.wld"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#600\nFirst~\n~\n6 0 0\nS\n#600\nSecond~\n~\n6 0 0\nX junk\nS\n$~\n");
    }
    Document* rooms = ed.Open(path);
    QVERIFY(rooms);
    QTreeWidget* tree = ed.Frame()->Problems()->Tree();
    QTreeWidgetItem* entry = FindEntry(tree, QStringLiteral("line 10: Room #600: Unknown optional arg 'X'"));
    QVERIFY2(entry, qPrintable(ed.Frame()->Problems()->Lines().join('\n')));

    QCOMPARE(TitlesEditedOnDoubleClick(tree, entry), QStringList{"Second"});
    auto* view = ed.ViewOf<CDikuViewBase>(rooms);
    QVERIFY(view);
    // The index is the position in the file, so 1 is the second #600 and not the first record with
    // that number.
    QCOMPARE(view->SelectedIndex(), 1);
}

void ProblemsPaneTest::aReloadedFilesProblemsReplaceItsOldOnesAndLeadToTheirRecords()
{
    Editor ed;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("twice.wld"));
    WriteFile(path, "#600\nFirst~\n~\n6 0 0\nX junk\nS\n#600\nSecond~\n~\n6 0 0\nS\n$~\n");
    Document* rooms = ed.Open(path);
    QVERIFY(rooms);
    // Lines() gives "file: message" without the line number; tree entries add "line N:" in front.
    QCOMPARE(ed.Frame()->Problems()->Lines(), QStringList{"twice.wld: Room #600: Unknown optional arg 'X'"});

    // Changed on disk: the problem now lies in the second room of the number, and a room comes first.
    WriteFile(path, "#599\nZero~\n~\n6 0 0\nS\n#600\nFirst~\n~\n6 0 0\nS\n#600\nSecond~\n~\n6 0 0\nY junk\nS\n$~\n");
    // The checks that follow read the document at once, so they rely on CheckFile having reloaded
    // it before returning.
    ed.app->Watch().CheckFile(path);
    // "Zero" at position 0 shows the new text was read; an unreloaded document would still start
    // with "First".
    QCOMPARE(QString::fromStdString(static_cast<CDikuDocBase*>(rooms)->File().At(0)->GetName()), QStringLiteral("Zero"));
    QTreeWidget* tree = ed.Frame()->Problems()->Tree();
    QCOMPARE(ed.Frame()->Problems()->Lines(), QStringList{"twice.wld: Room #600: Unknown optional arg 'Y'"});
    QTreeWidgetItem* entry = FindEntry(tree, QStringLiteral("line 15: Room #600: Unknown optional arg 'Y'"));
    QVERIFY2(entry, qPrintable(Dump(tree)));

    QCOMPARE(TitlesEditedOnDoubleClick(tree, entry), QStringList{"Second"});
    auto* view = ed.ViewOf<CDikuViewBase>(rooms);
    QVERIFY(view);
    // The inserted #599 shifts the second #600 from index 1 to index 2.
    QCOMPARE(view->SelectedIndex(), 2);

    // Read again without problems, the file leaves the pane.
    WriteFile(path, "#600\nFirst~\n~\n6 0 0\nS\n$~\n");
    ed.app->Watch().CheckFile(path);
    QCOMPARE(static_cast<CDikuDocBase*>(rooms)->File().Count(), 1);
    QVERIFY(ed.Frame()->Problems()->Lines().isEmpty());
    // With no problems left, the file's entry is removed and not kept empty.
    QCOMPARE(tree->topLevelItemCount(), 0);
}

void ProblemsPaneTest::anImportsProblemsLeadToTheImportedRecords()
{
    TestShell::SetSuperUser(1);
    Editor ed;
    QTemporaryDir dir;
    // Room #4's exit line is damaged: the room is imported and reported.
    const QString path = dir.filePath(QStringLiteral("merc.are"));
    WriteFile(path, "#ROOMS\n#3\nA room~\n~\n0 0 1\nS\n#4\nB room~\n~\n0 0 1\nD0\n~\n~\nx 0 3\nS\n"
                    "#5\nC room~\n~\n0 0 1\nS\n#0\n#$\n");
    // The path is queued as the answer the import's file dialog will get.
    ed.asker.Files({path});
    QVERIFY(ed.Frame()->OnCommand(ID_FILE_IMPORT));
    QCOMPARE(ed.Manager().Documents().size(), std::size_t(1));
    Document* area = ed.Manager().Documents().front();
    QVERIFY(area->AreaFile()->rooms.FindVnum(4));
    QTreeWidget* tree = ed.Frame()->Problems()->Tree();
    QTreeWidgetItem* entry = FindEntry(tree, QStringLiteral("line 7: Room #4 (line 7): damaged record"));
    QVERIFY2(entry, qPrintable(Dump(tree)));
    const Diku::Finding* finding = ed.Frame()->Problems()->FindingOf(entry);
    QVERIFY(finding);
    // The finding stores the absolute path of the imported file, not the name as typed.
    QCOMPARE(QString::fromStdString(finding->file), QFileInfo(path).absoluteFilePath());

    EditorSpy spy;
    DoubleClick(tree, entry);
    QCOMPARE(spy.opened, QStringList{"#ROOMS 4"});
    auto* view = ed.ViewOf<CAreaView>(area);
    QVERIFY(view);
    QVERIFY(view->SelectedRecord());
    QCOMPARE(view->SelectedRecord()->GetVnum(), 4);
    // This clears the super-user setting made at the start, so it does not carry into other tests.
    TestShell::SetSuperUser(QVariant());
}

void ProblemsPaneTest::repeatedMessagesFoldIntoOneLine()
{
    Editor ed;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("noisy.mob"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\n");
        for (int i = 0; i < 500; ++i)
            f.write("stray words the reader does not know\n");
        f.write("$~\n");
    }
    QVERIFY(ed.Open(path));
    QTreeWidget* tree = ed.Frame()->Problems()->Tree();
    QCOMPARE(tree->topLevelItemCount(), 1);
    // child(0) of the file entry is its single rule group, whose children are the messages.
    QTreeWidgetItem* reading = tree->topLevelItem(0)->child(0);
    QVERIFY(reading);
    // The file holds nothing but stray lines: that it holds no mobiles is said once, beside them.
    QCOMPARE(reading->childCount(), 2);
    QCOMPARE(reading->child(0)->text(0), QStringLiteral("line 1: noisy.mob holds no mobile records"));
    QCOMPARE(reading->child(1)->text(0), QStringLiteral("line 2: Error: stray words the reader does not know "
                                                        "(500 times, first at this line)"));
    // Copying still gives every message.
    QCOMPARE(ed.Frame()->Problems()->Lines().size(), 501);
}

void ProblemsPaneTest::aReadersNoteCountsAsANote()
{
    // Comment lines kept between records are remarked on, not warned about.
    Editor ed;
    QVERIFY(ed.Open(QStringLiteral(QUORVANE_FIXTURES "/lossless/commented.mob")));
    ed.Frame()->CheckReferences();
    // The note from the comment lines is counted apart from errors and warnings in the status bar
    // summary.
    QCOMPARE(ed.Frame()->statusBar()->currentMessage(), QStringLiteral("Check References: 0 errors, 0 warnings, 1 note"));
}

QTEST_MAIN(ProblemsPaneTest)
#include "ProblemsPaneTest.moc"
