// The main window as the builder leaves it and finds it again, Ctrl+W, tabbed documents, the user
// guide, and what opening a Merc area does.

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QMenu>
#include <QSplitter>
#include <QTextBrowser>
#include <QtTest>

#include "CWorldSplitter.h"
#include "Commands.h"
#include "DialogAsker.h"
#include "Diku/AreFile.h"
#include "ProblemsPane.h"
#include "ShellTestSupport.h"

using namespace Quorvane;
using TestShell::Editor;
using TestShell::Examples;

namespace {

QString MercFixture()
{
    // The fixture folder comes from a compile-time macro joined to the literal path, so the path
    // is fixed when the test is built.
    return QStringLiteral(QUORVANE_FIXTURES "/merc/hollow.are");
}

// Key clicks go to the focus widget, which only an active window has. A failed QVERIFY here
// returns only from this helper, so the calling test goes on and fails at a later check instead.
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
    void tabbedDocumentsStayTabsOnEveryClose();
    void restoredGeometryFitsTheScreen();
    void windowMenuListsNineAndThenMoreWindows();
    void savePromptButtonsHaveAltKeys();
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

    // The second document is made active, so Ctrl+W sent to whatever has focus must close it and
    // leave the first one open.
    ed.Activate(mobs);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key_W, Qt::ControlModifier);
    // QTRY because closing a document can finish after the key event returns.
    QTRY_COMPARE(ed.Manager().Documents().size(), std::size_t(1));
    QCOMPARE(ed.Manager().Documents().front(), rooms);
}

void WindowStateTest::documentsOpenMaximisedAndTabsAreRemembered()
{
    {
        Editor ed;
        Document* rooms = ed.Open(Examples("midgaard-lane.wld"));
        // A newly opened document fills the area, and tabbed view starts off.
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
    // A size the screen can hold: larger ones are made to fit (see below).
    const QSize left = QGuiApplication::primaryScreen()->availableGeometry().size() - QSize(61, 43);
    {
        Editor ed;
        Document* rooms = ed.Open(Examples("midgaard-lane.wld"));
        // The frame size, the visible Problems pane and the splitter position are all set before
        // the frame closes. The second Editor below must bring each of them back.
        ed.Frame()->resize(left);
        ed.Frame()->Problems()->show();
        auto* splitter = ed.ViewOf<CWorldSplitter>(rooms);
        QVERIFY(splitter);
        // The splitter may adjust the requested sizes, so the size it actually took is what the
        // move reports. The later check still expects 321.
        splitter->setSizes({321, 400});
        const int kept = splitter->sizes().front();
        // QSplitter::setSizes does not emit splitterMoved, so the signal is emitted by hand as if
        // the builder had dragged the handle.
        emit splitter->splitterMoved(kept, 1);
        // Closing the frame closes every document, which the count check confirms.
        ed.Frame()->close();
        QCOMPARE(ed.Manager().Documents().size(), std::size_t(0));
    }
    Editor ed;
    QCOMPARE(ed.Frame()->size(), left);
    QVERIFY(ed.Frame()->Problems()->isVisible());
    Document* rooms = ed.Open(Examples("midgaard-lane.wld"));
    auto* splitter = ed.ViewOf<CWorldSplitter>(rooms);
    // QTRY because the restored splitter sizes are applied after the document has opened.
    QTRY_COMPARE(splitter->sizes().front(), 321);
    ed.Frame()->Problems()->hide();
    // Saves a state with Problems hidden, so later runs start without the pane.
    ed.Frame()->SaveWindowState();
}

void WindowStateTest::helpShowsTheGuide()
{
    Editor ed;
    // F1 opens the guide, whose text must contain each topic heading listed below.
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
    // With the setting off, opening the fixture opens nothing and raises no error. Exactly one
    // information message names the file type and the setting that allows the import.
    TestShell::SetSuperUser(0);
    Editor ed;
    // A reference, not a copy, so it sees the messages added by later calls.
    const QStringList& told = ed.informed;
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
    const QStringList& told = ed.informed;
    // The first time the builder says no.
    ed.asker.Reply(Diku::Asker::Answer::No).Reply(Diku::Asker::Answer::Yes);
    QVERIFY(!ed.Open(MercFixture()));
    QVERIFY(ed.Manager().Documents().empty());
    QCOMPARE(ed.asker.questions, QStringList{"hollow.are is a Merc area, not a Gloamweald area.\n\nImport it as a new area?"});
    // The question's default button is Yes, even though the first reply given is No.
    QCOMPARE(ed.asker.asked.front().byDefault, Diku::Asker::Answer::Yes);
    QVERIFY(told.isEmpty());
    Document* doc = ed.Open(MercFixture());
    QVERIFY(doc);
    // An imported area starts modified, holds the rooms read from the file and is reported in one
    // summary message.
    QVERIFY(doc->IsModified());
    QVERIFY(doc->AreaFile()->rooms.Count() > 0);
    QCOMPARE(told.size(), 1);
    // The count text is checked in its plural form, "N rooms". "1 room," is accepted as well,
    // because with a single room the plural text would not appear.
    QVERIFY2(told[0].contains(QStringLiteral("%1 rooms").arg(doc->AreaFile()->rooms.Count())) ||
                 told[0].contains("1 room,"),
             qPrintable(told[0]));
    QVERIFY(told[0].contains("hollow.are"));
    // Saving is first offered at the fixture's own absolute path.
    QCOMPARE(ed.Manager().SuggestedSavePath(doc), QFileInfo(MercFixture()).absoluteFilePath());
    TestShell::SetSuperUser(QVariant());
}

void WindowStateTest::tabbedDocumentsStayTabsOnEveryClose()
{
    Editor ed;
    // Tabbed view is switched on first, so each of the five documents opens as a tab.
    ed.Frame()->SetTabbedDocuments(true);
    QList<Document*> docs;
    for (const char* ext : {"wld", "mob", "obj", "shp", "zon"})
        docs << ed.Open(Examples(qPrintable(QStringLiteral("midgaard-lane.%1").arg(ext))));
    QVERIFY(!docs.contains(nullptr));
    MakeActive(ed);
    QMdiArea* area = ed.Frame()->MdiArea();
    // The active tab fills the tab page (the others lie below it, as the area keeps them).
    auto check = [&](Document* active, const char* how) {
        QTRY_VERIFY2(area->currentSubWindow() == active->Frames().front(), how);
        QCOMPARE(area->viewMode(), QMdiArea::TabbedView);
        QMdiSubWindow* shown = area->currentSubWindow();
        QVERIFY2(shown->isMaximized(), how);
        QTRY_COMPARE(shown->geometry(), area->viewport()->rect());
    };

    // Ctrl+W in the middle: the next tab.
    ed.Activate(docs[1]);
    // Closes docs[1], the second of five tabs, and the tab to its right, docs[2], must become
    // current.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    check(docs[2], "Ctrl+W");
    // The window's own close (the tab's close button) on the last tab: the one before it.
    ed.Activate(docs[4]);
    // Closing the last tab, docs[4], has no tab to its right, so the tab before it, docs[3],
    // becomes current.
    docs[4]->Frames().front()->close();
    check(docs[3], "the tab's close button");
    // File > Close of the first tab: the next one.
    ed.Activate(docs[0]);
    // docs[1] is already gone, so the tab after the first one is docs[2].
    QVERIFY(ed.Frame()->OnCommand(ID_FILE_CLOSE));
    check(docs[2], "File > Close");
    // A tab in the background goes: the active one stays.
    QVERIFY(ed.Manager().CloseDocument(docs[3]));
    check(docs[2], "closing a background document");
    QCOMPARE(area->subWindowList().size(), 1);
    // Switched back off, so the saved choice does not carry into other tests.
    ed.Frame()->SetTabbedDocuments(false);
}

void WindowStateTest::restoredGeometryFitsTheScreen()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        Editor ed;
        // Left larger than this screen, partly beyond its corner (a bigger or less scaled screen).
        ed.Frame()->setGeometry(screen.left() + 200, screen.top() + 150, screen.width() + 400, screen.height() + 360);
        // Saves a geometry larger than the available screen that also extends past its
        // bottom-right corner.
        ed.Frame()->SaveWindowState();
    }
    {
        Editor ed;
        // On restore the whole frame, title bar and border included, must lie within the available
        // screen.
        QVERIFY2(screen.contains(ed.Frame()->frameGeometry()),
                 qPrintable(QDebug::toString(ed.Frame()->frameGeometry()) + " on " + QDebug::toString(screen)));
        // One that fits is left where it was.
        ed.Frame()->setGeometry(screen.left() + 10, screen.top() + 20, screen.width() / 2, screen.height() / 2);
        // A geometry half the screen's size at a small offset already fits, so it must come back
        // unchanged.
        ed.Frame()->SaveWindowState();
    }
    Editor ed;
    QCOMPARE(ed.Frame()->geometry(),
             QRect(screen.left() + 10, screen.top() + 20, screen.width() / 2, screen.height() / 2));
}

void WindowStateTest::windowMenuListsNineAndThenMoreWindows()
{
    Editor ed;
    // Twelve new documents, whose titles run from Shops1 to Shops12 in the order they were made.
    for (int i = 0; i < 12; ++i)
        QVERIFY(ed.New(135));
    QMenu* windowMenu = nullptr;
    for (QAction* a : ed.Frame()->menuBar()->actions())
        if (a->text() == QStringLiteral("&Window"))
            windowMenu = a->menu();
    QVERIFY(windowMenu);
    // Emitting aboutToShow makes the menu fill in its window entries as if opened, without showing
    // it.
    emit windowMenu->aboutToShow();
    QStringList numbered;
    QAction* more = nullptr;
    for (QAction* a : windowMenu->actions()) {
        // A numbered entry's text starts with "&" and a digit. Only the first nine documents get
        // one, from "&1 Shops1" to "&9 Shops9", and the rest are reached through the MoreWindows
        // entry.
        if (a->text().startsWith('&') && a->text().at(1).isDigit())
            numbered << a->text();
        if (a->objectName() == QStringLiteral("MoreWindows"))
            more = a;
    }
    QCOMPARE(numbered.size(), CMainFrame::MaxWindowMenuItems);
    QCOMPARE(numbered.front(), QStringLiteral("&1 Shops1"));
    QCOMPARE(numbered.back(), QStringLiteral("&9 Shops9"));
    QVERIFY(more);

    // The dialog lists all twelve, the active one chosen; its choice becomes the active window.
    QStringList listed;
    QString chosenAtOpen;
    // The dialog reports which item is current when it opens, which is the last document made. Row
    // 10 is zero-based, so choosing it and accepting activates Shops11.
    ed.asker.Dialog([&](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        chosenAtOpen = list->currentItem() ? list->currentItem()->text() : QString();
        list->setCurrentRow(10);
        dialog.accept();
        return dialog.result();
    });
    more->trigger();
    QCOMPARE(listed.size(), 12);
    QCOMPARE(listed.last(), QStringLiteral("Shops12"));
    QCOMPARE(chosenAtOpen, QStringLiteral("Shops12"));
    QCOMPARE(ed.Manager().ActiveDocument()->Title(), QStringLiteral("Shops11"));
    // Cancelled, nothing changes.
    ed.asker.Dialog([](QDialog& dialog) {
        dialog.findChild<QListWidget*>()->setCurrentRow(0);
        dialog.reject();
        return dialog.result();
    });
    more->trigger();
    QCOMPARE(ed.Manager().ActiveDocument()->Title(), QStringLiteral("Shops11"));

    // With nine or fewer there is nothing more to list.
    Editor few;
    for (int i = 0; i < CMainFrame::MaxWindowMenuItems; ++i)
        few.New(135);
    for (QAction* a : few.Frame()->menuBar()->actions())
        if (a->text() == QStringLiteral("&Window")) {
            emit a->menu()->aboutToShow();
            for (QAction* item : a->menu()->actions())
                QVERIFY(item->objectName() != QStringLiteral("MoreWindows"));
        }
}

void WindowStateTest::savePromptButtonsHaveAltKeys()
{
    QMessageBox box(QMessageBox::Question, "Quorvane", "Save changes?",
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // LabelSaveButtons must give each of the three buttons a mnemonic. indexOf gives -1 when there
    // is no "&", and the size check ensures a character follows it.
    LabelSaveButtons(box);
    QStringList keys;
    for (QAbstractButton* b : box.buttons()) {
        const auto amp = b->text().indexOf('&');
        QVERIFY2(amp >= 0 && amp + 1 < b->text().size(), qPrintable(b->text()));
        keys << b->text().mid(amp + 1, 1).toLower();
    }
    QCOMPARE(keys.size(), 3);
    // The three keys are compared in lower case. If any two collided, removeDuplicates would leave
    // fewer than three.
    keys.removeDuplicates();
    QCOMPARE(keys.size(), 3);
}

QTEST_MAIN(WindowStateTest)
#include "WindowStateTest.moc"
