#pragma once
// Answers the editor's questions from a script: answers queued in the order the questions come,
// standing answers for questions a test does not count, and every question written down. A
// question nothing answers fails the test.

#include <QDialog>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <deque>
#include <functional>

#include "Asker.h"
#include "Diku/DikuItem.h"
#include "Diku/RecordKinds.h"
#include "editors/Editors.h"

class ScriptedAsker : public Quorvane::Asker {
public:
    using EditStep = std::function<int(Diku::DikuItem& record, const Diku::RecordPlace& place)>;
    using DialogStep = std::function<int(QDialog& dialog)>;

    // Queued answers, each taken by the next question of its kind.
    ScriptedAsker& Reply(Answer answer)
    {
        m_answers.push_back(answer);
        return *this;
    }
    ScriptedAsker& Files(QStringList paths, QString filter = {})
    {
        m_files.push_back({std::move(paths), std::move(filter)});
        return *this;
    }
    ScriptedAsker& Item(int index)
    {
        m_items.push_back(index);
        return *this;
    }
    ScriptedAsker& Edit(EditStep step)
    {
        m_edits.push_back(std::move(step));
        return *this;
    }
    ScriptedAsker& Dialog(DialogStep step)
    {
        m_dialogs.push_back(std::move(step));
        return *this;
    }

    // Standing answers, used when nothing of the kind is queued.
    std::function<Answer(const Question&)> answerAll;
    std::function<QStringList(FileMode, const QString& title)> filesAll;
    std::function<int(const QString& title, const QStringList& items)> itemAll;
    // Without an edit step the record's real editor opens (its dialog run is a question).
    EditStep editAll;
    DialogStep dialogAll;
    // Messages need no answer: they are written down, and also given to these while they are set.
    QStringList* tellSink = nullptr;
    std::function<void(Severity, const QString& text)> tellAll;

    // Everything put to the builder, in order: "ask: ", "tell: ", "files: ", "item: ", "edit: ",
    // "dialog: " and the text, title or record.
    QStringList log;
    QStringList questions;  // the texts of Ask
    QStringList told;       // the texts of Tell
    QList<Question> asked;  // the questions themselves: buttons, default, severity
    int unexpected = 0;
    int dialogRuns = 0;

    bool DialogsDone() const { return m_dialogs.empty(); }
    void RunDialogStepDropped()
    {
        if (!m_dialogs.empty())
            m_dialogs.pop_front();
    }
    bool Done() const
    {
        return m_answers.empty() && m_files.empty() && m_items.empty() && m_edits.empty() && m_dialogs.empty();
    }
    // Forgets the queues and standing answers (between tests that share one).
    void Reset()
    {
        m_answers.clear();
        m_files.clear();
        m_items.clear();
        m_edits.clear();
        m_dialogs.clear();
        answerAll = nullptr;
        filesAll = nullptr;
        itemAll = nullptr;
        editAll = nullptr;
        dialogAll = nullptr;
        tellSink = nullptr;
        tellAll = nullptr;
        log.clear();
        questions.clear();
        told.clear();
        asked.clear();
        unexpected = 0;
        dialogRuns = 0;
    }

    // Gives the asker to a widget built outside the main window (a lone editor or view).
    template <class W>
    W& Serve(W& widget)
    {
        Quorvane::ProvideAsker(&widget, this);
        return widget;
    }

    Answer Ask(Parent, const Question& q) override
    {
        const QString text = QString::fromStdString(q.text);
        log << "ask: " + text;
        questions << text;
        asked << q;
        if (!m_answers.empty()) {
            const Answer a = m_answers.front();
            m_answers.pop_front();
            return a;
        }
        if (answerAll)
            return answerAll(q);
        Unexpected("question", text);
        return q.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }

    void Tell(Parent, const std::string&, const std::string& text, Severity severity) override
    {
        const QString t = QString::fromStdString(text);
        log << "tell: " + t;
        told << t;
        if (tellSink)
            *tellSink << t;
        if (tellAll)
            tellAll(severity, t);
    }

    std::vector<std::string> ChooseFiles(Parent, FileMode mode, const std::string& title, const std::string&,
                                         const std::string&, std::string* chosenFilter) override
    {
        const QString t = QString::fromStdString(title);
        log << "files: " + t;
        QStringList paths;
        QString filter;
        if (!m_files.empty()) {
            paths = m_files.front().first;
            filter = m_files.front().second;
            m_files.pop_front();
        } else if (filesAll) {
            paths = filesAll(mode, t);
        } else {
            Unexpected("file choice", t);
        }
        if (chosenFilter)
            *chosenFilter = filter.toStdString();
        std::vector<std::string> out;
        for (const QString& p : paths)
            out.push_back(p.toStdString());
        return out;
    }

    int ChooseItem(Parent, const std::string& title, const std::string&, const std::vector<std::string>& items) override
    {
        const QString t = QString::fromStdString(title);
        log << "item: " + t;
        if (!m_items.empty()) {
            const int i = m_items.front();
            m_items.pop_front();
            return i;
        }
        if (itemAll) {
            QStringList names;
            for (const std::string& s : items)
                names << QString::fromStdString(s);
            return itemAll(t, names);
        }
        Unexpected("choice", t);
        return -1;
    }

    int EditRecord(Diku::DikuItem& record, Parent parent, const Diku::RecordPlace& place) override
    {
        const Diku::KindInfo* kind = Diku::KindOf(record);
        log << QStringLiteral("edit: %1 #%2").arg(QLatin1String(kind ? kind->singular : "record")).arg(record.GetVnum());
        if (!m_edits.empty()) {
            EditStep step = std::move(m_edits.front());
            m_edits.pop_front();
            return step(record, place);
        }
        if (editAll)
            return editAll(record, place);
        return Quorvane::EditRecord(record, static_cast<QWidget*>(parent), *this, place);
    }

    int RunDialog(QDialog& dialog) override
    {
        log << "dialog: " + dialog.windowTitle();
        if (!m_dialogs.empty()) {
            DialogStep step = std::move(m_dialogs.front());
            m_dialogs.pop_front();
            ++dialogRuns;
            return step(dialog);
        }
        if (dialogAll) {
            ++dialogRuns;
            return dialogAll(dialog);
        }
        Unexpected("dialog", QString::fromLatin1(dialog.metaObject()->className()) + " \"" + dialog.windowTitle() + "\"");
        return QDialog::Rejected;
    }

private:
    void Unexpected(const char* what, const QString& text)
    {
        ++unexpected;
        const QString message = QStringLiteral("a %1 the test did not script: %2").arg(QLatin1String(what), text);
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    }

    std::deque<Answer> m_answers;
    std::deque<std::pair<QStringList, QString>> m_files;
    std::deque<int> m_items;
    std::deque<EditStep> m_edits;
    std::deque<DialogStep> m_dialogs;
};

// A standing answer from a yes/no rule on the question's text.
inline std::function<Diku::Asker::Answer(const Diku::Asker::Question&)> YesIf(
    std::function<bool(QWidget*, const QString& text)> rule)
{
    return [rule = std::move(rule)](const Diku::Asker::Question& q) {
        return rule(nullptr, QString::fromStdString(q.text)) ? Diku::Asker::Answer::Yes : Diku::Asker::Answer::No;
    };
}

// The asker every test of a program shares: editors built alone find it through AskerHost(), the
// whole editor of ShellTestSupport.h is made with it.
inline ScriptedAsker& TestAsker()
{
    static ScriptedAsker asker;
    return asker;
}

// A hidden widget that carries TestAsker(): the parent for editors and views built alone.
inline QWidget* AskerHost()
{
    static QWidget* host = [] {
        auto* w = new QWidget;
        Quorvane::ProvideAsker(w, &TestAsker());
        return w;
    }();
    return host;
}
