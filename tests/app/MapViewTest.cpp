// The room map, driven with the mouse under the offscreen platform.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QUndoStack>

#include <functional>

#include "Diku/Mobile.h"
#include "Diku/Zone.h"

#include "CAreaDoc.h"
#include "CAreaSplitter.h"
#include "CAreaView.h"
#include "CMultiView.h"
#include "CSimView.h"
#include "CMapView.h"
#include "Commands.h"
#include "ScriptedAsker.h"
#include "map/MapPainter.h"

using namespace Quorvane;
using Diku::Room;

namespace {

Room* AddRoom(Diku::AreFile& area, int vnum)
{
    auto room = std::make_unique<Room>();
    room->SetVnum(vnum);
    return static_cast<Room*>(area.rooms.Add(std::move(room)));
}

void AddExit(Room* from, int direction, int to, const std::string& description = {})
{
    Diku::Exit e;
    e.direction = direction;
    e.toRoom = to;
    e.description = description;
    from->exits.push_back(e);
}

Diku::MapRect R(int top, int left, int bottom, int right) { return Diku::MapRect{top, left, bottom, right}; }

// The documented example: room 1 east to 2, room 2 north to 3, none placed yet.
struct ExampleArea {
    CAreaDoc doc;
    Room* a;
    Room* b;
    Room* c;
    CMapView map{&doc};

    ExampleArea()
    {
        a = AddRoom(doc.Area(), 1);
        b = AddRoom(doc.Area(), 2);
        c = AddRoom(doc.Area(), 3);
        AddExit(a, 1, 2);
        AddExit(b, 0, 3);
        // Built by hand rather than read: the area starts as if just opened.
        doc.SetModifiedFlag(false);
        TestAsker().Serve(map);
        map.resize(600, 600);
        map.OnInitialUpdate();
        map.show();
    }

    // Where a room's middle is in the window, as the map shows it now.
    QPoint Center(const Room* r) const
    {
        const Diku::MapPoint c = map.PlaceOf(r).Center();
        return map.ToWindow(QPoint(c.x, c.y));
    }
};

// One step of a mouse gesture on the example area.
struct GestureStep {
    enum Kind { Press, Move, Release, DoubleClick, Escape };
    using Point = std::function<QPoint(const ExampleArea&)>;
    Kind kind;
    Qt::KeyboardModifiers keys;
    Point at;
};

} // namespace

Q_DECLARE_METATYPE(QList<GestureStep>)

class MapViewTest : public QObject {
    Q_OBJECT

private slots:
    void layoutExampleLandsWhereDocumentedAndIsNoEdit()
    {
        ExampleArea area;
        QVERIFY(QTest::qWaitForWindowExposed(&area.map));
        QCOMPARE(area.map.PlaceOf(area.a), R(120, 0, 170, 120));
        QCOMPARE(area.map.PlaceOf(area.b), R(120, 200, 170, 320));
        QCOMPARE(area.map.PlaceOf(area.c), R(0, 200, 50, 320));
        QCOMPARE(area.map.ScrollSize(), QSize(520, 370));  // the rooms and a margin of 100 around
        QCOMPARE(area.map.RoomAt(0, 120), area.a);
        QCOMPARE(area.map.RoomAt(-1, 120), nullptr);
        // Automatic places are the map's own: the rooms stay without a position.
        QVERIFY(!area.a->IsPlaced());
        QVERIFY(!area.doc.IsModified());
    }

    void rubberBandOnEmptyMapDrawsANewRoom()
    {
        ExampleArea area;
        QVERIFY(QTest::qWaitForWindowExposed(&area.map));
        QWidget* vp = area.map.viewport();
        const int before = area.doc.Area().rooms.Count();

        const QPoint from = area.map.ToMap(QPoint(400, 420)), to = area.map.ToMap(QPoint(460, 470));
        QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(400, 420));
        QTest::mouseMove(vp, QPoint(430, 440));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(460, 470));
        QCOMPARE(area.doc.Area().rooms.Count(), before + 1);
        Room* drawn = area.doc.Area().rooms.Get(before);
        QCOMPARE(drawn->GetVnum(), 4);
        QCOMPARE(drawn->level, 1);
        QCOMPARE(QRect(QPoint(drawn->left, drawn->top), QPoint(drawn->right, drawn->bottom)),
                 QRect(from, to));
        QVERIFY(area.doc.IsModified());  // a drawn room is an edit of the document

        // A click without dragging draws nothing.
        QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(500, 20));
        QCOMPARE(area.doc.Area().rooms.Count(), before + 1);
        QCOMPARE(area.map.Selected(), nullptr);
    }

    void ctrlDragBetweenRoomsOpensTheLinkDialogForThatPair()
    {
        ExampleArea area;
        QVERIFY(QTest::qWaitForWindowExposed(&area.map));
        QWidget* vp = area.map.viewport();
        // The rooms the link dialog names, by their titles; cancelled, it changes nothing.
        QList<QPair<QString, QString>> links;
        const auto title = [](const Room* r) { return QString::fromStdString(r->Describe(Diku::Title)); };
        TestAsker().dialogAll = [&](QDialog& d) {
            links.append(qMakePair(d.findChild<QLabel*>("sourceTitle")->text(), d.findChild<QLabel*>("destTitle")->text()));
            return int(QDialog::Rejected);
        };

        QTest::mousePress(vp, Qt::LeftButton, Qt::ControlModifier, area.Center(area.a));
        QCOMPARE(area.map.Selected(), area.a);
        QTest::mouseMove(vp, area.Center(area.b));
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::ControlModifier, area.Center(area.b));
        QCOMPARE(links.size(), 1);
        QCOMPARE(links[0].first, title(area.a));
        QCOMPARE(links[0].second, title(area.b));
        QCOMPARE(area.a->exits.size(), std::size_t(1));

        // Released over empty map, or exactly where the press began: nothing opens.
        QTest::mousePress(vp, Qt::LeftButton, Qt::ControlModifier, area.Center(area.b));
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
        QTest::mousePress(vp, Qt::LeftButton, Qt::ControlModifier, area.Center(area.b) + QPoint(3, 3));
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::ControlModifier, area.Center(area.b) + QPoint(3, 3));
        QCOMPARE(links.size(), 1);
        TestAsker().dialogAll = nullptr;
    }

    void linkGestureAddsExitsBothWaysThroughTheDialog()
    {
        ExampleArea area;
        QVERIFY(QTest::qWaitForWindowExposed(&area.map));
        QWidget* vp = area.map.viewport();
        QString title;
        TestAsker().Dialog([&](QDialog& dialog) {
            title = dialog.windowTitle();
            dialog.accept();
            return dialog.result();
        });
        QTest::mousePress(vp, Qt::LeftButton, Qt::ControlModifier, area.Center(area.c));
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::ControlModifier, area.Center(area.a));
        QCOMPARE(title, QString("New Exit"));
        // Room 1 lies as far left of room 3 as below it: a tie goes to west, and back east. Room 1's
        // east exit to room 2 is replaced.
        QCOMPARE(area.c->exits.size(), std::size_t(1));
        QCOMPARE(area.c->exits[0].direction, 3);
        QCOMPARE(area.c->exits[0].toRoom, 1);
        QCOMPARE(area.a->exits.size(), std::size_t(1));
        QCOMPARE(area.a->exits.back().direction, 1);
        QCOMPARE(area.a->exits.back().toRoom, 3);
    }

    void draggingTheSelectionFrameMovesTheRoom()
    {
        ExampleArea area;
        QVERIFY(QTest::qWaitForWindowExposed(&area.map));
        QWidget* vp = area.map.viewport();
        int changes = 0;
        struct Counter : Diku::MClient {
            int* n;
            void OnNotify(Diku::MProvider*, int code, int) override { *n += code == Diku::ItemChanged; }
        } counter;
        counter.n = &changes;
        counter.Watch(&area.doc.Area().rooms);

        QTest::mouseClick(vp, Qt::LeftButton, {}, area.Center(area.a));
        QCOMPARE(area.map.Selected(), area.a);
        const QPoint start = area.Center(area.a);
        QTest::mousePress(vp, Qt::LeftButton, {}, start);
        QTest::mouseMove(vp, start + QPoint(30, 10));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, start + QPoint(30, 10));
        // A room the map had placed by itself gets a position of its own once it is moved.
        QCOMPARE(QPoint(area.a->left, area.a->top), QPoint(30, 130));
        QCOMPARE(area.a->right - area.a->left, Diku::RoomWidth);
        QCOMPARE(area.a->level, 1);
        QCOMPARE(area.map.PlaceOf(area.a), R(130, 30, 180, 150));
        QVERIFY(area.map.Layout().Find(area.a)->stored);
        QVERIFY(changes > 0);  // the area hears of it, so it will be saved

        // Resizing from the bottom-right handle never turns the room inside out.
        const QPoint corner = area.map.ToWindow(QPoint(area.a->right - 2, area.a->bottom - 2));
        QTest::mousePress(vp, Qt::LeftButton, {}, corner);
        QTest::mouseMove(vp, corner - QPoint(200, 200));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, corner - QPoint(200, 200));
        QCOMPARE(area.a->right, area.a->left);
        QCOMPARE(area.a->bottom, area.a->top);
    }

    void scrolledMapPutsRoomsWhereTheyAreReleasedOnScreen()
    {
        ExampleArea area;
        area.map.resize(260, 260);
        QVERIFY(QTest::qWaitForWindowExposed(&area.map));
        QScrollBar* h = area.map.horizontalScrollBar();
        QScrollBar* v = area.map.verticalScrollBar();
        QVERIFY(h->maximum() >= 150 && v->maximum() >= 150);
        h->setValue(150);
        v->setValue(150);
        QCOMPARE(area.map.ScrollPosition(), QPoint(150, 150));
        QWidget* vp = area.map.viewport();

        const QPoint onScreen = area.Center(area.b);
        QCOMPARE(onScreen, QPoint(260 + 100 - 150, 145 + 100 - 150));
        QTest::mousePress(vp, Qt::LeftButton, {}, onScreen);
        QCOMPARE(area.map.Selected(), area.b);
        QTest::mouseMove(vp, onScreen + QPoint(20, 30));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, onScreen + QPoint(20, 30));
        QCOMPARE(QPoint(area.b->left, area.b->top), QPoint(220, 150));

        QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(5, 20));
        QTest::mouseMove(vp, QPoint(30, 40));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(45, 60));
        Room* drawn = area.doc.Area().rooms.Get(area.doc.Area().rooms.Count() - 1);
        QCOMPARE(QPoint(drawn->left, drawn->top), QPoint(5 + 150 - 100, 20 + 150 - 100));
        QCOMPARE(QPoint(drawn->right, drawn->bottom), QPoint(45 + 150 - 100, 60 + 150 - 100));
    }

    void hoverShowsTheRoomTitle()
    {
        ExampleArea area;
        QVERIFY(QTest::qWaitForWindowExposed(&area.map));
        area.b->SetName("The Gate");
        QSignalSpy spy(&area.map, &CMapView::statusTextChanged);
        QTest::mouseMove(area.map.viewport(), area.Center(area.b));
        QTest::mouseMove(area.map.viewport(), area.Center(area.b) + QPoint(1, 1));
        QTest::mouseMove(area.map.viewport(), QPoint(20, 20));
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy[0][0].toString(), QString("2 - The Gate"));
        QCOMPARE(spy[1][0].toString(), QString());
        QCOMPARE(area.map.Hover(), nullptr);
    }

    // Each gesture from press to release, as a builder makes it, and what it leaves behind: the
    // selection, room 1's place, the rooms, the links asked for, the editors opened and the undo step.
    void gesturesOfEachTool_data()
    {
        using Point = GestureStep::Point;
        using Step = GestureStep;
        using enum GestureStep::Kind;
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<int>("selected");      // the number of the selected room, 0 for none
        QTest::addColumn<QMargins>("firstMoved");  // how far room 1's edges moved; none leaves it unplaced
        QTest::addColumn<int>("rooms");
        QTest::addColumn<QString>("links");     // "from>to" for each link asked for
        QTest::addColumn<int>("edits");
        QTest::addColumn<QString>("undo");      // the undo step the gesture left; empty for none

        const Point first = [](const ExampleArea& x) { return x.Center(x.a); };
        const Point second = [](const ExampleArea& x) { return x.Center(x.b); };
        const Point firstMoved = [](const ExampleArea& x) { return x.Center(x.a) + QPoint(30, 10); };
        const Point corner = [](const ExampleArea& x) {
            const Diku::MapRect r = x.map.PlaceOf(x.a);
            return x.map.ToWindow(QPoint(r.right - 2, r.bottom - 2));
        };
        const Point cornerMoved = [corner](const ExampleArea& x) { return corner(x) + QPoint(20, 30); };
        const Point empty = [](const ExampleArea&) { return QPoint(400, 420); };
        const Point emptyFar = [](const ExampleArea&) { return QPoint(460, 470); };
        const Qt::KeyboardModifiers none, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
        const QMargins automatic;
        const QMargins moved(30, 10, 30, 10);

        QTest::newRow("a click selects and changes nothing")
            << QList<Step>{{Press, none, first}, {Release, none, first}} << 1 << automatic << 3 << "" << 0 << "";
        QTest::newRow("dragging a room moves it")
            << QList<Step>{{Press, none, first}, {Move, none, firstMoved}, {Release, none, firstMoved}} << 1 << moved
            << 3 << "" << 0 << "Move Room #1";
        QTest::newRow("dragging back to where it began changes nothing")
            << QList<Step>{{Press, none, first}, {Move, none, firstMoved}, {Release, none, first}} << 1 << automatic
            << 3 << "" << 0 << "";
        QTest::newRow("a handle resizes the selected room")
            << QList<Step>{{Press, none, first}, {Release, none, first}, {Press, none, corner},
                           {Move, none, cornerMoved}, {Release, none, cornerMoved}}
            << 1 << QMargins(0, 0, 20, 30) << 3 << "" << 0 << "Move Room #1";
        QTest::newRow("Escape drops a drag")
            << QList<Step>{{Press, none, first}, {Move, none, firstMoved}, {Escape, none, firstMoved},
                           {Release, none, firstMoved}}
            << 1 << automatic << 3 << "" << 0 << "";
        QTest::newRow("a band over empty map draws a room")
            << QList<Step>{{Press, none, empty}, {Move, none, emptyFar}, {Release, none, emptyFar}} << 0 << automatic
            << 4 << "" << 0 << "Draw Room #4";
        QTest::newRow("a band with Ctrl draws a room too")
            << QList<Step>{{Press, ctrl, empty}, {Release, ctrl, emptyFar}} << 0 << automatic << 4 << "" << 0
            << "Draw Room #4";
        QTest::newRow("a click on empty map deselects and draws nothing")
            << QList<Step>{{Press, none, first}, {Release, none, first}, {Press, none, empty}, {Release, none, empty}}
            << 0 << automatic << 3 << "" << 0 << "";
        QTest::newRow("Ctrl and a line from room to room links them")
            << QList<Step>{{Press, ctrl, first}, {Move, ctrl, second}, {Release, ctrl, second}} << 1 << automatic << 3
            << "1>2" << 0 << "";
        QTest::newRow("a line to empty map links nothing")
            << QList<Step>{{Press, ctrl, first}, {Move, ctrl, empty}, {Release, ctrl, empty}} << 1 << automatic << 3
            << "" << 0 << "";
        QTest::newRow("Escape drops a line")
            << QList<Step>{{Press, ctrl, first}, {Move, ctrl, second}, {Escape, ctrl, second}, {Release, ctrl, second}}
            << 1 << automatic << 3 << "" << 0 << "";
        QTest::newRow("a double click on the selected room edits it")
            << QList<Step>{{Press, none, first}, {Release, none, first}, {DoubleClick, none, first}} << 1 << automatic
            << 3 << "" << 1 << "";
        QTest::newRow("with Ctrl or Shift, a double click does the same")
            << QList<Step>{{Press, none, first}, {Release, none, first}, {DoubleClick, ctrl, first},
                           {DoubleClick, shift, first}}
            << 1 << automatic << 3 << "" << 2 << "";
        QTest::newRow("a double click on empty map, with or without keys, changes no room")
            << QList<Step>{{DoubleClick, none, empty}, {DoubleClick, ctrl, empty}, {DoubleClick, shift, empty}} << 0
            << automatic << 3 << "" << 0 << "";
    }

    void gesturesOfEachTool()
    {
        using Step = GestureStep;
        using enum GestureStep::Kind;
        QFETCH(QList<Step>, steps);
        QFETCH(int, selected);
        QFETCH(QMargins, firstMoved);
        QFETCH(int, rooms);
        QFETCH(QString, links);
        QFETCH(int, edits);
        QFETCH(QString, undo);

        ExampleArea area;
        QVERIFY(QTest::qWaitForWindowExposed(&area.map));
        // Room 2 has a position of its own off the grid: no gesture may move it.
        area.b->SetLayout(1, 304, 330, 296, 310);
        area.map.LayoutRooms();
        area.doc.SetModifiedFlag(false);
        const Diku::MapRect before = area.map.PlaceOf(area.a);
        QWidget* vp = area.map.viewport();
        QStringList linked;
        // The link dialog names its rooms by their titles.
        const auto vnumTitled = [&](const QString& title) {
            for (const Room* r : {area.a, area.b, area.c})
                if (QString::fromStdString(r->Describe(Diku::Title)) == title)
                    return r->GetVnum();
            return 0;
        };
        TestAsker().dialogAll = [&](QDialog& d) {
            linked << QString("%1>%2")
                          .arg(vnumTitled(d.findChild<QLabel*>("sourceTitle")->text()))
                          .arg(vnumTitled(d.findChild<QLabel*>("destTitle")->text()));
            return int(QDialog::Rejected);
        };
        int edited = 0;
        TestAsker().editAll = [&](Diku::DikuItem&, const Diku::RecordPlace&) { ++edited; return 0; };
        for (const Step& step : steps) {
            const QPoint p = step.at(area);
            switch (step.kind) {
            case Press: QTest::mousePress(vp, Qt::LeftButton, step.keys, p); break;
            case Move: QTest::mouseMove(vp, p); break;
            case Release: QTest::mouseRelease(vp, Qt::LeftButton, step.keys, p); break;
            case DoubleClick: QTest::mouseDClick(vp, Qt::LeftButton, step.keys, p); break;
            case Escape: QTest::keyClick(&area.map, Qt::Key_Escape); break;
            }
        }
        TestAsker().dialogAll = nullptr;
        TestAsker().editAll = nullptr;

        QCOMPARE(area.map.CurrentTool(), nullptr);  // every gesture is over
        QCOMPARE(area.map.Selected() ? area.map.Selected()->GetVnum() : 0, selected);
        QCOMPARE(area.a->IsPlaced(), !firstMoved.isNull());
        if (area.a->IsPlaced())
            QCOMPARE(Diku::RoomRect(*area.a), R(before.top + firstMoved.top(), before.left + firstMoved.left(),
                                                before.bottom + firstMoved.bottom(), before.right + firstMoved.right()));
        QCOMPARE(area.doc.Area().rooms.Count(), rooms);
        QCOMPARE(linked.join(','), links);
        QCOMPARE(edited, edits);
        QCOMPARE(area.doc.UndoStack()->undoText(), undo);
        QCOMPARE(area.doc.IsModified(), !undo.isEmpty());
        QCOMPARE(Diku::RoomRect(*area.b), R(304, 296, 330, 310));
    }

    // Clear Positions, Snap to Grid and Tidy Layout act on the rooms of the page shown, each as one
    // step that Undo takes back whole.
    void pageCommandsPlaceThePagesRoomsAndUndoWhole()
    {
        CAreaDoc doc;
        Room* inn = AddRoom(doc.Area(), 3001);
        Room* yard = AddRoom(doc.Area(), 3002);
        Room* gate = AddRoom(doc.Area(), 3003);
        Room* path = AddRoom(doc.Area(), 6001);
        inn->zone = yard->zone = gate->zone = 30;
        path->zone = 60;
        AddExit(inn, 1, 3002);
        auto zone = std::make_unique<Diku::Zone>();
        zone->SetVnum(30);
        zone->SetName("Midgaard");
        doc.Area().zones.Add(std::move(zone));
        inn->SetLayout(1, 304, 330, 296, 310);   // off the grid
        yard->SetLayout(1, 100, 150, 400, 450);  // on it
        path->SetLayout(1, 7, 33, 9, 41);        // another page
        doc.SetModifiedFlag(false);
        CMapView map(&doc);
        map.resize(500, 400);
        map.OnInitialUpdate();
        QCOMPARE(map.Zone(), 30);
        auto action = [&](const char* text) -> QAction* {
            for (QAction* a : map.ViewActions())
                if (a->text() == QString(text))
                    return a;
            return nullptr;
        };
        QAction* clear = action("&Clear Positions");
        QAction* snap = action("&Snap to Grid");
        QAction* tidy = action("&Tidy Layout");
        QVERIFY(clear && snap && tidy);
        QVERIFY(map.ContextMenu()->actions().contains(clear));
        QVERIFY(clear->isEnabled() && snap->isEnabled() && tidy->isEnabled());
        QUndoStack* undo = doc.UndoStack();
        const Diku::MapRect innAt = Diku::RoomRect(*inn), yardAt = Diku::RoomRect(*yard), pathAt = Diku::RoomRect(*path);

        snap->trigger();
        QCOMPARE(undo->undoText(), QString("Snap 1 Room in Midgaard to Grid"));
        QCOMPARE(Diku::RoomRect(*inn), R(300, 300, 350, 350));
        QCOMPARE(Diku::RoomRect(*yard), yardAt);
        QCOMPARE(Diku::RoomRect(*path), pathAt);  // not on this page
        QVERIFY(!snap->isEnabled());               // nothing left off the grid
        undo->undo();
        QCOMPARE(Diku::RoomRect(*inn), innAt);
        QTRY_VERIFY(snap->isEnabled());  // once the map has laid the page out again

        clear->trigger();
        QCOMPARE(undo->undoText(), QString("Clear Positions of 2 Rooms in Midgaard"));
        QVERIFY(!inn->IsPlaced() && !yard->IsPlaced() && !gate->IsPlaced());
        QVERIFY(path->IsPlaced());
        QTRY_VERIFY(!clear->isEnabled() && !snap->isEnabled());
        undo->undo();
        QCOMPARE(Diku::RoomRect(*inn), innAt);
        QCOMPARE(Diku::RoomRect(*yard), yardAt);
        QVERIFY(!gate->IsPlaced());

        tidy->trigger();
        QCOMPARE(undo->undoText(), QString("Tidy Layout of Midgaard"));
        QVERIFY(inn->IsPlaced() && yard->IsPlaced() && gate->IsPlaced());
        QCOMPARE(Diku::RoomRect(*path), pathAt);
        QVERIFY(yard->left > inn->right);  // laid out from the exit east
        undo->undo();
        QCOMPARE(Diku::RoomRect(*inn), innAt);
        QVERIFY(!gate->IsPlaced());
        QVERIFY(!doc.IsModified());

        // On the other page, the same commands touch only its room.
        map.SetZone(60);
        clear->trigger();
        QCOMPARE(undo->undoText(), QString("Clear Positions of 1 Room in zone 60"));
        QVERIFY(!path->IsPlaced());
        QCOMPARE(Diku::RoomRect(*inn), innAt);
    }

    void clearDeletesTheSelectedRoom()
    {
        ExampleArea area;
        area.map.Select(area.b);
        QVERIFY(area.map.RunCommand(ID_EDIT_CLEAR));
        QCOMPARE(area.map.Selected(), nullptr);
        QCOMPARE(area.doc.Area().rooms.Count(), 2);
        QVERIFY(!area.map.CommandEnabled(ID_EDIT_CLEAR));
        QVERIFY(!area.map.RunCommand(ID_EDIT_EDIT));
    }

    void paintsExitsStubsAndTeleportsWithoutTrouble()
    {
        ExampleArea area;
        AddExit(area.c, 4, 9999);  // a room of another file: a stub
        AddExit(area.c, 7, 1);     // no such direction: no marker, no opposite
        area.a->teleRoom = 3;
        area.b->teleRoom = 9999;
        area.map.LayoutRooms();
        QImage image(area.map.viewport()->size(), QImage::Format_RGB32);
        area.map.viewport()->render(&image);
        // The red teleport marker sits at the teleport point of room 1.
        const QPoint tp = area.map.ToWindow(QPoint(60, 157));
        QCOMPARE(image.pixelColor(tp), QColor(255, 0, 0));
        // A room box's outline is black, its inside the colour of its sector.
        QCOMPARE(image.pixelColor(area.map.ToWindow(QPoint(0, 140))), QColor(Qt::black));
        QCOMPARE(image.pixelColor(area.map.ToWindow(QPoint(10, 125))), MapPainter::SectorColor(0));
        // The view draws at 100% from the layout's origin: W gives the window point of a map point.
        auto W = [&area](int x, int y) { return area.map.ToWindow(QPoint(x, y)); };
        // Neither added exit moved room 3.
        QCOMPARE(area.map.PlaceOf(area.c), R(0, 200, 50, 320));
        // Exit lines are black, stubs into other areas grey: both are dark on the white map.
        auto blackNear = [&image](QPoint p) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (qGray(image.pixel(p.x() + dx, p.y() + dy)) < 160)
                        return true;
            return false;
        };
        // The up exit to a room outside the area: a stub of 25 points up and to the right of room
        // 3's top right corner.
        for (int k = 5; k <= 24; k += 6)
            QVERIFY2(blackNear(W(320 + k, 0 - k)), qPrintable(QString::number(k)));
        // Direction 7 has no anchor of its own nor an opposite: from room 3's top left corner to
        // room 1's.
        for (int k = 20; k <= 180; k += 40)
            QVERIFY2(blackNear(W(200 - k, k * 120 / 200)), qPrintable(QString::number(k)));
        // Room 2 teleports out of the area: its red marker, and a dotted line up and to the left.
        QCOMPARE(image.pixelColor(W(260, 157)), QColor(255, 0, 0));
        int red = 0;
        for (int k = 4; k < 60; ++k) {
            const QPoint at = W(260 - 35 * k / 62, 157 - k);
            bool near = false;
            for (int dx = -1; dx <= 1; ++dx)
                near = near || image.pixelColor(at + QPoint(dx, 0)) == QColor(255, 0, 0);
            red += near;
        }
        QVERIFY(red > 10 && red < 56);
    }
    void zoomKeepsThePointUnderTheCursorAndTheKeysWork()
    {
        ExampleArea area;
        QVERIFY(QTest::qWaitForWindowExposed(&area.map));
        QWidget* vp = area.map.viewport();
        const QPoint cursor = area.Center(area.b);
        const QPoint before = area.map.ToMap(cursor);
        QWheelEvent wheel(QPointF(cursor), QPointF(vp->mapToGlobal(cursor)), QPoint(), QPoint(0, 240), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &wheel);
        QCOMPARE(area.map.Zoom(), 1.25 * 1.25);
        QVERIFY((area.map.ToMap(cursor) - before).manhattanLength() <= 2);
        QCOMPARE(area.map.RoomAt(area.map.ToMap(cursor).x(), area.map.ToMap(cursor).y()), area.b);

        area.map.setFocus();
        QTest::keyClick(&area.map, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(area.map.Zoom(), 1.0);
        QTest::keyClick(&area.map, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(area.map.Zoom(), 1.0 / 1.25);
        QTest::keyClick(&area.map, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(area.map.Zoom(), 1.0);
        // Without Ctrl the wheel scrolls and leaves the zoom alone.
        QWheelEvent plain(QPointF(cursor), QPointF(vp->mapToGlobal(cursor)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &plain);
        QCOMPARE(area.map.Zoom(), 1.0);
    }

    void fitShowsEveryRoomAndTheMapOpensOnTheFirstRoom()
    {
        CAreaDoc doc;
        // A long road east, far from the origin, and its first room stored at the far end.
        Room* first = AddRoom(doc.Area(), 1);
        first->SetLayout(1, 5000, 5050, 9000, 9050);
        for (int v = 2; v <= 60; ++v) {
            AddRoom(doc.Area(), v);
            AddExit(doc.Area().rooms.Get(v - 2), 3, v);
        }
        CMapView map(&doc);
        map.resize(500, 400);
        map.OnInitialUpdate();
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        const Diku::MapRect seen = map.VisibleMap();
        QVERIFY(seen.Contains(9025, 5025));  // never on empty space

        map.Fit();
        QVERIFY(map.Zoom() < 0.1);
        // The whole page fits: no scroll bar is left (they go once the event loop has run).
        QTRY_VERIFY(!map.horizontalScrollBar()->isVisible() && !map.verticalScrollBar()->isVisible());
        const Diku::MapRect all = map.VisibleMap();
        const Diku::MapRect bounds = map.Layout().Bounds();
        QVERIFY(all.left <= bounds.left && bounds.right <= all.right);
        QVERIFY(all.top <= bounds.top && bounds.bottom <= all.bottom);
        // From far away every room is still drawn: nothing of the picture is white where rooms are.
        QImage image(map.viewport()->size(), QImage::Format_RGB32);
        map.viewport()->render(&image);
        const QPoint road = map.ToWindow(QPoint(map.PlaceOf(doc.Area().rooms.Get(30)).Center().x,
                                                map.PlaceOf(doc.Area().rooms.Get(30)).Center().y));
        QVERIFY(image.pixelColor(road) != QColor(Qt::white));
    }

    // Far-reaching lines are found through their own index: whatever part of the page a window
    // shows, on whichever level, it must find every such line that crosses it, even one whose ends
    // both lie outside, and so paint exactly what going through all of them paints.
    void farLinesPaintTheSameFoundThroughTheirIndex()
    {
        CAreaDoc doc;
        constexpr int Side = 12;
        for (int i = 0; i < Side * Side; ++i) {
            Room* room = AddRoom(doc.Area(), i + 1);
            if (i % Side + 1 < Side)
                AddExit(room, 1, i + 2);
            if (i + Side < Side * Side)
                AddExit(room, 2, i + Side + 1);
            if (i % 13 == 0 && i + 51 < Side * Side)
                room->teleRoom = i + 52;
        }
        // Stored far away and on two levels: long slanting lines, and stubs where the level differs.
        Room* far = AddRoom(doc.Area(), 500);
        far->SetLayout(0, 5000, 5050, 7000, 7120);
        Room* upstairs = AddRoom(doc.Area(), 501);
        upstairs->SetLayout(1, -3000, -2950, 6000, 6120);
        for (int from : {1, Side, Side * Side}) {
            AddExit(doc.Area().rooms.Get(from - 1), 3, 500);
            AddExit(doc.Area().rooms.Get(from - 1), 0, 501);
        }
        AddExit(far, 3, 1);
        far->teleRoom = Side * Side;
        upstairs->teleRoom = 1;

        Diku::RoomLayout layout;
        layout.Build(doc.Area().rooms);
        QVERIFY(!layout.LongExitRooms().empty());
        LongLineIndex index;
        index.Build(layout);
        QVERIFY(index.Fits(layout));

        std::vector<int> levels = layout.Levels();
        levels.push_back(Diku::AllLevels);
        const Diku::MapRect bounds = layout.Bounds().Grown(Diku::MapMargin);
        const QSize window(700, 500);
        int compared = 0;
        for (int level : levels)
            for (double scale : {1.0, 0.15})
                for (int top = bounds.top; top < bounds.bottom; top += static_cast<int>(window.height() / scale))
                    for (int left = bounds.left; left < bounds.right; left += static_cast<int>(window.width() / scale)) {
                        const Diku::MapRect visible{top, left, top + static_cast<int>(window.height() / scale),
                                                    left + static_cast<int>(window.width() / scale)};
                        auto paint = [&](const LongLineIndex* through) {
                            QImage image(window, QImage::Format_RGB32);
                            image.fill(Qt::white);
                            QPainter p(&image);
                            p.scale(scale, scale);
                            p.translate(-left, -top);
                            MapPainter::Options options;
                            options.level = level;
                            options.scale = scale;
                            options.longLines = through;
                            MapPainter(layout).Paint(p, visible, options);
                            return image;
                        };
                        QVERIFY2(paint(&index) == paint(nullptr),
                                 qPrintable(QStringLiteral("level %1, zoom %2, at %3,%4").arg(level).arg(scale).arg(left).arg(top)));
                        ++compared;
                    }
        QVERIFY(compared > 20);

        // Rebuilt or cleared under it, the layout no longer fits the index, and nothing is left out.
        layout.Clear();
        QVERIFY(!index.Fits(layout));
    }

    void showRecordSelectsAndCentresAndTheSimulatorsRoomStaysInView()
    {
        CAreaDoc doc;
        Room* home = AddRoom(doc.Area(), 1);
        Room* far = AddRoom(doc.Area(), 2);
        home->SetLayout(1, 0, 50, 0, 50);
        far->SetLayout(1, 8000, 8050, 8000, 8050);
        CMapView map(&doc);
        map.resize(400, 300);
        map.OnInitialUpdate();
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        QVERIFY(!map.VisibleMap().Contains(8025, 8025));

        QVERIFY(map.ShowRecord(far));
        QCOMPARE(map.Selected(), far);
        QVERIFY(map.VisibleMap().Contains(8025, 8025));
        QVERIFY(!map.ShowRecord(nullptr));
        Diku::Mobile mobile;
        QVERIFY(!map.ShowRecord(&mobile));
        QVERIFY(map.CenterOnRoom(1));
        QVERIFY(map.VisibleMap().Contains(25, 25));
        QVERIFY(!map.CenterOnRoom(77));

        map.SetHere(far);
        QCOMPARE(map.Here(), far);
        QVERIFY(map.VisibleMap().Contains(8025, 8025));
        // The room leaves its file: the mark goes with it.
        std::unique_ptr<Diku::DikuItem> gone = doc.Area().rooms.Remove(far);
        QCOMPARE(map.Here(), nullptr);
    }

    void levelsShowOneFloorAtATimeWithPageUpAndDown()
    {
        CAreaDoc doc;
        Room* ground = AddRoom(doc.Area(), 1);
        Room* upstairs = AddRoom(doc.Area(), 2);
        AddExit(ground, 4, 2);
        CMapView map(&doc);
        map.resize(400, 300);
        map.OnInitialUpdate();
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        // All levels at once would stack their rooms: a page opens on its first room's level.
        QCOMPARE(map.Level(), 1);
        const Diku::MapPoint up = map.PlaceOf(upstairs).Center();
        map.SetLevel(Diku::AllLevels);
        QCOMPARE(map.RoomAt(up.x, up.y), upstairs);

        map.setFocus();
        QTest::keyClick(&map, Qt::Key_PageUp);  // from all levels: the first room's level
        QCOMPARE(map.Level(), 1);
        QCOMPARE(map.RoomAt(up.x, up.y), nullptr);
        QTest::keyClick(&map, Qt::Key_PageUp);
        QCOMPARE(map.Level(), 2);
        QCOMPARE(map.RoomAt(up.x, up.y), upstairs);
        QTest::keyClick(&map, Qt::Key_PageUp);  // no level above: stays
        QCOMPARE(map.Level(), 2);
        QTest::keyClick(&map, Qt::Key_PageDown);
        QCOMPARE(map.Level(), 1);
    }

    void overlappingStoredRoomsAreCountedAndTidyLayoutSeparatesThem()
    {
        CAreaDoc doc;
        Room* a = AddRoom(doc.Area(), 1);
        Room* b = AddRoom(doc.Area(), 2);
        a->SetLayout(1, 0, 50, 0, 50);
        b->SetLayout(1, 0, 50, 0, 50);
        AddExit(a, 1, 2);
        CMapView map(&doc);
        map.resize(400, 300);
        map.OnInitialUpdate();
        QCOMPARE(map.Layout().OverlapCount(), 2);
        QCOMPARE(map.StatusText(), QString("2 rooms overlap another room"));

        QMenu* menu = map.ContextMenu();
        QAction* tidy = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == "&Tidy Layout")
                tidy = action;
        QVERIFY(tidy);
        tidy->trigger();
        QCOMPARE(map.Layout().OverlapCount(), 0);
        QVERIFY(a->IsPlaced() && b->IsPlaced());
        QVERIFY(!Diku::RoomRect(*a).Intersects(Diku::RoomRect(*b)));
        QVERIFY(b->left > a->right);  // b lies east of a, as the exit says
        QCOMPARE(map.StatusText(), QString());
    }

    void exportWritesPictures()
    {
        ExampleArea area;
        area.b->SetName("The Gate");
        QTemporaryDir dir;
        QString error;
        QVERIFY2(area.map.ExportTo(dir.filePath("map.svg"), &error), qPrintable(error));
        QFile svg(dir.filePath("map.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QByteArray text = svg.readAll();
        QVERIFY(text.contains("<svg"));
        QVERIFY(text.contains("#2"));
        QVERIFY(area.map.ExportTo(dir.filePath("map.png"), &error));
        QImage png(dir.filePath("map.png"));
        QVERIFY(png.width() >= 520 && png.height() >= 370);  // full size: every label legible

        QVERIFY(!area.map.ExportTo(dir.filePath("map.bmp"), &error));
        QCOMPARE(error, QString("Choose a file name ending in .png or .svg."));
        QVERIFY(!area.map.ExportTo(dir.filePath("no/such/folder/map.png"), &error));
        QVERIFY(error.startsWith("Cannot write"));

        // Through the menu: the path asked for, the kind the chosen filter names when the name
        // has no ending, and a failure told rather than passed over.
        ScriptedAsker& asker = TestAsker();
        asker.Reset();
        asker.Files({dir.filePath("chosen")}, "SVG drawing (*.svg)");
        area.map.ExportMapDialog();
        QVERIFY(QFile::exists(dir.filePath("chosen.svg")));
        asker.Files({dir.filePath("no/such/folder/map.png")}, "PNG image (*.png)");
        area.map.ExportMapDialog();
        QCOMPARE(asker.told.size(), 1);
        QVERIFY(asker.told.front().startsWith("Cannot write"));
        asker.Files({});  // cancelled: nothing written, nothing told
        area.map.ExportMapDialog();
        QCOMPARE(asker.log, (QStringList{"files: Export Map", "files: Export Map", "tell: " + asker.told.front(),
                                         "files: Export Map"}));
        QVERIFY(asker.Done());
    }

    void tooltipNamesSectorFlagsAndExits()
    {
        Room room;
        room.SetVnum(7);
        room.SetName("Gatehouse");
        room.sector = 1;
        room.flags = 0x1 | 0x8;
        Diku::Exit door;
        door.direction = 0;
        door.toRoom = 8;
        door.flags = Diku::ExitFlagDoor | Diku::ExitFlagLocked;
        room.exits.push_back(door);
        QCOMPARE(CMapView::RoomTip(room),
                 QString("7 - Gatehouse\nSector: City\nFlags: DARK INDOORS\nExits: north to 8 (locked door)"));
    }
    void theTreesRoomAndTheSimulatorsRoomAreShownOnTheMap()
    {
        CAreaDoc doc;
        Room* home = AddRoom(doc.Area(), 1);
        Room* far = AddRoom(doc.Area(), 2);
        home->SetLayout(1, 0, 50, 0, 50);
        far->SetLayout(1, 6000, 6050, 6000, 6050);
        CAreaSplitter frame(&doc);
        for (DocumentView* v : std::vector<DocumentView*>(doc.Views()))
            v->OnInitialUpdate();
        frame.resize(900, 600);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.Pages()->SelectPage("Map");
        CMapView* map = frame.Pages()->Map();
        CAreaView* tree = frame.Tree();
        tree->setFocus();
        QTRY_VERIFY(tree->hasFocus());
        const QModelIndex rooms = tree->TreeModel()->BranchIndex(AreaTreeModel::RoomsBranch);
        tree->setCurrentIndex(tree->TreeModel()->index(1, 0, rooms));
        QCOMPARE(map->Selected(), far);
        QVERIFY(map->VisibleMap().Contains(6025, 6025));

        auto* sim = qobject_cast<CSimView*>(frame.Pages()->Page("Simulator"));
        QVERIFY(sim);
        sim->Console()->Execute("goto 1");
        QCOMPARE(map->Here(), home);
        QVERIFY(map->VisibleMap().Contains(25, 25));
    }

    // Arrows walk the exits, or to the nearest room that way where there is none; Enter edits.
    void arrowKeysMoveTheSelectionAndEnterEdits()
    {
        ExampleArea area;
        QVERIFY(QTest::qWaitForWindowExposed(&area.map));
        area.map.setFocus();
        QTRY_VERIFY(area.map.hasFocus());
        QTest::keyClick(&area.map, Qt::Key_Right);  // nothing selected: a room in view is
        QVERIFY(area.map.Selected() != nullptr);

        area.map.Select(area.a);
        struct Step {
            Qt::Key key;
            Room* expected;
        } steps[] = {
            {Qt::Key_Right, area.b},  // through room 1's east exit
            {Qt::Key_Up, area.c},     // through room 2's north exit
            {Qt::Key_Down, area.b},   // no exit down the page: the nearest room that way
            {Qt::Key_Left, area.a},   // likewise west
            {Qt::Key_Left, area.a},   // nothing further west: the selection stays
        };
        for (const Step& step : steps) {
            QTest::keyClick(&area.map, step.key);
            QCOMPARE(area.map.Selected(), step.expected);
        }
        int edits = 0;
        TestAsker().editAll = [&](Diku::DikuItem& item, const Diku::RecordPlace&) {
            edits += &item == area.a;
            return 0;
        };
        QTest::keyClick(&area.map, Qt::Key_Return);
        TestAsker().editAll = nullptr;
        QCOMPARE(edits, 1);

        // Single keys zoom and fit while the map has the focus.
        QTest::keyClick(&area.map, Qt::Key_Plus);
        QCOMPARE(area.map.Zoom(), 1.25);
        QTest::keyClick(&area.map, Qt::Key_0);
        QCOMPARE(area.map.Zoom(), 1.0);
        QTest::keyClick(&area.map, Qt::Key_Minus);
        QCOMPARE(area.map.Zoom(), 1.0 / 1.25);
        QTest::keyClick(&area.map, Qt::Key_F);
        QTRY_VERIFY(!area.map.horizontalScrollBar()->isVisible() && !area.map.verticalScrollBar()->isVisible());
        // The View menu lists the six commands with keys, then the page's placing commands.
        QStringList listed;
        for (QAction* a : area.map.ViewActions())
            listed << (a->isSeparator() ? QString("-") : a->shortcut().isEmpty() ? a->text() : QString("key"));
        QCOMPARE(listed, QStringList({"key", "key", "key", "key", "key", "key", "-", "&Clear Positions",
                                      "&Snap to Grid", "&Tidy Layout"}));
    }

    void tabReachesEveryToolbarControl()
    {
        ExampleArea area;
        QVERIFY(QTest::qWaitForWindowExposed(&area.map));
        area.map.activateWindow();
        area.map.setFocus();
        QTRY_VERIFY(area.map.hasFocus());
        QStringList reached;
        for (int k = 0; k < 8; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QWidget* w = QApplication::focusWidget(); w && w != &area.map)
                reached << w->accessibleName();
        }
        for (const char* name : {"Zone", "Level", "Zoom out", "Zoom in", "Fit"})
            QVERIFY2(reached.contains(name), qPrintable(reached.join(", ")));
    }

    // A stub's label goes beyond the stub's end when that is clear; next to a room it moves aside
    // or drops the page's name, and two labels never cover each other.
    void stubLabelsKeepClearOfRoomsAndOfEachOther()
    {
        CAreaDoc doc;
        Room* open = AddRoom(doc.Area(), 1);
        Room* crowded = AddRoom(doc.Area(), 2);
        Room* neighbour = AddRoom(doc.Area(), 3);
        Room* twin = AddRoom(doc.Area(), 4);
        open->SetLayout(1, 0, 50, 0, 120);
        crowded->SetLayout(1, 300, 350, 0, 120);
        neighbour->SetLayout(1, 300, 350, 200, 320);  // 80 to the right of the crowded room
        twin->SetLayout(1, 400, 450, 0, 120);
        AddExit(open, 1, 6001);
        AddExit(crowded, 1, 6002);
        AddExit(twin, 0, 6003);   // its label would sit just below the crowded room
        AddExit(crowded, 2, 6004);
        Diku::RoomLayout layout;
        layout.Build(doc.Area().rooms);

        const QString page = QStringLiteral("The Haunted Forest of Haon-Dor");
        std::vector<MapPainter::StubLabel> labels;
        for (const Diku::PlacedExit& e : layout.Exits()) {
            QVERIFY(e.stub);
            const Diku::MapPoint end = Diku::StubEnd(e.start, e.direction);
            labels.push_back({QPointF(end.x, end.y), e.direction, MapPainter::StubText(e, page),
                              MapPainter::StubText(e, QString())});
        }
        QFont font;
        font.setPixelSize(11);
        const MapPainter painter(layout);
        const auto placed = painter.PlaceStubLabels(labels, QTransform(), QFontMetricsF(font), 1);
        QCOMPARE(placed.size(), labels.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            QVERIFY2(!placed[i].crowded, qPrintable(placed[i].text));
            for (const Diku::PlacedRoom& r : layout.Rooms())
                QVERIFY2(!placed[i].rect.intersects(QRectF(r.rect.left, r.rect.top, r.rect.right - r.rect.left,
                                                           r.rect.bottom - r.rect.top)),
                         qPrintable(placed[i].text));
            for (std::size_t j = 0; j < i; ++j)
                QVERIFY2(!placed[i].rect.intersects(placed[j].rect), qPrintable(placed[i].text + " / " + placed[j].text));
        }
        // With room to spare the whole label stands beyond the stub's end.
        QVERIFY(placed[0].text.contains(page));
        QCOMPARE(placed[0].rect.left(), labels[0].at.x() + 2);
    }

    // Each zone is a page: choosing a record of another zone turns to its page, and a stub to
    // another page leads there with one click.
    void zonesArePagesAndStubsLeadToThem()
    {
        CAreaDoc doc;
        Room* inn = AddRoom(doc.Area(), 3001);
        Room* yard = AddRoom(doc.Area(), 3002);
        Room* path = AddRoom(doc.Area(), 6001);
        inn->zone = yard->zone = 30;
        path->zone = 60;
        AddExit(inn, 1, 3002);
        AddExit(yard, 3, 3001);
        AddExit(yard, 1, 6001);
        auto zone = std::make_unique<Diku::Zone>();
        zone->SetVnum(60);
        zone->SetName("Haon-Dor");
        doc.Area().zones.Add(std::move(zone));
        CMapView map(&doc);
        map.resize(700, 500);
        map.OnInitialUpdate();
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        QCOMPARE(map.Zones(), (std::vector<int>{30, 60}));
        QCOMPARE(map.Zone(), 30);
        QCOMPARE(map.Layout().Count(), 2);
        QCOMPARE(map.ZoneName(60), QString("Haon-Dor"));
        QCOMPARE(map.ZoneName(30), QString("zone 30"));

        // The stub's label: "#6001 Haon-Dor →" beside the end of the yard's east stub.
        const Diku::PlacedExit* east = nullptr;
        const auto [first, last] = map.Layout().ExitRange(map.Layout().IndexOf(yard));
        for (int k = first; k < last; ++k)
            if (map.Layout().Exits()[k].toVnum == 6001)
                east = &map.Layout().Exits()[k];
        QVERIFY(east && east->stub && east->toZone == 60);
        QCOMPARE(MapPainter::StubText(*east, map.ZoneName(60)), QString::fromUtf8("#6001 Haon-Dor \u2192"));
        const Diku::MapPoint end = Diku::StubEnd(east->start, east->direction);
        QVERIFY(map.VisibleMap().Contains(end.x + 20, end.y));
        QTest::mouseClick(map.viewport(), Qt::LeftButton, {}, map.ToWindow(QPoint(end.x + 20, end.y)));
        QCOMPARE(map.Zone(), 60);
        QCOMPARE(map.Selected(), path);

        QVERIFY(map.ShowRecord(inn));
        QCOMPARE(map.Zone(), 30);
        QCOMPARE(map.Selected(), inn);

        // A room drawn on a page belongs to its zone.
        map.SetZone(60);
        const QPoint a = map.ToWindow(QPoint(map.PlaceOf(path).left, map.PlaceOf(path).bottom + 80));
        QTest::mousePress(map.viewport(), Qt::LeftButton, {}, a);
        QTest::mouseRelease(map.viewport(), Qt::LeftButton, {}, a + QPoint(60, 30));
        QCOMPARE(doc.Area().rooms.Get(doc.Area().rooms.Count() - 1)->zone, 60);
    }
};

QTEST_MAIN(MapViewTest)
#include "MapViewTest.moc"
