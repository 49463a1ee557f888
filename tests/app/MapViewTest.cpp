// The room map, driven with the mouse under the offscreen platform.

#include <QApplication>
#include <QDialog>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include "CAreaDoc.h"
#include "CMapView.h"
#include "Commands.h"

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

QPoint Center(const Room* r) { return {(r->left + r->right) / 2, (r->top + r->bottom) / 2}; }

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
        map.resize(600, 600);
        map.OnInitialUpdate();
        map.show();
    }
};

} // namespace

class MapViewTest : public QObject {
    Q_OBJECT

private slots:
    void layoutExampleLandsWhereDocumented()
    {
        ExampleArea area;
        QVERIFY(QTest::qWaitForWindowExposed(&area.map));
        QCOMPARE(QRect(area.a->left, area.a->top, 50, 50), QRect(100, 300, 50, 50));
        QCOMPARE(area.a->bottom, 350);
        QCOMPARE(area.a->right, 150);
        QCOMPARE(QPoint(area.b->left, area.b->top), QPoint(300, 300));
        QCOMPARE(QPoint(area.c->left, area.c->top), QPoint(300, 100));
        QCOMPARE(area.map.ScrollSize(), QSize(450, 450));
        QCOMPARE(area.map.RoomAt(100, 300), area.a);
        QCOMPARE(area.map.RoomAt(99, 300), nullptr);
    }

    void rubberBandOnEmptyMapDrawsANewRoom()
    {
        ExampleArea area;
        QVERIFY(QTest::qWaitForWindowExposed(&area.map));
        QWidget* vp = area.map.viewport();
        const int before = area.doc.Area().rooms.Count();

        QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(400, 420));
        QTest::mouseMove(vp, QPoint(430, 440));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(460, 470));
        QCOMPARE(area.doc.Area().rooms.Count(), before + 1);
        Room* drawn = area.doc.Area().rooms.Get(before);
        QCOMPARE(drawn->GetVnum(), 4);
        QCOMPARE(drawn->level, 1);
        QCOMPARE(QRect(QPoint(drawn->left, drawn->top), QPoint(drawn->right, drawn->bottom)),
                 QRect(QPoint(400, 420), QPoint(460, 470)));
        QVERIFY(area.doc.IsModified());  // the document hears of its own changes, tree or not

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
        QList<QPair<Room*, Room*>> links;
        auto previous = CMapView::SetLinkHook([&](Room& s, Room& d, QWidget*) { links.append(qMakePair(&s, &d)); });

        QTest::mousePress(vp, Qt::LeftButton, Qt::ControlModifier, Center(area.a));
        QCOMPARE(area.map.Selected(), area.a);
        QTest::mouseMove(vp, Center(area.b));
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::ControlModifier, Center(area.b));
        QCOMPARE(links.size(), 1);
        QCOMPARE(links[0].first, area.a);
        QCOMPARE(links[0].second, area.b);

        // Released over empty map, or exactly where the press began: nothing opens.
        QTest::mousePress(vp, Qt::LeftButton, Qt::ControlModifier, Center(area.b));
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
        QTest::mousePress(vp, Qt::LeftButton, Qt::ControlModifier, Center(area.b) + QPoint(3, 3));
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::ControlModifier, Center(area.b) + QPoint(3, 3));
        QCOMPARE(links.size(), 1);
        CMapView::SetLinkHook(previous);
    }

    void linkGestureAddsExitsBothWaysThroughTheDialog()
    {
        ExampleArea area;
        QVERIFY(QTest::qWaitForWindowExposed(&area.map));
        QWidget* vp = area.map.viewport();
        QString title;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                title = dialog->windowTitle();
                dialog->accept();
            }
        });
        QTest::mousePress(vp, Qt::LeftButton, Qt::ControlModifier, Center(area.c));
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::ControlModifier, Center(area.a));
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

        QTest::mouseClick(vp, Qt::LeftButton, {}, Center(area.a));
        QCOMPARE(area.map.Selected(), area.a);
        QTest::mousePress(vp, Qt::LeftButton, {}, Center(area.a));
        QTest::mouseMove(vp, Center(area.a) + QPoint(30, 10));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, Center(area.a) + QPoint(30, 10));
        QCOMPARE(QPoint(area.a->left, area.a->top), QPoint(130, 310));
        QCOMPARE(area.a->right - area.a->left, 50);
        QVERIFY(changes > 0);  // the area hears of it, so it will be saved

        // Resizing from the bottom-right handle never turns the room inside out.
        const QPoint corner(area.a->right - 2, area.a->bottom - 2);
        QTest::mousePress(vp, Qt::LeftButton, {}, corner);
        QTest::mouseMove(vp, corner - QPoint(200, 200));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, corner - QPoint(200, 200));
        QCOMPARE(area.a->right, area.a->left);
        QCOMPARE(area.a->bottom, area.a->top);
    }

    void scrolledMapPutsRoomsWhereTheyAreReleasedOnScreen()
    {
        ExampleArea area;
        area.map.resize(220, 220);
        QVERIFY(QTest::qWaitForWindowExposed(&area.map));
        QScrollBar* h = area.map.horizontalScrollBar();
        QScrollBar* v = area.map.verticalScrollBar();
        QVERIFY(h->maximum() > 0 && v->maximum() > 0);
        h->setValue(200);
        v->setValue(150);
        QCOMPARE(area.map.ScrollPosition(), QPoint(200, 150));
        QWidget* vp = area.map.viewport();

        // Room 2 lies at map (300, 300): on screen at (100, 150).
        const QPoint onScreen = Center(area.b) - QPoint(200, 150);
        QTest::mousePress(vp, Qt::LeftButton, {}, onScreen);
        QCOMPARE(area.map.Selected(), area.b);
        QTest::mouseMove(vp, onScreen + QPoint(20, 30));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, onScreen + QPoint(20, 30));
        QCOMPARE(QPoint(area.b->left, area.b->top), QPoint(320, 330));

        QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(5, 120));
        QTest::mouseMove(vp, QPoint(30, 150));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(45, 160));
        Room* drawn = area.doc.Area().rooms.Get(area.doc.Area().rooms.Count() - 1);
        QCOMPARE(QPoint(drawn->left, drawn->top), QPoint(205, 270));
        QCOMPARE(QPoint(drawn->right, drawn->bottom), QPoint(245, 310));
    }

    void hoverShowsTheRoomTitle()
    {
        ExampleArea area;
        QVERIFY(QTest::qWaitForWindowExposed(&area.map));
        area.b->SetName("The Gate");
        QSignalSpy spy(&area.map, &CMapView::statusTextChanged);
        QTest::mouseMove(area.map.viewport(), Center(area.b));
        QTest::mouseMove(area.map.viewport(), Center(area.b) + QPoint(1, 1));
        QTest::mouseMove(area.map.viewport(), QPoint(20, 20));
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy[0][0].toString(), QString("2 - The Gate"));
        QCOMPARE(spy[1][0].toString(), QString());
        QCOMPARE(area.map.Hover(), nullptr);
    }

    void doubleClicksEditSnapAndForgetPositions()
    {
        ExampleArea area;
        QVERIFY(QTest::qWaitForWindowExposed(&area.map));
        QWidget* vp = area.map.viewport();
        int edits = 0;
        auto previous = Diku::SetEditHook([&](Diku::DikuItem&, void*) { ++edits; return 0; });
        // A real double click begins with a press, which selects the room.
        QTest::mouseClick(vp, Qt::LeftButton, {}, Center(area.c));
        QTest::mouseDClick(vp, Qt::LeftButton, {}, Center(area.c));
        QCOMPARE(edits, 1);
        QVERIFY(area.map.CommandEnabled(ID_EDIT_EDIT));
        QVERIFY(area.map.RunCommand(ID_EDIT_EDIT));
        QCOMPARE(edits, 2);
        Diku::SetEditHook(previous);

        area.b->SetLayout(area.b->level, 304, 330, 296, 310);
        QTest::mouseDClick(vp, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 20));
        QCOMPARE(QRect(QPoint(area.b->left, area.b->top), QPoint(area.b->right, area.b->bottom)),
                 QRect(QPoint(300, 300), QPoint(350, 350)));

        QTest::mouseDClick(vp, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
        QVERIFY(!area.c->IsPlaced());
        area.map.LayoutRooms();  // what the next repaint does
        QCOMPARE(QPoint(area.c->left, area.c->top), QPoint(300, 100));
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
        QImage image(area.map.viewport()->size(), QImage::Format_RGB32);
        area.map.viewport()->render(&image);
        // The red teleport marker sits at the teleport point of room 1.
        const QPoint tp(125, 337);
        QCOMPARE(image.pixelColor(tp), QColor(255, 0, 0));
        // A room box's outline is black, its inside white.
        QCOMPARE(image.pixelColor(100, 320), QColor(Qt::black));
        QCOMPARE(image.pixelColor(110, 305), QColor(Qt::white));

        // Neither added exit moved room 3, at (300,100)-(350,150).
        QCOMPARE(QRect(QPoint(area.c->left, area.c->top), QPoint(area.c->right, area.c->bottom)),
                 QRect(QPoint(300, 100), QPoint(350, 150)));
        auto blackNear = [&image](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (image.pixelColor(x + dx, y + dy) == QColor(Qt::black))
                        return true;
            return false;
        };
        // The up exit to a room outside the area: its marker at the top right corner and a stub
        // of 25 points up and to the right, ending there.
        QCOMPARE(image.pixelColor(351, 99), QColor(Qt::black));
        for (int k = 5; k <= 24; k += 6)
            QVERIFY2(blackNear(350 + k, 100 - k), qPrintable(QString::number(k)));
        QVERIFY(!blackNear(350 + 30, 100 - 30));
        // Direction 7 has no anchor of its own nor an opposite: from room 3's top left corner to
        // room 1's.
        for (int k = 20; k <= 180; k += 40)
            QVERIFY2(blackNear(300 - k, 100 + k), qPrintable(QString::number(k)));
        // Room 2 teleports out of the area: its red marker, and a dotted line up to 25 points
        // above the room.
        QCOMPARE(image.pixelColor(325, 337), QColor(255, 0, 0));
        int red = 0;
        for (int y = 276; y < 334; ++y)
            red += image.pixelColor(325, y) == QColor(255, 0, 0);
        QVERIFY(red > 10 && red < 58);
    }
};

QTEST_MAIN(MapViewTest)
#include "MapViewTest.moc"
