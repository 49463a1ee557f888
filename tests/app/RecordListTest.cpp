// Record documents and their lists: the list follows the file, the editing commands, the clipboard
// between documents, the editor walk and the modified flag.

#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QSplitter>
#include <QtTest>

#include <fstream>
#include <sstream>

#include "CDikuDoc.h"
#include "CDikuView.h"
#include "Commands.h"
#include "Diku/DikuItem.h"
#include "ShellTestSupport.h"

using namespace Quorvane;
using TestShell::Editor;
using TestShell::Examples;

namespace {

QStringList Rows(const CDikuViewBase* view)
{
    QStringList rows;
    for (int i = 0; i < view->model()->rowCount(); ++i)
        rows << view->model()->index(i, 0).data().toString();
    return rows;
}

QStringList Titles(const Diku::DikuFileBase& file)
{
    QStringList titles;
    for (int i = 0; i < file.Count(); ++i)
        titles << QString::fromStdString(file.At(i)->Describe(Diku::Title));
    return titles;
}

void Select(CDikuViewBase* view, std::initializer_list<int> rows)
{
    view->selectionModel()->clearSelection();
    for (int r : rows)
        view->selectionModel()->select(view->model()->index(r, 0), QItemSelectionModel::Select);
}

CDikuDocBase* AsRecordDoc(Document* d)
{
    return dynamic_cast<CDikuDocBase*>(d);
}

// Replaces the editors for one test: records which records were opened and answers from a script.
class EditorScript {
public:
    explicit EditorScript(std::vector<int> answers) : m_answers(std::move(answers))
    {
        TestAsker().editAll = [this](Diku::DikuItem& item, const Diku::RecordPlace&) {
            visited.push_back(item.GetVnum());
            if (m_next >= m_answers.size())
                return 0;
            return m_answers[m_next++];
        };
    }
    ~EditorScript() { TestAsker().editAll = nullptr; }
    std::vector<int> visited;

private:
    std::vector<int> m_answers;
    std::size_t m_next = 0;
};

} // namespace

class RecordListTest : public QObject {
    Q_OBJECT
private slots:
    void listFollowsEveryChangeOfTheFile();
    void addDuplicateAndDeleteFollowTheFileOrder();
    void copyAndPasteBetweenTwoDocuments();
    void pasteIsEnabledOnlyForTheKindsTag();
    void editWalksThroughNextAndPrev();
    void everyChangeSetsModifiedAndSaveClearsIt();
    void failedSaveKeepsTheDocumentModifiedAndSaysWhy();
    void closingAModifiedDocumentAsksToSave();
    void roomsWindowShowsListAndConsole();
};

void RecordListTest::listFollowsEveryChangeOfTheFile()
{
    Editor ed;
    auto* doc = AsRecordDoc(ed.Open(Examples("midgaard-lane.wld")));
    QVERIFY(doc);
    auto* view = ed.ViewOf<CDikuViewBase>(doc);
    QVERIFY(view);
    Diku::DikuFileBase& file = doc->File();
    QVERIFY(file.Count() > 2);
    QCOMPARE(Rows(view), Titles(file));
    QVERIFY(!doc->IsModified());

    file.At(1)->SetName("A Renamed Lane");
    QCOMPARE(Rows(view)[1], QString::number(file.At(1)->GetVnum()) + " - A Renamed Lane");
    QVERIFY(doc->IsModified());

    // A new number moves the record; its row moves with it.
    const int first = file.At(0)->GetVnum();
    file.At(0)->SetVnum(99999);
    QCOMPARE(Rows(view), Titles(file));
    QCOMPARE(file.At(file.Count() - 1)->GetVnum(), 99999);
    QVERIFY(Rows(view).last().startsWith("99999 - "));
    file.At(file.Count() - 1)->SetVnum(first);

    std::unique_ptr<Diku::DikuItem> gone = file.Remove(file.At(2));
    QCOMPARE(Rows(view), Titles(file));
    file.Add(std::move(gone));
    QCOMPARE(Rows(view), Titles(file));

    // A second window on the same document holds its own rows and follows as well.
    ed.Activate(doc);
    QVERIFY(ed.Frame()->OnCommand(ID_WINDOW_NEW));
    QCOMPARE(doc->Frames().size(), 2);
    auto* second = doc->Frames()[1]->findChild<CDikuViewBase*>();
    QVERIFY(second && second != view);
    file.NewItem();
    QCOMPARE(Rows(second), Titles(file));
    QCOMPARE(Rows(view), Titles(file));
}

void RecordListTest::addDuplicateAndDeleteFollowTheFileOrder()
{
    Editor ed;
    auto* doc = AsRecordDoc(ed.New(133));
    QVERIFY(doc);
    QCOMPARE(doc->Title(), QString("Mobiles1"));
    auto* view = ed.ViewOf<CDikuViewBase>(doc);
    QVERIFY(view);
    QVERIFY(Rows(view).isEmpty());
    QVERIFY(!view->CommandEnabled(ID_EDIT_DUPLICATE));
    QVERIFY(!view->CommandEnabled(ID_EDIT_CLEAR));
    QVERIFY(view->CommandEnabled(ID_EDIT_ADD));
    QVERIFY(!view->CommandEnabled(ID_EDIT_UNDO));
    QVERIFY(!view->CommandEnabled(ID_EDIT_RENUMBER));

    QVERIFY(view->RunCommand(ID_EDIT_ADD));
    const QString name = QString::fromStdString(doc->File().At(0)->GetName());
    QCOMPARE(Rows(view), QStringList{"1000 - " + name});
    view->RunCommand(ID_EDIT_ADD);
    QCOMPARE(Rows(view)[1], "1001 - " + name);
    QVERIFY(doc->IsModified());

    // Duplicate of the first gives the number above the last, shown where the file puts it.
    doc->File().At(1)->SetVnum(1010);
    Select(view, {0});
    QVERIFY(view->CommandEnabled(ID_EDIT_DUPLICATE));
    view->RunCommand(ID_EDIT_DUPLICATE);
    QCOMPARE(Rows(view), (QStringList{"1000 - " + name, "1010 - " + name, "1011 - " + name}));

    // Delete takes the upper of two selected rows, at once.
    Select(view, {2, 1});
    view->RunCommand(ID_EDIT_CLEAR);
    QCOMPARE(Rows(view), (QStringList{"1000 - " + name, "1011 - " + name}));

    // Cut copies, then deletes.
    Select(view, {0});
    view->RunCommand(ID_EDIT_CUT);
    QCOMPARE(Rows(view), QStringList{"1011 - " + name});
    QVERIFY(QGuiApplication::clipboard()->text().startsWith("#MOBILES\r#1000"));
}

void RecordListTest::copyAndPasteBetweenTwoDocuments()
{
    Editor ed;
    auto* source = AsRecordDoc(ed.Open(Examples("midgaard-lane.mob")));
    auto* target = AsRecordDoc(ed.New(133));
    QVERIFY(source && target);
    auto* from = ed.ViewOf<CDikuViewBase>(source);
    auto* to = ed.ViewOf<CDikuViewBase>(target);

    Select(from, {0});
    QVERIFY(from->RunCommand(ID_EDIT_COPY));
    const Diku::DikuItem& original = *source->File().At(0);
    std::ostringstream written;
    original.Write(written);
    QCOMPARE(QGuiApplication::clipboard()->text(), "#MOBILES\r" + QString::fromStdString(written.str()));

    // Through the main window's Paste, with the target's window active.
    ed.Activate(target);
    QVERIFY(ed.Frame()->Action(ID_EDIT_PASTE)->isEnabled());
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_PASTE));
    QCOMPARE(target->File().Count(), 1);
    QCOMPARE(target->File().At(0)->GetVnum(), original.GetVnum());
    std::ostringstream pasted;
    target->File().At(0)->Write(pasted);
    QCOMPARE(pasted.str(), written.str());
    QCOMPARE(Rows(to), Titles(target->File()));

    // The number is taken now: the second paste gets the one above the last record.
    to->RunCommand(ID_EDIT_PASTE);
    QCOMPARE(target->File().Count(), 2);
    QCOMPARE(target->File().At(1)->GetVnum(), original.GetVnum() + 1);
    QCOMPARE(source->File().Count(), 1);
    QVERIFY(target->IsModified());
    QVERIFY(!source->IsModified());
}

void RecordListTest::pasteIsEnabledOnlyForTheKindsTag()
{
    Editor ed;
    auto* mobiles = AsRecordDoc(ed.Open(Examples("midgaard-lane.mob")));
    auto* objects = AsRecordDoc(ed.Open(Examples("midgaard-lane.obj")));
    auto* mobView = ed.ViewOf<CDikuViewBase>(mobiles);
    auto* objView = ed.ViewOf<CDikuViewBase>(objects);
    QVERIFY(mobView && objView);

    Select(mobView, {0});
    mobView->RunCommand(ID_EDIT_COPY);
    QVERIFY(mobView->CommandEnabled(ID_EDIT_PASTE));
    QVERIFY(!objView->CommandEnabled(ID_EDIT_PASTE));
    ed.Activate(objects);
    QVERIFY(!ed.Frame()->Action(ID_EDIT_PASTE)->isEnabled());
    QVERIFY(!ed.Frame()->OnCommand(ID_EDIT_PASTE));
    QCOMPARE(objects->File().Count(), 2);
    ed.Activate(mobiles);
    QVERIFY(ed.Frame()->Action(ID_EDIT_PASTE)->isEnabled());

    struct Case {
        const char* text;
        bool enabled;
    };
    const Case cases[] = {
        {"#MOBILES\nx", true},      // right tag, even though no record follows
        {"  #MOBILES\r\n#1", true},  // leading blanks are skipped
        {"#MOBILESX\r#1", false},   // the tag must match exactly
        {"#mobiles\r#1", false},    // and with its case
        {"#OBJECTS\r#1", false},
        {"hello", false},
        {"", false},
    };
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.text));
        QVERIFY2(mobView->CommandEnabled(ID_EDIT_PASTE) == c.enabled, c.text);
    }

    // Enabled, but without a "#" after the tag nothing is added.
    QGuiApplication::clipboard()->setText("#MOBILES\nx");
    const int before = mobiles->File().Count();
    mobView->RunCommand(ID_EDIT_PASTE);
    QCOMPARE(mobiles->File().Count(), before);
    QVERIFY(!mobiles->IsModified());
}

void RecordListTest::editWalksThroughNextAndPrev()
{
    Editor ed;
    auto* doc = AsRecordDoc(ed.New(132));
    auto* view = ed.ViewOf<CDikuViewBase>(doc);
    QVERIFY(view);
    for (int i = 0; i < 3; ++i)
        doc->File().NewItem();  // 1000, 1001, 1002

    {
        // Next, Next on the last closes the walk.
        EditorScript script({1, 1, 1});
        Select(view, {1});
        QVERIFY(view->RunCommand(ID_EDIT_EDIT));
        QCOMPARE(script.visited, (std::vector<int>{1001, 1002}));
    }
    {
        EditorScript script({-1, -1, 1});
        Select(view, {0});
        view->RunCommand(ID_EDIT_EDIT);
        QCOMPARE(script.visited, (std::vector<int>{1000}));
    }
    {
        // With two rows selected the upper one opens; Prev, Next, then OK ends.
        EditorScript script({-1, 1, 0});
        Select(view, {2, 1});
        view->RunCommand(ID_EDIT_EDIT);
        QCOMPARE(script.visited, (std::vector<int>{1001, 1000, 1001}));
    }
    {
        // Records are taken by position: after an edit that renumbers, Next goes to whatever follows.
        std::vector<int> visited;
        TestAsker().editAll = [&visited](Diku::DikuItem& item, const Diku::RecordPlace&) {
            visited.push_back(item.GetVnum());
            if (item.GetVnum() == 1000) {
                item.SetVnum(5000);  // moves to the end
                return 1;
            }
            return 0;
        };
        Select(view, {0});
        view->RunCommand(ID_EDIT_EDIT);
        TestAsker().editAll = nullptr;
        QCOMPARE(visited, (std::vector<int>{1000, 1002}));
        QCOMPARE(Rows(view).last(), view->model()->index(2, 0).data().toString());
        QVERIFY(Rows(view).last().startsWith("5000 - "));
    }
    {
        // Without a selection nothing opens, and the command is off.
        EditorScript script({0});
        view->selectionModel()->clearSelection();
        QVERIFY(!view->CommandEnabled(ID_EDIT_EDIT));
        view->EditSelected();
        QVERIFY(script.visited.empty());
    }
}

void RecordListTest::everyChangeSetsModifiedAndSaveClearsIt()
{
    Editor ed;
    QTemporaryDir dir;
    const QString path = dir.filePath("lane.mob");
    QVERIFY(QFile::copy(Examples("midgaard-lane.mob"), path));
    auto* doc = AsRecordDoc(ed.Open(path));
    QVERIFY(doc && !doc->IsModified());
    auto* view = ed.ViewOf<CDikuViewBase>(doc);
    ed.Activate(doc);

    const std::function<void()> changes[] = {
        [&] { doc->File().At(0)->SetName("tobin"); },
        [&] { doc->File().NewItem(); },
        [&] { doc->File().Remove(doc->File().At(doc->File().Count() - 1)); },
        [&] { Select(view, {0}); view->RunCommand(ID_EDIT_DUPLICATE); },
    };
    for (const auto& change : changes) {
        change();
        QVERIFY(doc->IsModified());
        QVERIFY(ed.Frame()->OnCommand(ID_FILE_SAVE));
        QVERIFY(!doc->IsModified());
    }
    QVERIFY(ed.errors.isEmpty());

    // What was saved reads back as the list shows it.
    Diku::DikuFile<Diku::Mobile> reread;
    QCOMPARE(reread.Load(path.toStdString()), 0);
    QCOMPARE(Titles(reread), Rows(view));

    // A new document has no name: Save asks for one, and an empty file holds only the end mark.
    auto* fresh = AsRecordDoc(ed.New(136));
    ed.Activate(fresh);
    ed.savePath = dir.filePath("fresh.zon");
    QVERIFY(ed.Frame()->OnCommand(ID_FILE_SAVE));
    QCOMPARE(fresh->PathName(), QFileInfo(ed.savePath).canonicalFilePath());
    QCOMPARE(fresh->Title(), QString("fresh.zon"));
    QFile saved(ed.savePath);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("$~\n"));
}

void RecordListTest::failedSaveKeepsTheDocumentModifiedAndSaysWhy()
{
    Editor ed;
    auto* doc = AsRecordDoc(ed.New(134));
    doc->File().NewItem();
    QVERIFY(doc->IsModified());
    ed.Activate(doc);
    ed.savePath = "/nonexistent-folder/objects.obj";
    QVERIFY(ed.Frame()->OnCommand(ID_FILE_SAVE));
    QVERIFY(doc->IsModified());
    QVERIFY(doc->PathName().isEmpty());
    QCOMPARE(ed.errors.size(), 1);
    QVERIFY2(ed.errors[0].contains("objects.obj") && ed.errors[0].contains("does not exist"), qPrintable(ed.errors[0]));

    // A folder where the file should go: the step that failed and the system's reason are told,
    // for a record file and for an area alike.
    QTemporaryDir dir;
    auto* area = ed.Open(Examples("midgaard-lane.are"));
    QVERIFY(area);
    for (Document* d : {static_cast<Document*>(doc), area}) {
        const QString taken = dir.filePath(d == area ? "taken.are" : "taken.obj");
        QVERIFY(QDir().mkdir(taken));
        ed.errors.clear();
        ed.Activate(d);
        ed.savePath = taken;
        QVERIFY(ed.Frame()->OnCommand(ID_FILE_SAVE_AS));
        QCOMPARE(ed.errors.size(), 1);
        QVERIFY2(ed.errors[0].contains("(cannot replace ") && ed.errors[0].contains("taken.") &&
                     ed.errors[0].contains("The file on disk was left as it was."),
                 qPrintable(ed.errors[0]));
        QVERIFY(QFileInfo(taken).isDir());
    }

    // A failed open says why too, and opens nothing.
    ed.errors.clear();
    QVERIFY(!ed.Open("/nonexistent-folder/rooms.wld"));
    QCOMPARE(ed.errors.size(), 1);
    QVERIFY(ed.errors[0].contains("rooms.wld"));
}

void RecordListTest::closingAModifiedDocumentAsksToSave()
{
    Editor ed;
    auto* doc = ed.New(135);
    ed.Activate(doc);
    QPointer<Document> watch(doc);

    // Unmodified: no question.
    QVERIFY(ed.Manager().CloseDocument(doc));
    QVERIFY(ed.asked.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!watch);

    doc = ed.New(135);
    AsRecordDoc(doc)->File().NewItem();
    ed.answer = Diku::Asker::Answer::Cancel;
    QVERIFY(!doc->Frames().front()->close());
    QCOMPARE(ed.asked, QStringList{doc->Title()});
    QCOMPARE(ed.Manager().Documents().size(), std::size_t(1));
    // Closing the main window asks as well, and Cancel keeps it open.
    QVERIFY(!ed.Frame()->close());
    QCOMPARE(ed.asked.size(), 2);

    // Of two windows on one document only the last one asks.
    ed.Activate(doc);
    QVERIFY(ed.Frame()->OnCommand(ID_WINDOW_NEW));
    QCOMPARE(doc->Frames().size(), 2);
    QVERIFY(doc->Frames()[1]->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(doc->Frames().size(), 1);
    QCOMPARE(ed.asked.size(), 2);

    ed.answer = Diku::Asker::Answer::No;
    QVERIFY(doc->Frames().front()->close());
    QCOMPARE(ed.asked.size(), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(ed.Manager().Documents().empty());

    // Save answers the question by saving; a failed save keeps the window open.
    doc = ed.New(135);
    AsRecordDoc(doc)->File().NewItem();
    ed.answer = Diku::Asker::Answer::Yes;
    ed.savePath = "/nonexistent-folder/shops.shp";
    QVERIFY(!doc->Frames().front()->close());
    QCOMPARE(ed.errors.size(), 1);
    QTemporaryDir dir;
    ed.savePath = dir.filePath("shops.shp");
    QVERIFY(doc->Frames().front()->close());
    QVERIFY(QFile::exists(ed.savePath));
}

void RecordListTest::roomsWindowShowsListAndConsole()
{
    Editor ed;
    Document* doc = ed.Open(Examples("midgaard-lane.wld"));
    QVERIFY(doc);
    auto* splitter = doc->Frames().front()->findChild<QSplitter*>();
    QVERIFY(splitter);
    QCOMPARE(splitter->count(), 2);
    QVERIFY(qobject_cast<CDikuViewBase*>(splitter->widget(0)));
    QCOMPARE(QString(splitter->widget(1)->metaObject()->className()), QString("Quorvane::CSimView"));
    // The list of a rooms window is the view the Edit commands reach first.
    ed.Activate(doc);
    QCOMPARE(dynamic_cast<QWidget*>(ed.Frame()->ActiveView()), splitter->widget(0));
}

QTEST_MAIN(RecordListTest)
#include "RecordListTest.moc"
