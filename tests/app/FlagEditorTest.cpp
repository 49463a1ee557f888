// The flag button's caption and the flag editor's boxes, layout and write-back.
#include <QCheckBox>
#include <QtTest>

#include "Diku/Mobile.h"
#include "Diku/Room.h"
#include "EditorTestSupport.h"
#include "editors/CFlagButton.h"
#include "editors/CFlagEditor.h"

namespace {
// Thirty-two names, one for every bit.
const char* const ThirtyTwo[] = {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10", "A11", "A12",
                                 "A13", "A14", "A15", "A16", "A17", "A18", "A19", "A20", "A21", "A22", "A23", "A24",
                                 "A25", "A26", "A27", "A28", "A29", "A30", "A31"};
const Diku::NameTable ThirtyTwoNames{ThirtyTwo, 32};
// Ten entries, but the empty second one leaves bit 1 unnamed, which makes the "9 names" case.
const char* const Nine[] = {"N0", "", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9"};
const Diku::NameTable NineNames{Nine, 10};
// Both names start with '-'. Like -ISNPC below, they get no box outside super-user mode, so this
// table shows none.
const char* const Hidden[] = {"-ONLY", "-SUPER"};
const Diku::NameTable HiddenNames{Hidden, 2};
} // namespace

class FlagEditorTest : public QObject {
    Q_OBJECT
private slots:
    // Super-user mode is shared by all editors, so it is reset after every test.
    void cleanup() { Quorvane::SetEditorsSuperUser(false); }

    // Named set bits appear in bit order, and an unnamed one as BIT plus its number: 0x1 | 1<<25
    // gives "DARK BIT25". With no bits set the caption is empty.
    void captionNamesSetBitsAndUnnamedOnes()
    {
        Diku::Room room;
        QWidget dialog;
        CFlagButton button(&dialog);
        room.flags = 0x1u | (1u << 25);
        button.Bind(&room.flags);
        QCOMPARE(button.text(), QStringLiteral("DARK BIT25"));
        room.flags = 0;
        button.RefreshCaption();
        QCOMPARE(button.text(), QString());
    }

    void layoutFillsColumnsTopToBottom_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<int>>("perColumn");
        // Columns fill top to bottom: 32 names make 4 columns of 8, and 9 names make 5 then 4.
        QTest::newRow("32 names") << 32 << 4 << QList<int>{8, 8, 8, 8};
        QTest::newRow("9 names") << 9 << 2 << QList<int>{5, 4};
    }
    void layoutFillsColumnsTopToBottom()
    {
        QFETCH(int, table);
        QFETCH(int, columns);
        QFETCH(QList<int>, perColumn);
        Diku::FlagSet flags(table == 32 ? ThirtyTwoNames : NineNames);
        QWidget parent;
        TestAsker().Serve(parent);
        CFlagButton button(&parent);
        CFlagEditor editor(flags, false, &button);
        QCOMPARE(editor.Columns(), columns);
        // Boxes of one column share x; bits run down a column before the next starts.
        QMap<int, int> countByX;
        int lastX = -1, lastY = -1;
        // Bits without a box are skipped; each box's controlId is 200 plus its bit.
        for (int bit = 0; bit < 32; ++bit) {
            QCheckBox* box = editor.Box(bit);
            if (!box)
                continue;
            QCOMPARE(box->property("controlId").toInt(), 200 + bit);
            const QRect r = box->geometry();
            // Same x means same column, so y must grow; otherwise a new column must lie further
            // right.
            if (r.x() == lastX)
                QVERIFY(r.y() > lastY);
            else
                QVERIFY(r.x() > lastX);
            lastX = r.x();
            lastY = r.y();
            ++countByX[r.x()];
            QVERIFY(r.width() >= 75 && r.height() >= 12);
            QVERIFY(r.width() >= box->sizeHint().width());
        }
        // QMap orders by x, so the values list the column sizes from left to right.
        QCOMPARE(countByX.values(), perColumn);
        if (table == 9)
            QVERIFY(!editor.Box(1));  // an empty name is a bit without a box
        // OK and Cancel sit below the boxes, inside the dialog, OK on the right.
        auto* ok = Child<QPushButton>(&editor, "okButton");
        auto* cancel = Child<QPushButton>(&editor, "cancelButton");
        QVERIFY(ok->geometry().top() > lastY);
        QVERIFY(cancel->geometry().right() < ok->geometry().left());
        QVERIFY(cancel->geometry().left() >= 0);
        // right() and bottom() are inclusive, hence the -1; OK keeps a 5-pixel margin to the
        // dialog's right and bottom edges.
        QCOMPARE(editor.width() - ok->geometry().right() - 1, 5);
        QCOMPARE(editor.height() - ok->geometry().bottom() - 1, 5);
    }

    void okSetsOnlyBitsWithBoxes()
    {
        Diku::Room room;
        room.flags = 0x1u | (1u << 25);
        QWidget parent;
        TestAsker().Serve(parent);
        CFlagButton button(&parent);
        button.Bind(&room.flags);
        DialogScript script;
        script.Then([](QDialog& d) {
            auto& editor = static_cast<CFlagEditor&>(d);
            // Bit 25 has no name, so it must have no box; the script rejects if one appears.
            if (editor.Box(25))
                return int(QDialog::Rejected);
            editor.Box(0)->setChecked(false);
            editor.Box(8)->setChecked(true);
            Click(&d, "okButton");
            return d.result();
        });
        QSignalSpy edited(&button, &CFlagButton::flagsEdited);
        button.click();
        // Bit 0 cleared and bit 8 set by the boxes, while boxless bit 25 is kept as it was.
        QCOMPARE(room.flags.Value(), (1u << 8) | (1u << 25));
        QCOMPARE(button.text(), QStringLiteral("TUNNEL BIT25"));
        QCOMPARE(edited.count(), 1);
    }

    void cancelLeavesFlagsAndCaption()
    {
        Diku::Room room;
        room.flags = 0x2;
        QWidget parent;
        TestAsker().Serve(parent);
        CFlagButton button(&parent);
        button.Bind(&room.flags);
        DialogScript script;
        script.Then([](QDialog& d) {
            static_cast<CFlagEditor&>(d).Box(0)->setChecked(true);
            static_cast<CFlagEditor&>(d).Box(1)->setChecked(false);
            Click(&d, "cancelButton");
            return d.result();
        });
        QSignalSpy edited(&button, &CFlagButton::flagsEdited);
        button.click();
        // Cancel discards the box changes: the flags stay 0x2, the caption is unchanged and no
        // flagsEdited is emitted.
        QCOMPARE(room.flags.Value(), 0x2u);
        QCOMPARE(button.text(), QStringLiteral("DEATH"));
        QCOMPARE(edited.count(), 0);
    }

    void superUserNamesNeedSuperUserMode()
    {
        for (bool super : {false, true}) {
            Quorvane::SetEditorsSuperUser(super);
            for (std::uint32_t start : {0u, 0x8u}) {
                Diku::FlagSet acts(Diku::ActFlagNames, start);
                QWidget parent;
                CFlagButton button(&parent);
                CFlagEditor editor(acts, false, &button);
                // Bit 3's name -ISNPC gets a box only in super-user mode. Without it, a start of
                // 0x8 keeps bit 3, and in every case the result is start | 0x2.
                QCOMPARE(editor.Box(3) != nullptr, super);
                if (super)
                    QCOMPARE(editor.Box(3)->text(), QStringLiteral("-ISNPC"));
                editor.Box(1)->setChecked(true);
                editor.accept();
                QCOMPARE(acts.Value(), start | 0x2u);
            }
        }
    }

    void nothingToShowStillOffersOkAndCancel()
    {
        Diku::FlagSet flags(HiddenNames, 0x3);
        QWidget parent;
        TestAsker().Serve(parent);
        CFlagButton button(&parent);
        CFlagEditor editor(flags, false, &button);
        // No boxes means zero columns, yet Cancel still lies inside the dialog and accepting
        // leaves 0x3 as it was.
        QCOMPARE(editor.Columns(), 0);
        auto* cancel = Child<QPushButton>(&editor, "cancelButton");
        QVERIFY(cancel->geometry().left() >= 0);
        editor.accept();
        QCOMPARE(flags.Value(), 0x3u);
    }
};

QTEST_MAIN(FlagEditorTest)
#include "FlagEditorTest.moc"
