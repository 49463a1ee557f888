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

} // namespace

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

    void doubleClicksEditSnapAndForgetPositions()
    {
        ExampleArea area;
        QVERIFY(QTest::qWaitForWindowExposed(&area.map));
        QWidget* vp = area.map.viewport();
        int edits = 0;
        TestAsker().editAll = [&](Diku::DikuItem&, const Diku::RecordPlace&) { ++edits; return 0; };
        // A real double click begins with a press, which selects the room.
        QTest::mouseClick(vp, Qt::LeftButton, {}, area.Center(area.c));
        QTest::mouseDClick(vp, Qt::LeftButton, {}, area.Center(area.c));
        QCOMPARE(edits, 1);
        QVERIFY(area.map.CommandEnabled(ID_EDIT_EDIT));
        QVERIFY(area.map.RunCommand(ID_EDIT_EDIT));
        QCOMPARE(edits, 2);
        TestAsker().editAll = nullptr;

        area.b->SetLayout(area.b->level, 304, 330, 296, 310);
        QTest::mouseDClick(vp, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 20));
        QCOMPARE(QRect(QPoint(area.b->left, area.b->top), QPoint(area.b->right, area.b->bottom)),
                 QRect(QPoint(300, 300), QPoint(350, 350)));

        QTest::mouseDClick(vp, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
        QVERIFY(!area.b->IsPlaced());
        QCOMPARE(area.map.PlaceOf(area.c), R(0, 200, 50, 320));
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
        QCOMPARE(area.map.ViewActions().size(), 6);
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
