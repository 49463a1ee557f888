// The seam for questions: the dialogs the builder sees for each kind of question (buttons, the
// default, the answer each button gives), how a widget finds its asker, and the shape of the
// questions the editor puts through it.

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "DialogAsker.h"
#include "Diku/Room.h"
#include "Document.h"
#include "ShellTestSupport.h"
#include "editors/CRoomEditor.h"

using namespace Quorvane;
using Answer = Diku::Asker::Answer;
using Buttons = Diku::Asker::Buttons;
using Severity = Diku::Asker::Severity;

namespace {

// What the message box showed, and the button the test pressed in it.
struct Shown {
    QString title;
    QString text;
    QStringList buttons;  // their texts, in the order the box holds them
    QString defaultButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Presses `press` in the next message box once the event loop runs it, noting what it showed.
void AnswerNextBox(Shown& shown, QMessageBox::StandardButton press)
{
    QTimer::singleShot(0, [&shown, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTest::qFail("no message box was shown", __FILE__, __LINE__);
            return;
        }
        shown.title = box->windowTitle();
        shown.text = box->text();
        // The toolkit's own labels differ between platforms: compared without their Alt marks.
        for (QAbstractButton* b : box->buttons())
            shown.buttons << b->text().remove('&').toLower();
        shown.buttons.sort();
        shown.defaultButton = box->defaultButton() ? box->defaultButton()->text().remove('&').toLower() : QString();
        shown.icon = box->icon();
        box->button(press)->click();
    });
}

} // namespace

class AskerTest : public QObject {
    Q_OBJECT
private slots:
    void dialogsShowEachKindOfQuestion()
    {
        struct Case {
            const char* what;
            Buttons buttons;
            Answer byDefault;
            Severity severity;
            QMessageBox::StandardButton press;
            Answer expected;
            QStringList shownButtons;
            const char* shownDefault;
            QMessageBox::Icon icon;
        };
        const Case cases[] = {
            {"save changes, Save", Buttons::SaveDiscardCancel, Answer::Yes, Severity::Question, QMessageBox::Save,
             Answer::Yes, {"cancel", "discard", "save"}, "save", QMessageBox::Question},
            {"save changes, Discard", Buttons::SaveDiscardCancel, Answer::Yes, Severity::Question,
             QMessageBox::Discard, Answer::No, {"cancel", "discard", "save"}, "save", QMessageBox::Question},
            {"save changes, Cancel", Buttons::SaveDiscardCancel, Answer::Yes, Severity::Question,
             QMessageBox::Cancel, Answer::Cancel, {"cancel", "discard", "save"}, "save", QMessageBox::Question},
            {"overwrite, No by default", Buttons::YesNo, Answer::No, Severity::Warning, QMessageBox::Yes, Answer::Yes,
             {"no", "yes"}, "no", QMessageBox::Warning},
            {"import, Yes by default", Buttons::YesNo, Answer::Yes, Severity::Question, QMessageBox::No, Answer::No,
             {"no", "yes"}, "yes", QMessageBox::Question},
            {"three ways", Buttons::YesNoCancel, Answer::Cancel, Severity::Question, QMessageBox::Cancel,
             Answer::Cancel, {"cancel", "no", "yes"}, "cancel", QMessageBox::Question},
        };
        DialogAsker asker;
        QWidget parent;
        parent.setWindowTitle("Room 3001");
        for (const Case& c : cases) {
            Diku::Asker::Question q;
            q.title = "Quorvane";
            q.text = c.what;
            q.buttons = c.buttons;
            q.byDefault = c.byDefault;
            q.severity = c.severity;
            Shown shown;
            AnswerNextBox(shown, c.press);
            QCOMPARE(asker.Ask(&parent, q), c.expected);
            QCOMPARE(shown.title, QString("Quorvane"));
            QCOMPARE(shown.text, QString(c.what));
            QCOMPARE(shown.buttons, c.shownButtons);
            QCOMPARE(shown.defaultButton, QString(c.shownDefault));
            QCOMPARE(shown.icon, c.icon);
        }
        // Without a title of its own, a question is titled like the window it is about.
        Diku::Asker::Question untitled;
        untitled.text = "Room #3001 already exists. Keep both?";
        Shown shown;
        AnswerNextBox(shown, QMessageBox::No);
        QCOMPARE(asker.Ask(&parent, untitled), Answer::No);
        QCOMPARE(shown.title, QString("Room 3001"));
    }

    void widgetsFindTheNearestAsker()
    {
        ScriptedAsker outer, inner;
        QWidget window;
        auto* middle = new QWidget(&window);
        auto* leaf = new QWidget(middle);
        outer.Serve(window);
        QCOMPARE(&AskerOf(leaf), static_cast<Asker*>(&outer));
        inner.Serve(*middle);
        QCOMPARE(&AskerOf(leaf), static_cast<Asker*>(&inner));
        ProvideAsker(middle, nullptr);
        QCOMPARE(&AskerOf(leaf), static_cast<Asker*>(&outer));

        // A widget outside every window that carries one shows nothing and changes nothing.
        QWidget alone;
        Asker& none = AskerOf(&alone);
        QVERIFY(&none != static_cast<Asker*>(&outer));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No asker"));
        Diku::Asker::Question q;
        q.buttons = Buttons::SaveDiscardCancel;
        QCOMPARE(none.Ask(&alone, q), Answer::Cancel);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No asker"));
        QDialog dialog;
        QCOMPARE(none.RunDialog(dialog), int(QDialog::Rejected));
        QVERIFY(outer.log.isEmpty() && inner.log.isEmpty());
    }

    // The questions the editor asks, as the builder would meet them, with their buttons and defaults.
    void closingAModifiedDocumentAsksToSave()
    {
        struct Case {
            Answer answer;
            bool closed;
            bool saved;
        };
        const Case cases[] = {{Answer::Yes, true, true}, {Answer::No, true, false}, {Answer::Cancel, false, false}};
        for (const Case& c : cases) {
            TestShell::Editor ed;
            QTemporaryDir dir;
            ed.savePath = dir.filePath("shops.shp");
            Document* doc = ed.New(135);  // shops
            QVERIFY(doc);
            doc->SetModifiedFlag(true);
            ed.answer = c.answer;
            QCOMPARE(ed.Manager().CloseDocument(doc), c.closed);
            QCOMPARE(ed.asker.asked.size(), 1);
            const Diku::Asker::Question& q = ed.asker.asked.front();
            QCOMPARE(q.buttons, Buttons::SaveDiscardCancel);
            QCOMPARE(q.byDefault, Answer::Yes);
            QCOMPARE(q.title, std::string("Quorvane"));
            QVERIFY2(QString::fromStdString(q.text).startsWith("Save changes to "), q.text.c_str());
            // Save on an untitled document asks for the path first.
            QCOMPARE(ed.saveNameAsked, c.saved ? 1 : 0);
            QCOMPARE(QFileInfo::exists(ed.savePath), c.saved);
            QCOMPARE(ed.asker.log.filter("files: Save As").size(), c.saved ? 1 : 0);
        }
    }

    void aDuplicateNumberAsksWhetherToKeepBoth()
    {
        Diku::DikuFile<Diku::Room> rooms;
        for (int v : {3001, 3002}) {
            auto room = std::make_unique<Diku::Room>();
            room->SetVnum(v);
            rooms.Add(std::move(room));
        }
        ScriptedAsker asker;
        asker.Reply(Answer::No);
        Diku::Room& second = *rooms.Get(1);
        CRoomEditor editor(second, nullptr, RecordHome{&rooms, &second, &asker});
        asker.Serve(editor);
        editor.findChild<QLineEdit*>("vnumEdit")->setText("3001");
        editor.setResult(-1);
        editor.accept();
        QCOMPARE(asker.questions, QStringList{"Room #3001 already exists. Keep both?"});
        QCOMPARE(asker.asked.front().buttons, Buttons::YesNo);
        QCOMPARE(asker.asked.front().byDefault, Answer::No);
        QCOMPARE(editor.result(), -1);
        QVERIFY(asker.Done());
    }
};

QTEST_MAIN(AskerTest)
#include "AskerTest.moc"
