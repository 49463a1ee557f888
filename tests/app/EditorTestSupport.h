#pragma once
// Drives the editor dialogs without a person: scripted modal runs, captured field messages,
// recorded notifications and widget look-up by object name.

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QtTest>

#include "Diku/MProvider.h"
#include "ScriptedAsker.h"
#include "editors/EditorSupport.h"

// Every modal run takes the next step of the script; an unscripted run is a test failure. The
// steps go to the test program's asker (TestAsker), which editors built on AskerHost() and the
// whole editor of ShellTestSupport.h put their dialogs to.
class DialogScript {
public:
    using Step = ScriptedAsker::DialogStep;
    DialogScript() : m_runsBefore(TestAsker().dialogRuns), m_unexpectedBefore(TestAsker().unexpected) {}
    ~DialogScript()
    {
        // Steps a test left unused must not answer the next test's dialogs.
        while (!Done())
            TestAsker().RunDialogStepDropped();
    }
    void Then(Step step) { TestAsker().Dialog(std::move(step)); }
    int Runs() const { return TestAsker().dialogRuns - m_runsBefore; }
    int Unexpected() const { return TestAsker().unexpected - m_unexpectedBefore; }
    bool Done() const { return TestAsker().DialogsDone(); }

private:
    int m_runsBefore;
    int m_unexpectedBefore;
};

// Field messages shown while it lives.
class MessageCapture {
public:
    MessageCapture() : m_old(TestAsker().tellSink) { TestAsker().tellSink = &messages; }
    ~MessageCapture() { TestAsker().tellSink = m_old; }
    QStringList messages;

private:
    QStringList* m_old;
};

class Recorder : public Diku::MClient {
public:
    explicit Recorder(Diku::MProvider& p) { Watch(&p); }
    void OnNotify(Diku::MProvider*, int code, int hint) override { notes.emplace_back(code, hint); }
    std::vector<std::pair<int, int>> notes;
};

template <class W>
W* Child(QObject* parent, const char* name)
{
    W* w = parent->findChild<W*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

inline void Click(QObject* dialog, const char* button)
{
    Child<QPushButton>(dialog, button)->click();
}

// Presses a button of the dialog and answers with the code the dialog closed with.
inline DialogScript::Step Press(const char* button, std::function<void(QDialog&)> before = {})
{
    return [button, before](QDialog& d) {
        if (before)
            before(d);
        d.setResult(-1);
        Click(&d, button);
        return d.result();
    };
}

// Every visible label and button of the shown dialog is at least as large as its text needs and
// lies inside the dialog.
inline QStringList CutOffWidgets(QDialog& dialog)
{
    QStringList cut;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisible() || (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w)))
            continue;
        const QRect r(w->mapTo(&dialog, QPoint(0, 0)), w->size());
        if (w->width() < w->sizeHint().width() || !dialog.rect().contains(r))
            cut << w->objectName();
    }
    return cut;
}

// The named widgets in the order Tab visits them, starting at the first.
inline QStringList TabOrder(QDialog& dialog, const QStringList& names)
{
    QStringList chain;
    QWidget* first = Child<QWidget>(&dialog, names.first().toLatin1().constData());
    QWidget* w = first;
    do {
        if (names.contains(w->objectName()))
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w && w != first);
    return chain;
}

inline void SaveScreenshot(QDialog& dialog, const char* file)
{
    if (const QByteArray dir = qgetenv("QUORVANE_SCREENSHOTS"); !dir.isEmpty())
        QVERIFY(dialog.grab().save(QString::fromLocal8Bit(dir) + "/" + file));
}
