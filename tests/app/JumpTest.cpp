// Jumps that land on the place, not only on the record: a problem about an exit opens the room
// editor with that exit's row selected, a reset problem the zone editor on that command, and a
// Find match the editor with the matched text selected, each scrolled into view.

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "Diku/Finding.h"
#include "EditorTestSupport.h"
#include "FindPane.h"
#include "ProblemsPane.h"
#include "ShellTestSupport.h"

using namespace Quorvane;
using TestShell::Editor;

namespace {

// An area whose zone has many commands, so that the one a jump names lies far below the first
// screen: command 60 loads mobile #499, which the area does not hold, and command 70's comment
// names the lantern maker. Room 250's third exit leads to the missing room #299.
QByteArray JumpArea()
{
    QByteArray text = "#MOBILES\n#250\nwarden~\nthe warden~\nThe warden stands here.\n~\n~\n"
                      "0 0 0 N\n5 16 16 5d8 1d8+1\n10 100\n7 7 1\n"
                      "#ROOMS\n"
                      "#250\nThe Long Hall~\n";
    // A description taller than its box, with the matched word near its end.
    for (int i = 0; i < 40; ++i)
        text += "  Dusty banners hang from the beams above the long hall.\n";
    text += "  A brass lantern swings on its chain.\n~\n2 0 0\n"
            "D0\n~\n~\n0 -1 251\n"
            "D1\n~\n~\n0 -1 251\n"
            "D2\n~\n~\n0 -1 299\n"
            "S\n"
            "#251\nThe Yard~\n  A yard.\n~\n2 0 0\nD2\n~\n~\n0 -1 250\nS\n"
            "#ZONE\n#2\nThe Hall~\n251 30 2\n";
    for (int i = 0; i < 90; ++i) {
        if (i == 60)
            text += "M 0 499 1 250\n";
        else if (i == 70)
            text += "* the lantern maker comes at dusk\n";
        else
            text += "M 0 250 1 251\n";
    }
    text += "S\n";
    return text;
}

QTreeWidgetItem* FindEntry(QTreeWidget* tree, const QString& part)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0).contains(part))
            return *it;
    return nullptr;
}

// Shows the dialog the way exec() would and lets it lay itself out.
void ShowLaidOut(QDialog& d)
{
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCoreApplication::processEvents();
}

bool InView(QAbstractItemView* view, const QRect& rect)
{
    return !rect.isEmpty() && view->viewport()->rect().contains(rect);
}

} // namespace

class JumpTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void aProblemAboutAnExitSelectsTheExitRow();
    void aResetProblemSelectsTheZoneCommand();
    void aFindMatchSelectsTheMatchedText();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void JumpTest::init()
{
    m_path = m_dir.filePath(QStringLiteral("jumps.are"));
    QFile f(m_path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(JumpArea());
}

void JumpTest::aProblemAboutAnExitSelectsTheExitRow()
{
    Editor ed;
    QVERIFY(ed.Open(m_path));
    ed.Frame()->CheckReferences();
    QTreeWidgetItem* entry = FindEntry(ed.Frame()->Problems()->Tree(), QStringLiteral("exit south of Room #250"));
    QVERIFY(entry);

    DialogScript script;
    int row = -1;
    bool focused = false;
    script.Then([&](QDialog& d) {
        ShowLaidOut(d);
        auto* exits = d.findChild<QListWidget*>(QStringLiteral("exitsList"));
        row = exits ? exits->currentRow() : -1;
        focused = exits && d.focusWidget() == exits;
        return int(QDialog::Rejected);
    });
    emit ed.Frame()->Problems()->Tree()->itemActivated(entry, 0);
    QCOMPARE(script.Runs(), 1);
    QCOMPARE(row, 2);
    QVERIFY(focused);
}

void JumpTest::aResetProblemSelectsTheZoneCommand()
{
    Editor ed;
    QVERIFY(ed.Open(m_path));
    ed.Frame()->CheckReferences();
    QTreeWidgetItem* entry = FindEntry(ed.Frame()->Problems()->Tree(), QStringLiteral("names mobile #499"));
    QVERIFY(entry);

    DialogScript script;
    QString selected;
    bool inView = false;
    script.Then([&](QDialog& d) {
        ShowLaidOut(d);
        auto* tree = d.findChild<QTreeWidget*>(QStringLiteral("itemTree"));
        if (tree && tree->currentItem()) {
            selected = tree->currentItem()->text(0);
            inView = InView(tree, tree->visualItemRect(tree->currentItem()));
        }
        return int(QDialog::Rejected);
    });
    emit ed.Frame()->Problems()->Tree()->itemActivated(entry, 0);
    QCOMPARE(script.Runs(), 1);
    QVERIFY2(selected.startsWith(QStringLiteral("M 0 499 1 250")), qPrintable(selected));
    QVERIFY(inView);
}

void JumpTest::aFindMatchSelectsTheMatchedText()
{
    Editor ed;
    QVERIFY(ed.Open(m_path));
    FindPane& pane = *ed.Frame()->Find();
    pane.FindEdit()->setText(QStringLiteral("lantern"));
    pane.RunSearch();
    QCOMPARE(pane.ResultCount(), 2);  // the room's description, then the zone's comment

    DialogScript script;
    QString selectedText;
    bool cursorInView = false;
    script.Then([&](QDialog& d) {
        ShowLaidOut(d);
        auto* box = d.findChild<QPlainTextEdit*>(QStringLiteral("descEdit"));
        if (box) {
            selectedText = box->textCursor().selectedText();
            cursorInView = box->viewport()->rect().contains(box->cursorRect());
        }
        return int(QDialog::Rejected);
    });
    QString command;
    bool commandInView = false;
    script.Then([&](QDialog& d) {
        ShowLaidOut(d);
        auto* tree = d.findChild<QTreeWidget*>(QStringLiteral("itemTree"));
        if (tree && tree->currentItem()) {
            command = tree->currentItem()->text(0);
            commandInView = InView(tree, tree->visualItemRect(tree->currentItem()));
        }
        return int(QDialog::Rejected);
    });
    QVERIFY(pane.OpenResult(0, true));
    QVERIFY(pane.OpenResult(1, true));
    QCOMPARE(script.Runs(), 2);
    QCOMPARE(selectedText, QStringLiteral("lantern"));
    QVERIFY(cursorInView);
    QVERIFY2(command.contains(QStringLiteral("the lantern maker")), qPrintable(command));
    QVERIFY(commandInView);
}

QTEST_MAIN(JumpTest)
#include "JumpTest.moc"
