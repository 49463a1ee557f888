// The mobile editor: range checks, limited texts, standard statistics and the write-back.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QtTest>

#include <sstream>

#include "Diku/AreFile.h"
#include "Diku/Mobile.h"
#include "EditorTestSupport.h"
#include "editors/CMobileEditor.h"
#include "editors/Editors.h"

using Diku::Mobile;

namespace {
// Qt Test cases for CMobileEditor, the dialog that edits one Diku::Mobile in place. Each case
// builds its own mobile from SampleMobile, opens the editor with AskerHost(), finds child widgets
// by object name, and types into them or clicks them. It then calls accept or reject and checks
// the captured messages, the dialog result, the mobile's fields and the notes a Recorder
// collected. The fixed values set here (mana 33, move 44, experience 1234, type 'S', one proc) are
// the ones later cases compare against, so changing them changes those expectations.
Mobile SampleMobile()
{
    Mobile m;
    m.SetVnum(3010);
    m.SetName("guard city");
    m.view = "A city guard stands here.\r\n";
    m.level = 5;
    m.mana = 33;
    m.move = 44;
    m.experience = 1234;
    m.type = 'S';
    m.procs.push_back("cityguard");
    m.description = "A guard.\r\n";
    return m;
}
} // namespace

// QTest runs the private slots in declaration order. Each slot builds its own mobile and editor,
// so no mobile or editor state passes from one case to the next.
class MobileEditorTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a widget object name, the text typed into it and the one message expected.
    // The numeric rows sit one step past a bound: 128 against a top of 127, and 0 against a bottom
    // of 1.
    void rangeChecksNameTheirBounds_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("level 128") << "levelEdit" << "128" << "Level: Enter an integer between 0 and 127.";
        QTest::newRow("speed 0") << "speedEdit" << "0" << "Speed: Enter an integer between 1 and 12.";
        QTest::newRow("thac0 21") << "thac0Edit" << "21" << "THAC0: Enter an integer between -20 and 20.";
        QTest::newRow("armor -21") << "armorClassEdit" << "-21" << "AC: Enter an integer between -20 and 20.";
        QTest::newRow("align 1001") << "alignmentEdit" << "1001" << "Align: Enter an integer between -1000 and 1000.";
        QTest::newRow("gold text") << "goldEdit" << "lots" << "Gold: Enter an integer.";
        QTest::newRow("vnum text") << "vnumEdit" << "x1" << "VNum: Enter a positive integer.";
        // Every record kind refuses a negative number now that the readers report "#-5".
        QTest::newRow("vnum -5") << "vnumEdit" << "-5" << "VNum: Enter a positive integer.";
        // The hit-point row is refused for its trailing tilde, not for a numeric range.
        QTest::newRow("hp with a tilde") << "hitPointsEdit" << "1d8~" << "A line of HPs cannot end with ~";
    }
    // QTest calls this once per row of the data function above.
    void rangeChecksNameTheirBounds()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Mobile mob = SampleMobile();
        Recorder rec(mob);
        CMobileEditor editor(mob, AskerHost());
        Child<QLineEdit>(&editor, field.toLatin1().constData())->setText(text);
        MessageCapture messages;
        // The result is preset to -1 so a refused accept can be seen: a successful accept would
        // replace it with QDialog::Accepted.
        editor.setResult(-1);
        editor.accept();
        QCOMPARE(messages.messages, QStringList{message});
        QCOMPARE(editor.result(), -1);
        // An empty note list means nothing was written back to the mobile.
        QVERIFY(rec.notes.empty());
    }

    // The vnum edit is never touched here, so the stored -7 is not checked against the
    // positive-vnum rule.
    void aNegativeVnumReadFromAFileIsKeptWhileUntouched()
    {
        Mobile mob = SampleMobile();
        mob.SetVnum(-7);
        Recorder rec(mob);
        CMobileEditor editor(mob, AskerHost());
        editor.accept();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(mob.GetVnum(), -7);
        QVERIFY(rec.notes.empty());
    }

    // The view line edit takes at most 77 characters, so typing 80 leaves 77. The stored
    // 80-character sound is shown without its CRLF, which is why its text size is 80.
    void limitedTextsStopAt77AndKeepLongerStoredOnesUntouched()
    {
        Mobile mob = SampleMobile();
        mob.sound = std::string(80, 's') + "\r\n";
        CMobileEditor editor(mob, AskerHost());
        auto* view = Child<QLineEdit>(&editor, "viewEdit");
        view->clear();
        QTest::keyClicks(view, QString(80, 'v'));
        QCOMPARE(view->text(), QString(77, 'v'));
        // A stored line longer than the limit is no reason to refuse an edit of another field.
        auto* sound = Child<QPlainTextEdit>(&editor, "soundEdit");
        QCOMPARE(sound->toPlainText().size(), 80);
        MessageCapture messages;
        editor.accept();
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(mob.sound, std::string(80, 's') + "\r\n");
        // Accepting adds CRLF to the view text, which gives 77 'v' followed by "\r\n".
        QCOMPARE(mob.view, std::string(77, 'v') + "\r\n");
        // A line the builder typed is held to the limit, line by line.
        CMobileEditor again(mob, AskerHost());
        Child<QPlainTextEdit>(&again, "soundEdit")->setPlainText(QString(80, 's') + "\n" + QString(78, 't'));
        again.accept();
        QCOMPARE(messages.messages, QStringList{"Sound: Enter no more than 77 characters."});
        Child<QPlainTextEdit>(&again, "soundEdit")->setPlainText(QString(80, 's') + "\n" + QString(77, 't'));
        again.accept();
        // The count staying at 1 shows that the 77-character second line raised no new message.
        QCOMPARE(messages.messages.size(), 1);
        // Only the first line and its CRLF are compared, so the stored long line is shown to be
        // kept after the edit.
        QCOMPARE(mob.sound.substr(0, 82), std::string(80, 's') + "\r\n");
    }

    // The sound has six lines, one of them blank. The editor shows them with five newlines because
    // the final CRLF is not displayed.
    void aSixLineSoundIsShownWholeAndKeptAsItWas()
    {
        Mobile mob = SampleMobile();
        mob.type = 'L';
        mob.sound = "The old man says 'Stop! Who would cross the Bridge of Death must\r\n"
                    "answer me these questions three, ere the other side he sees.'.\r\n\r\n"
                    "The old man says 'What is your name?'.\r\nThe old man says 'What is your quest?'.\r\n"
                    "The old man says 'What is your favorite colour?'.\r\n";
        const std::string before = mob.sound;
        Recorder rec(mob);
        CMobileEditor editor(mob, AskerHost());
        QCOMPARE(Child<QPlainTextEdit>(&editor, "soundEdit")->toPlainText().count('\n'), 5);
        // Only gold is edited, so accepting must leave the sound byte for byte as it was.
        Child<QLineEdit>(&editor, "goldEdit")->setText("12");
        editor.accept();
        QCOMPARE(mob.sound, before);
        QCOMPARE(mob.gold, 12);
    }

    // The sound field is folded while the view field is only given a line end. The sound's 73 to
    // 77 characters are split before "ok", and each part ends in CRLF. The 70-character view keeps
    // one line with CRLF appended.
    void textsAreFoldedOrOnlyEndedAsTheirFieldsWant()
    {
        Mobile mob = SampleMobile();
        CMobileEditor editor(mob, AskerHost());
        const QString sound = QString("The guard hums a tune that rises and falls with the wind over the walls ok");
        QVERIFY(sound.size() > 72 && sound.size() <= 77);
        Child<QPlainTextEdit>(&editor, "soundEdit")->setPlainText(sound);
        Child<QLineEdit>(&editor, "viewEdit")->setText(QString("A tall guard watches the gate with a bored look and a very long spear."));
        editor.accept();
        QCOMPARE(mob.sound, std::string("The guard hums a tune that rises and falls with the wind over the walls\r\nok\r\n"));
        QCOMPARE(mob.view, std::string("A tall guard watches the gate with a bored look and a very long spear.\r\n"));
        QCOMPARE(mob.mana, 33);
        QCOMPARE(mob.move, 44);
        QCOMPARE(mob.experience, 1234);
        QCOMPARE(mob.type, 'S');
        // With type 'S' the mana edit is hidden, and the mana, move and experience values set in
        // SampleMobile come through the accept unchanged.
        QVERIFY(!Child<QLineEdit>(&editor, "manaEdit")->isVisibleTo(&editor));
    }

    // The expected stats come from Standardize run on a separate level-10 copy. The button must
    // fill the same values into the fields.
    void standardizeShowsNewStatsAndCancelKeepsTheMobile()
    {
        Mobile mob = SampleMobile();
        const Mobile before = mob;
        Mobile expected = SampleMobile();
        expected.level = 10;
        expected.Standardize();
        CMobileEditor editor(mob, AskerHost());
        Child<QLineEdit>(&editor, "levelEdit")->setText("10");
        Click(&editor, "standardizeButton");
        QCOMPARE(Child<QLineEdit>(&editor, "damageEdit")->text(), QString::fromStdString(expected.damage));
        QCOMPARE(Child<QLineEdit>(&editor, "hitPointsEdit")->text(), QString::fromStdString(expected.hitPoints));
        QCOMPARE(Child<QLineEdit>(&editor, "thac0Edit")->text(), QString::number(expected.thac0));
        QCOMPARE(Child<QLineEdit>(&editor, "armorClassEdit")->text(), QString::number(expected.armorClass));
        QCOMPARE(Child<QLineEdit>(&editor, "speedEdit")->text(), QString::number(expected.speed));
        // Rejecting after standardizing must leave the edited mobile's level, damage and THAC0 as
        // they were.
        editor.reject();
        QCOMPARE(mob.level, before.level);
        QCOMPARE(mob.damage, before.damage);
        QCOMPARE(mob.thac0, before.thac0);
    }

    // Four fields changed in one accept must give one note whose hint flags OR together all four
    // hints.
    void writeBackIsOneChangeWithAllHints()
    {
        Mobile mob = SampleMobile();
        Recorder rec(mob);
        CMobileEditor editor(mob, AskerHost());
        Child<QLineEdit>(&editor, "actionEdit")->setText("a city guard");
        Child<QLineEdit>(&editor, "goldEdit")->setText("12");
        Child<QComboBox>(&editor, "sexCombo")->setCurrentIndex(2);
        Child<QComboBox>(&editor, "positionCombo")->setCurrentIndex(4);
        editor.accept();
        QCOMPARE(rec.notes.size(), size_t(1));
        QCOMPARE(rec.notes[0].second,
                 Diku::MobHintAction | Diku::MobHintGold | Diku::MobHintSex | Diku::MobHintPosition);
        QCOMPARE(mob.action, std::string("a city guard"));
        // Sex combo index 2 is stored as the sex value 2.
        QCOMPARE(mob.sex.Value(), 2);
    }

    // Accepting with no edits records no note and leaves both sound texts empty.
    void unchangedMobileStaysUnchangedAndSoundless()
    {
        Mobile mob = SampleMobile();
        Recorder rec(mob);
        CMobileEditor editor(mob, AskerHost());
        editor.accept();
        QVERIFY(rec.notes.empty());
        QCOMPARE(mob.sound, std::string());
        QCOMPARE(mob.distantSound, std::string());
        std::ostringstream out;
        mob.Write(out);
        // The written record must not contain a line holding only "S" when no sound was added.
        QVERIFY(out.str().find("\nS\n") == std::string::npos);
    }

    // Race 200 has no name in the list and is shown as "Unnamed 200". Position 9 lies past the
    // nine entries. Both values must survive an accept.
    void raceAndPositionsOutsideTheirListsAreKept()
    {
        Mobile mob = SampleMobile();
        mob.race = 200;
        mob.position = 9;
        CMobileEditor editor(mob, AskerHost());
        QCOMPARE(Child<QComboBox>(&editor, "raceCombo")->currentText(), QStringLiteral("Unnamed 200"));
        editor.accept();
        QCOMPARE(mob.race.Value(), 200);
        QCOMPARE(mob.position.Value(), 9);
    }

    // The position lists hold nine entries. Index 8 is "Standing", 7 is "Fighting" and 6 is
    // "Sitting", and the stored values are these indices.
    void positionsAreTheGamesWithFightingAtSevenAndStandingAtEight()
    {
        Mobile mob = SampleMobile();
        QCOMPARE(mob.position.Value(), 8);  // a new mobile stands
        mob.position = 8;
        mob.defaultPosition = 7;
        CMobileEditor editor(mob, AskerHost());
        auto* position = Child<QComboBox>(&editor, "positionCombo");
        auto* standing = Child<QComboBox>(&editor, "defaultPositionCombo");
        QCOMPARE(position->count(), 9);
        QCOMPARE(position->currentText(), QStringLiteral("Standing"));
        QCOMPARE(standing->currentText(), QStringLiteral("Fighting"));
        standing->setCurrentText(QStringLiteral("Standing"));
        position->setCurrentText(QStringLiteral("Sitting"));
        editor.accept();
        QCOMPARE(mob.defaultPosition.Value(), 8);
        QCOMPARE(mob.position.Value(), 6);
        // The sex and race lists carry labels like every other field.
        QCOMPARE(Quorvane::FieldLabel(Child<QComboBox>(&editor, "sexCombo")), QStringLiteral("Sex:"));
        QCOMPARE(Quorvane::FieldLabel(Child<QComboBox>(&editor, "raceCombo")), QStringLiteral("Race:"));
    }

    // Double-clicking a row opens the chooser dialog. The queued script checks that its combo
    // holds 89 entries, picks "fido" and presses OK. Editing row 1 leaves three rows in the list.
    void procsListUsesTheMobileChooser()
    {
        Mobile mob = SampleMobile();
        CMobileEditor editor(mob, AskerHost());
        auto* procs = Child<QListWidget>(&editor, "procsList");
        DialogScript script;
        script.Then(Press("okButton", [](QDialog& d) {
            auto* combo = Child<QComboBox>(&d, "procCombo");
            QCOMPARE(combo->count(), 89);
            combo->setCurrentText("fido");
        }));
        procs->setCurrentRow(1);
        emit procs->itemDoubleClicked(procs->item(1));
        QCOMPARE(procs->count(), 3);
        QCOMPARE(procs->item(1)->text(), QStringLiteral("fido"));
        // An emptied name removes the row.
        script.Then(Press("okButton", [](QDialog& d) { Child<QComboBox>(&d, "procCombo")->setCurrentText(""); }));
        procs->setCurrentRow(0);
        emit procs->itemDoubleClicked(procs->item(0));
        QCOMPARE(procs->item(0)->text(), QStringLiteral("fido"));
    }

    // The editor is loaded with the first mobile of the example area and shown on screen. The case
    // checks that no widget is cut off and that Tab visits the widgets in the listed reading
    // order. It then saves a screenshot.
    void formShowsEverythingAndTabsInReadingOrder()
    {
        Diku::AreFile area;
        QCOMPARE(area.Load(QUORVANE_EXAMPLES "/midgaard-lane.are"), 0);
        CMobileEditor editor(*area.mobiles.Get(0), AskerHost());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QCOMPARE(CutOffWidgets(editor), QStringList());
        const QStringList order = {"vnumEdit", "nameEdit", "actionEdit", "viewEdit", "descEdit", "sexCombo",
            "raceCombo", "positionCombo", "defaultPositionCombo", "levelEdit", "speedEdit", "thac0Edit",
            "damageEdit", "armorClassEdit", "hitPointsEdit", "alignmentEdit", "goldEdit", "actsButton",
            "affectsButton", "immunitiesButton", "resistancesButton", "susceptibilitiesButton", "soundEdit",
            "distantSoundEdit", "procsList", "standardizeButton", "okButton", "cancelButton", "nextButton",
            "prevButton"};
        QCOMPARE(TabOrder(editor, order), order);
        SaveScreenshot(editor, "mobile-editor.png");
    }

    // Mobile::Edit returns -1 when the dialog is left with Previous and 1 when it is left with
    // Next.
    void editHookDrivesTheMobileEditor()
    {
        Mobile mob = SampleMobile();
        DialogScript script;
        script.Then(Press("prevButton"));
        QCOMPARE(mob.Edit(TestAsker(), AskerHost()), -1);
        script.Then(Press("nextButton"));
        QCOMPARE(mob.Edit(TestAsker(), AskerHost()), 1);
    }
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(MobileEditorTest)
#include "MobileEditorTest.moc"
