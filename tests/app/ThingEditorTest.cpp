// The object editor and its affect editor.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

#include "Diku/AreFile.h"
#include "Diku/Thing.h"
#include "EditorTestSupport.h"
#include "editors/CThingAffectEditor.h"
#include "editors/CThingEditor.h"
#include "editors/Editors.h"

using Diku::Thing;

namespace {
// Tests below rely on these values: vnum 4200, type 1, a single affect {1, 2} and a view line that
// ends in "\r\n".
Thing SampleThing()
{
    Thing t;
    t.SetVnum(4200);
    t.SetName("lamp brass");
    t.view = "A brass lamp lies here.\r\n";
    t.action = "a brass lamp";
    t.use = "keep me";
    t.type = 1;
    t.affects.push_back({1, 2});
    return t;
}

// Collects the list's row texts from top to bottom.
QStringList Rows(QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// Returns a dialog-script step made by Press for "okButton", whose lambda sets the locationCombo
// index and the modifierEdit text on the dialog it is given.
DialogScript::Step SetAffect(int location, QString modifier)
{
    return Press("okButton", [location, modifier](QDialog& d) {
        Child<QComboBox>(&d, "locationCombo")->setCurrentIndex(location);
        Child<QLineEdit>(&d, "modifierEdit")->setText(modifier);
    });
}
} // namespace

class ThingEditorTest : public QObject {
    Q_OBJECT
private slots:
    void checks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Each row names one line edit, the bad text typed into it and the single message
        // expected; value3Edit's message reads "Value 4", so the labels count from 1 while the
        // field names count from 0.
        QTest::newRow("negative vnum") << "vnumEdit" << "-1" << "VNum: Enter a positive integer.";
        QTest::newRow("weight") << "weightEdit" << "heavy" << "Weight: Enter an integer.";
        QTest::newRow("last value") << "value3Edit" << "1.5" << "Value 4: Enter an integer.";
        QTest::newRow("level 12abc") << "levelEdit" << "12abc" << "Level: Enter an integer.";
        QTest::newRow("action ending in ~") << "actionEdit" << "A sign reads: beware~" << "A line of Act cannot end with ~";
    }
    void checks()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Thing thing = SampleThing();
        Recorder rec(thing);
        CThingEditor editor(thing, AskerHost());
        Child<QLineEdit>(&editor, field.toLatin1().constData())->setText(text);
        MessageCapture messages;
        // Presetting the result to -1 shows whether OK closed the dialog: it must stay at -1, with
        // exactly one message and no change recorded on the object.
        editor.setResult(-1);
        Click(&editor, "okButton");
        QCOMPARE(messages.messages, QStringList{message});
        QCOMPARE(editor.result(), -1);
        QVERIFY(rec.notes.empty());
    }

    void viewIsLimitedAndOnlyEnded()
    {
        Thing thing = SampleThing();
        thing.view = std::string(78, 'v') + "\r\n";
        CThingEditor editor(thing, AskerHost());
        auto* view = Child<QLineEdit>(&editor, "viewEdit");
        // The edit shows the view without its "\r\n", so 78 characters.
        QCOMPARE(view->text().size(), 78);
        // Read from a file, the long view passes untouched; typed, it is held to 77.
        MessageCapture messages;
        editor.accept();
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(thing.view, std::string(78, 'v') + "\r\n");
        view->setText(QString(78, 'x'));
        editor.accept();
        // Once the text has been typed or set, more than 77 characters is refused with this
        // message.
        QCOMPARE(messages.messages, QStringList{"View: Enter no more than 77 characters."});
        view->clear();
        QTest::keyClicks(view, QString(78, 'w'));
        // Typing 78 keys leaves 77 characters, so the field's own limit stops input.
        QCOMPARE(view->text().size(), 77);
        const QString longLine = "A brass lamp lies here, its glass cracked across the front and the wick burns";
        QCOMPARE(longLine.size(), 77);
        view->setText(longLine);
        editor.accept();
        // The message count is still 1, so the 77-character line raised no new message; it is
        // stored with "\r\n" added back, and the use text is unchanged.
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(thing.view, longLine.toStdString() + "\r\n");
        QCOMPARE(thing.use, std::string("keep me"));
    }

    void typesOutsideTheListAreShownAndKept_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("index");
        // Type 27 has its own entry; 30 and -2, outside the list, both show at index 28, and
        // accepting writes back the original value.
        QTest::newRow("QUIVER") << 27 << 27;
        QTest::newRow("above QUIVER") << 30 << 28;
        QTest::newRow("negative") << -2 << 28;
    }
    void typesOutsideTheListAreShownAndKept()
    {
        QFETCH(int, type);
        QFETCH(int, index);
        Thing thing = SampleThing();
        thing.type = type;
        CThingEditor editor(thing, AskerHost());
        auto* combo = Child<QComboBox>(&editor, "typeCombo");
        QCOMPARE(combo->currentIndex(), index);
        editor.accept();
        QCOMPARE(thing.type.Value(), type);
    }

    void affectsAreAddedReplacedAndRemoved()
    {
        Thing thing = SampleThing();
        CThingEditor editor(thing, AskerHost());
        auto* affects = Child<QListWidget>(&editor, "affectsList");
        // Two rows: the one affect and the trailing ">>NEW<<" row that adds a new affect.
        QCOMPARE(Rows(affects).size(), 2);
        DialogScript script;
        // "NONE" with a modifier is not empty: it stays.
        script.Then(SetAffect(0, "5"));
        affects->setCurrentRow(0);
        emit affects->itemDoubleClicked(affects->item(0));
        // Copy() holds the editor's working affects; the object itself changes only on accept,
        // checked at the end.
        QCOMPARE(editor.Copy().affects.size(), size_t(1));
        QCOMPARE(editor.Copy().affects[0].modifier, 5);
        // A new empty affect is dropped.
        script.Then(SetAffect(0, "0"));
        affects->setCurrentRow(1);
        emit affects->itemDoubleClicked(affects->item(1));
        // Entering NONE with 0 on the new row adds nothing; the count stays 1.
        QCOMPARE(editor.Copy().affects.size(), size_t(1));
        // A new affect is appended.
        script.Then(SetAffect(2, "-1"));
        affects->setCurrentRow(1);
        emit affects->itemDoubleClicked(affects->item(1));
        QCOMPARE(editor.Copy().affects.size(), size_t(2));
        QCOMPARE(editor.Copy().affects[1].location, 2);
        // "NONE" with 0 for an existing affect removes it.
        script.Then(SetAffect(0, "0"));
        affects->setCurrentRow(0);
        emit affects->itemDoubleClicked(affects->item(0));
        // NONE with 0 on an existing row removes it, leaving only the appended affect and the
        // ">>NEW<<" row; script.Done confirms every queued step was used.
        QCOMPARE(editor.Copy().affects.size(), size_t(1));
        QCOMPARE(Rows(affects).last(), QStringLiteral(">>NEW<<"));
        QVERIFY(script.Done());
        editor.accept();
        QCOMPARE(thing.affects.size(), size_t(1));
        QCOMPARE(thing.affects[0].location, 2);
    }

    void affectEditorChecksAndKeepsAnUnlistedLocation()
    {
        Diku::ThingAffect affect{80, 3};
        CThingAffectEditor editor(affect, AskerHost());
        auto* location = Child<QComboBox>(&editor, "locationCombo");
        // Location 80 is not a listed location, yet the combo shows index 67, the last of its 68
        // entries.
        QCOMPARE(location->count(), 68);
        QCOMPARE(location->itemText(56), QStringLiteral("LIGHT (N/A)"));
        QCOMPARE(location->itemText(57), QStringLiteral("RACIAL-WEAPON"));
        QCOMPARE(location->currentIndex(), 67);
        Child<QLineEdit>(&editor, "modifierEdit")->setText("x");
        MessageCapture messages;
        editor.setResult(-1);
        editor.accept();
        // A modifier that is not an integer keeps the dialog open; a valid one is accepted and the
        // unlisted location 80 is kept.
        QCOMPARE(messages.messages, QStringList{"Enter an integer."});
        QCOMPARE(editor.result(), -1);
        Child<QLineEdit>(&editor, "modifierEdit")->setText("-4");
        editor.accept();
        QCOMPARE(affect.location, 80);
        QCOMPARE(affect.modifier, -4);
    }

    void writeBackIsOneChangeWithAllHints()
    {
        Thing thing = SampleThing();
        Recorder rec(thing);
        CThingEditor editor(thing, AskerHost());
        Child<QLineEdit>(&editor, "nameEdit")->setText("lamp");
        Child<QLineEdit>(&editor, "costEdit")->setText("40");
        Child<QLineEdit>(&editor, "value1Edit")->setText("9");
        Child<QComboBox>(&editor, "typeCombo")->setCurrentIndex(27);
        editor.accept();
        // Changing name, cost, a value and the type records one change, whose hint mask ORs all
        // four hints together.
        QCOMPARE(rec.notes.size(), size_t(1));
        QCOMPARE(rec.notes[0].second,
                 int(Diku::HintName) | Diku::ThingHintCost | Diku::ThingHintValues | Diku::ThingHintType);
        QCOMPARE(thing.values[1], 9);
    }

    void formShowsEverythingAndTabsInReadingOrder()
    {
        Diku::AreFile area;
        // Load returns 0 on success; the editor is opened on the example area's first object.
        QCOMPARE(area.Load(QUORVANE_EXAMPLES "/midgaard-lane.are"), 0);
        CThingEditor editor(*area.objects.Get(0), AskerHost());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QCOMPARE(CutOffWidgets(editor), QStringList());
        const QStringList order = {"vnumEdit", "nameEdit", "actionEdit", "viewEdit", "typeCombo", "levelEdit",
            "weightEdit", "costEdit", "rentEdit", "value0Edit", "value1Edit", "value2Edit", "value3Edit",
            "flagsButton", "wornButton", "restrictionsButton", "affectsList", "descsList", "procsList", "okButton",
            "cancelButton", "nextButton", "prevButton"};
        // No widget may be cut off, and Tab must visit the controls in the listed order, from the
        // vnum down to the navigation buttons.
        QCOMPARE(TabOrder(editor, order), order);
        SaveScreenshot(editor, "object-editor.png");
    }

    void editHookDrivesTheObjectEditor()
    {
        Thing thing = SampleThing();
        DialogScript script;
        script.Then(Press("nextButton", [](QDialog& d) { Child<QLineEdit>(&d, "vnumEdit")->setText("4210"); }));
        // Edit runs the dialog; pressing Next after typing a new vnum makes it return 1 with that
        // vnum stored.
        QCOMPARE(thing.Edit(TestAsker(), AskerHost()), 1);
        QCOMPARE(thing.GetVnum(), 4210);
    }
};

QTEST_MAIN(ThingEditorTest)
#include "ThingEditorTest.moc"
