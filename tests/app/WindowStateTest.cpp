// The main window as the builder leaves it and finds it again, Ctrl+W, tabbed documents, the user
// guide, and what opening a Merc area does.

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QTextBrowser>
#include <QtTest>

#include "CWorldSplitter.h"
#include "Commands.h"
#include "Diku/AreFile.h"
#include "ProblemsPane.h"
#include "ShellTestSupport.h"

using namespace Quorvane;
using TestShell::Editor;
using TestShell::Examples;

namespace {

QString MercFixture()
{
    return QStringLiteral(QUORVANE_FIXTURES "/merc/hollow.are");
}

void MakeActive(Editor& ed)
{
    ed.Frame()->show();
    QApplication::setActiveWindow(ed.Frame());
    QVERIFY(QTest::qWaitForWindowActive(ed.Frame()));
}

} // namespace

class WindowStateTest : public QObject {
    Q_OBJECT
private slots:
    void ctrlWClosesTheActiveDocument();
    void documentsOpenMaximisedAndTabsAreRemembered();
    void windowPanesAndSplittersComeBackAsLeft();
    void helpShowsTheGuide();
    void mercAreaExplainsSuperUserMode();
    void mercAreaImportsWithASummary();
};

void WindowStateTest::ctrlWClosesTheActiveDocument()
{
    Editor ed;
    Document* rooms = ed.Open(Examples("midgaard-lane.wld"));
    Document* mobs = ed.Open(Examples("midgaard-lane.mob"));
    MakeActive(ed);
    // No window of a document claims the key for itself.
    for (QMdiSubWindow* w : ed.Frame()->MdiArea()->subWindowList())
        for (QAction* a : w->systemMenu()->actions())
            QVERIFY(!a->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)));

    ed.Activate(mobs);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key_W, Qt::ControlModifier);
    QTRY_COMPARE(ed.Manager().Documents().size(), std::size_t(1));
    QCOMPARE(ed.Manager().Documents().front(), rooms);
}

void WindowStateTest::documentsOpenMaximisedAndTabsAreRemembered()
{
    {
        Editor ed;
        Document* rooms = ed.Open(Examples("midgaard-lane.wld"));
        QVERIFY(rooms->Frames().front()->isMaximized());
        QVERIFY(!ed.Frame()->TabbedDocuments());
        QAction* tabbed = ed.Frame()->Action(ID_WINDOW_TABBED);
        QVERIFY(tabbed && tabbed->isCheckable());
        tabbed->trigger();
        QVERIFY(ed.Frame()->TabbedDocuments());
        QCOMPARE(ed.Frame()->MdiArea()->viewMode(), QMdiArea::TabbedView);
    }
    {
        Editor ed;
        QVERIFY(ed.Frame()->TabbedDocuments());
        QVERIFY(ed.Frame()->Action(ID_WINDOW_TABBED)->isChecked());
        ed.Frame()->SetTabbedDocuments(false);
    }
    Editor ed;
    QVERIFY(!ed.Frame()->TabbedDocuments());
}

void WindowStateTest::windowPanesAndSplittersComeBackAsLeft()
{
    {
        Editor ed;
        Document* rooms = ed.Open(Examples("midgaard-lane.wld"));
        ed.Frame()->resize(1234, 777);
        ed.Frame()->Problems()->show();
        auto* splitter = ed.ViewOf<CWorldSplitter>(rooms);
        QVERIFY(splitter);
        splitter->setSizes({321, 400});
        const int kept = splitter->sizes().front();
        emit splitter->splitterMoved(kept, 1);
        ed.Frame()->close();
        QCOMPARE(ed.Manager().Documents().size(), std::size_t(0));
    }
    Editor ed;
    QCOMPARE(ed.Frame()->size(), QSize(1234, 777));
    QVERIFY(ed.Frame()->Problems()->isVisible());
    Document* rooms = ed.Open(Examples("midgaard-lane.wld"));
    auto* splitter = ed.ViewOf<CWorldSplitter>(rooms);
    QTRY_COMPARE(splitter->sizes().front(), 321);
    ed.Frame()->Problems()->hide();
    ed.Frame()->SaveWindowState();
}

void WindowStateTest::helpShowsTheGuide()
{
    Editor ed;
    QVERIFY(ed.Frame()->Action(ID_HELP_CONTENTS)->shortcuts().contains(QKeySequence(Qt::Key_F1)));
    QVERIFY(ed.Frame()->OnCommand(ID_HELP_CONTENTS));
    QWidget* help = ed.app->HelpWindow();
    QVERIFY(help && help->isVisible());
    auto* browser = help->findChild<QTextBrowser*>();
    QVERIFY(browser);
    const QString text = browser->toPlainText();
    for (const char* topic : {"Opening files", "Finding records", "The map", "The simulator console", "Checking",
                              "Saving"})
        QVERIFY2(text.contains(topic), topic);
}

void WindowStateTest::mercAreaExplainsSuperUserMode()
{
    TestShell::SetSuperUser(0);
    Editor ed;
    QStringList told;
    ed.app->showInformation = [&told](const QString&, const QString& text) { told << text; };
    QVERIFY(!ed.Open(MercFixture()));
    QVERIFY(ed.Manager().Documents().empty());
    QCOMPARE(told.size(), 1);
    QVERIFY(told[0].contains("is a Merc area"));
    QVERIFY(told[0].contains("SuperUser=1"));
    QVERIFY(ed.errors.isEmpty());
    // A native area is not mistaken for one.
    QVERIFY(!CQuorvane::IsMercArea(Examples("midgaard-lane.are")));
    QVERIFY(ed.Open(Examples("midgaard-lane.are")));
}

void WindowStateTest::mercAreaImportsWithASummary()
{
    TestShell::SetSuperUser(1);
    Editor ed;
    QStringList told;
    QStringList asked;
    ed.app->showInformation = [&told](const QString&, const QString& text) { told << text; };
    ed.app->askImportMerc = [&asked](const QString& path) {
        asked << path;
        return asked.size() > 1;  // the first time the builder says no
    };
    QVERIFY(!ed.Open(MercFixture()));
    QVERIFY(ed.Manager().Documents().empty());
    Document* doc = ed.Open(MercFixture());
    QVERIFY(doc);
    QVERIFY(doc->IsModified());
    QVERIFY(doc->AreaFile()->rooms.Count() > 0);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(QStringLiteral("%1 rooms").arg(doc->AreaFile()->rooms.Count())) ||
                 told[0].contains("1 room,"),
             qPrintable(told[0]));
    QVERIFY(told[0].contains("hollow.are"));
    QCOMPARE(ed.Manager().SuggestedSavePath(doc), QFileInfo(MercFixture()).absoluteFilePath());
    TestShell::SetSuperUser(QVariant());
}

QTEST_MAIN(WindowStateTest)
#include "WindowStateTest.moc"
