// The shop editor: number checks, message limits, values outside the lists and the write-back.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include "Diku/AreFile.h"
#include "Diku/Shop.h"
#include "EditorTestSupport.h"
#include "editors/CShopEditor.h"
#include "editors/Editors.h"

using Diku::Shop;

// These tests exercise CShopEditor against a Shop: the messages OK gives for bad numbers, how
// profit factors are shown and stored, the 70-character message limit, combo values outside their
// lists, the change notes a Recorder collects, and layout, tab order and the Shop::Edit hook. Each
// test builds its own Shop and editor. Fields are found by object name through Child, and
// MessageCapture collects the messages shown while it exists. A refused OK leaves the dialog open,
// the shop untouched and no note recorded. An accepted edit records exactly one note, whose second
// member ORs together the hints for every changed part.
class ShopEditorTest : public QObject {
    Q_OBJECT
private slots:
    // Each row names a line edit, the text put in it and the single message OK must show, which
    // begins with the field's label.
    void checks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("buy with a letter") << "buyEdit" << "1.5x" << "Buy: Enter a number.";
        QTest::newRow("sell empty") << "sellEdit" << "" << "Sell: Enter a number.";
        QTest::newRow("keeper") << "keeperEdit" << "bob" << "Mobile: Enter an integer.";
        QTest::newRow("produce") << "produce4Edit" << "3.5" << "Produces 5: Enter an integer.";
        QTest::newRow("vnum") << "vnumEdit" << "-3" << "VNum: Enter a positive integer.";
        // References: -1 means none; anything below it points nowhere the game can find.
        QTest::newRow("keeper -2") << "keeperEdit" << "-2" << "Mobile: Enter an integer between -1 and 2147483647.";
        QTest::newRow("room -5") << "roomEdit" << "-5" << "Room: Enter an integer between -1 and 2147483647.";
    }
    void checks()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Shop shop;
        Recorder rec(shop);
        CShopEditor editor(shop, AskerHost());
        Child<QLineEdit>(&editor, field.toLatin1().constData())->setText(text);
        MessageCapture messages;
        // Presetting the result to -1 lets the check below see that the refused OK did not close
        // the dialog.
        editor.setResult(-1);
        Click(&editor, "okButton");
        QCOMPARE(messages.messages, QStringList{message});
        QCOMPARE(editor.result(), -1);
        // No note means the refused edit wrote nothing back to the shop.
        QVERIFY(rec.notes.empty());
    }

    void factorsShowShortestAndStoreTyped()
    {
        Shop shop;
        shop.buyProfit = 1.0;
        // This value has 12 significant digits, and all of them must survive display and
        // write-back.
        shop.sellProfit = 0.123456789012;
        CShopEditor editor(shop, AskerHost());
        // 1.0 is shown in its shortest form, "1".
        QCOMPARE(Child<QLineEdit>(&editor, "buyEdit")->text(), QStringLiteral("1"));
        QCOMPARE(Child<QLineEdit>(&editor, "sellEdit")->text(), QStringLiteral("0.123456789012"));
        // The surrounding spaces are trimmed when the text is read back as 1.5.
        Child<QLineEdit>(&editor, "buyEdit")->setText(" 1.5 ");
        editor.accept();
        QCOMPARE(shop.buyProfit, 1.5);
        // The sell field was left untouched, so it stores exactly the value it showed.
        QCOMPARE(shop.sellProfit, 0.123456789012);
    }

    void messagesAreLimitedTo70PerTypedLine()
    {
        Shop shop;
        // Real shops carry longer messages (78 characters); untouched, they pass as they are.
        shop.tellBuy = std::string(78, 'b');
        CShopEditor editor(shop, AskerHost());
        auto* wrong = Child<QPlainTextEdit>(&editor, "wrongTypeEdit");
        wrong->clear();
        wrong->setFocus();
        // Of 75 typed characters, only 70 are taken: the limit applies while typing.
        QTest::keyClicks(wrong, QString(75, 'w'));
        QCOMPARE(wrong->toPlainText().size(), 70);
        MessageCapture messages;
        editor.accept();
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(shop.tellBuy, std::string(78, 'b'));
        QCOMPARE(shop.wrongType, std::string(70, 'w'));
        // A message typed over two lines keeps both, each held to the limit.
        CShopEditor again(shop, AskerHost());
        auto* sell = Child<QPlainTextEdit>(&again, "tellSellEdit");
        // setPlainText bypasses the typing limit, so the 71 characters are caught by the check on
        // OK instead.
        sell->setPlainText(QString(71, 's'));
        again.accept();
        QCOMPARE(messages.messages, QStringList{"Tell Sell: Enter no more than 70 characters."});
        // The refused field takes the focus (the dialog's focus child, as it is not shown).
        QCOMPARE(again.focusWidget(), static_cast<QWidget*>(sell));
        // Each line is within the limit, so this is accepted, and no new message appears.
        sell->setPlainText("%s Here's %d gold,\nand a smile.");
        again.accept();
        QCOMPARE(messages.messages.size(), 1);
        // The line break is stored as a carriage return followed by a newline.
        QCOMPARE(shop.tellSell, std::string("%s Here's %d gold,\r\nand a smile."));
        QCOMPARE(shop.tellBuy, std::string(78, 'b'));
    }

    void valuesOutsideTheListsAreShownAndKept()
    {
        Shop shop;
        // 2 lies beyond the named choices, so the combo gains an "Unnamed 2" entry, making 3
        // items.
        shop.ifBroke = 2;
        shop.ifAttacked = -1;
        shop.trades[0] = 20;
        shop.trades[1] = 3;
        shop.withWho = 6;
        CShopEditor editor(shop, AskerHost());
        auto* broke = Child<QComboBox>(&editor, "ifBrokeCombo");
        QCOMPARE(broke->count(), 3);
        QCOMPARE(broke->currentText(), QStringLiteral("Unnamed 2"));
        auto* trade0 = Child<QComboBox>(&editor, "trade0Combo");
        // The combo has 21 entries, so index 20 shows value 20; for this list the index and the
        // value are the same.
        QCOMPARE(trade0->count(), 21);
        QCOMPARE(trade0->currentIndex(), 20);
        // Choosing index 19 changes the second trade from 3 to 19; the other unusual values must
        // be written back unchanged.
        Child<QComboBox>(&editor, "trade1Combo")->setCurrentIndex(19);
        editor.accept();
        QCOMPARE(shop.ifBroke, 2);
        QCOMPARE(shop.ifAttacked, -1);
        QCOMPARE(shop.trades[0].Value(), 20);
        QCOMPARE(shop.trades[1].Value(), 19);
        QCOMPARE(shop.withWho, 6);
    }

    void changingIfBrokeIsOneChange()
    {
        Shop shop;
        shop.keeper = 3000;
        shop.room = 3001;
        Recorder rec(shop);
        CShopEditor editor(shop, AskerHost());
        // The labels beside the keeper and room numbers start empty for this lone shop.
        QCOMPARE(Child<QLabel>(&editor, "keeperText")->text(), QString());
        QCOMPARE(Child<QLabel>(&editor, "roomText")->text(), QString());
        Child<QComboBox>(&editor, "ifBrokeCombo")->setCurrentIndex(1);
        editor.accept();
        // Only the if-broke hint is recorded, in a single note.
        QCOMPARE(rec.notes, (std::vector<std::pair<int, int>>{{1, Diku::ShopHintIfBroke}}));
    }

    void writeBackGathersAllHints()
    {
        Shop shop;
        Recorder rec(shop);
        CShopEditor editor(shop, AskerHost());
        Child<QLineEdit>(&editor, "vnumEdit")->setText("12");
        Child<QPlainTextEdit>(&editor, "keeperNoItemEdit")->setPlainText("%s No.");
        Child<QLineEdit>(&editor, "close2Edit")->setText("23");
        Child<QLineEdit>(&editor, "produce0Edit")->setText("4200");
        editor.accept();
        // Four different fields changed, yet one note carries all their hints ORed together.
        QCOMPARE(rec.notes.size(), size_t(1));
        QCOMPARE(rec.notes[0].second,
                 int(Diku::HintVnum) | Diku::ShopHintKeeperNoItem | Diku::ShopHintHours | Diku::ShopHintProducing);
    }

    void formShowsEverythingAndTabsInReadingOrder()
    {
        Diku::AreFile area;
        // Load must return 0 for the example area, whose first shop is then edited.
        QCOMPARE(area.Load(QUORVANE_EXAMPLES "/midgaard-lane.are"), 0);
        CShopEditor editor(*area.shops.Get(0), AskerHost());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // An empty list means no widget of the shown form is cut off.
        QCOMPARE(CutOffWidgets(editor), QStringList());
        const QStringList order = {"vnumEdit", "keeperEdit", "roomEdit", "keeperNoItemEdit", "sellerNoItemEdit",
            "wrongTypeEdit", "keeperBrokeEdit", "sellerBrokeEdit", "tellBuyEdit", "tellSellEdit", "buyEdit",
            "sellEdit", "ifBrokeCombo", "ifAttackedCombo", "trade0Combo", "trade1Combo", "trade2Combo",
            "trade3Combo", "trade4Combo", "produce0Edit", "produce1Edit", "produce2Edit", "produce3Edit",
            "produce4Edit", "open1Edit", "close1Edit", "open2Edit", "close2Edit", "okButton", "cancelButton",
            "nextButton", "prevButton"};
        // Focus must pass through the fields in exactly this reading order, ending with the
        // buttons.
        QCOMPARE(TabOrder(editor, order), order);
        SaveScreenshot(editor, "shop-editor.png");
    }

    void editHookDrivesTheShopEditor()
    {
        Shop shop;
        DialogScript script;
        // DialogScript supplies the button press for the next dialog: Prev makes Edit return -1,
        // and Cancel makes it return 0.
        script.Then(Press("prevButton"));
        QCOMPARE(shop.Edit(TestAsker(), AskerHost()), -1);
        script.Then(Press("cancelButton"));
        QCOMPARE(shop.Edit(TestAsker(), AskerHost()), 0);
    }
};

QTEST_MAIN(ShopEditorTest)
#include "ShopEditorTest.moc"
