/*
 * Lets any widget find the asker that puts questions to the user: ProvideAsker stores the asker's
 * address as a property on a widget, and AskerOf walks up from a widget through its parents to the
 * nearest one carrying that property. When no widget on the way carries one, a function-local
 * SilentAsker answers instead, so callers always get an asker to call. The free helpers turn Qt
 * strings into UTF-8, build the asker's question or file request, and turn the answer back into Qt
 * terms.
 */
#include "Asker.h"

#include <QDialog>
#include <QVariant>
#include <QWidget>
#include <QtGlobal>

namespace Quorvane {

namespace {

// Name of the dynamic property that holds the asker's address as a quintptr.
constexpr const char* AskerProperty = "quorvaneAsker";

// Stands in where no window carries an asker (a widget built outside the main window): nothing
// is shown, and every answer is the one that changes nothing.
class SilentAsker : public Asker {
public:
    Answer Ask(Parent, const Question& q) override
    {
        qWarning("No asker to put this question to: %s", q.text.c_str());
        // Only a yes/no question gets No; every other button set gets Cancel.
        return q.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    void Tell(Parent, const std::string&, const std::string& text, Severity) override
    {
        qWarning("No asker to show this message: %s", text.c_str());
    }
    std::vector<std::string> ChooseFiles(Parent, FileMode, const std::string& title, const std::string&,
                                         const std::string&, std::string*) override
    {
        qWarning("No asker to choose a file: %s", title.c_str());
        return {};
    }
    int ChooseItem(Parent, const std::string& title, const std::string&, const std::vector<std::string>&) override
    {
        qWarning("No asker to choose from: %s", title.c_str());
        return -1;
    }
    // Returning 0 ends the editor loop in CAreaView::EditWithNavigation, because only -1 and 1
    // move on to another record.
    int EditRecord(Diku::DikuItem&, Parent, const Diku::RecordPlace&) override
    {
        qWarning("No asker to open an editor with");
        return 0;
    }
    int RunDialog(QDialog& dialog) override
    {
        qWarning("No asker to run the dialog \"%s\"", qPrintable(dialog.windowTitle()));
        // Rejected makes callers such as CAreaView::Renumber skip their follow-up work.
        return QDialog::Rejected;
    }
};

std::string FirstOf(const std::vector<std::string>& paths)
{
    // An empty list, which is what a cancelled choice gives, becomes an empty path.
    return paths.empty() ? std::string() : paths.front();
}

} // namespace

// The widget does not own the asker, so the asker has to outlive every widget below it. A null
// asker stores an invalid QVariant, which AskerOf skips so that the search goes on to the parents.
void ProvideAsker(QWidget* widget, Asker* asker)
{
    if (widget)
        widget->setProperty(AskerProperty, asker ? QVariant::fromValue(reinterpret_cast<quintptr>(asker)) : QVariant());
}

Asker& AskerOf(const QWidget* widget)
{
    // The first widget on the way up that carries a valid property wins, so an asker set on a
    // child hides one set on the main window.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(AskerProperty);
        if (v.isValid())
            return *reinterpret_cast<Asker*>(v.value<quintptr>());
    }
    // One shared instance for the whole program, built on first use.
    static SilentAsker silent;
    return silent;
}

bool AskYesNo(Asker& asker, QWidget* parent, const QString& text, const QString& title, bool warning)
{
    Diku::Asker::Question q;
    q.title = Utf8(title);
    q.text = Utf8(text);
    q.buttons = Diku::Asker::Buttons::YesNo;
    // No is the default answer, so that simply confirming the question changes nothing.
    q.byDefault = Diku::Asker::Answer::No;
    q.severity = warning ? Diku::Asker::Severity::Warning : Diku::Asker::Severity::Question;
    return asker.Ask(parent, q) == Diku::Asker::Answer::Yes;
}

void TellWarning(Asker& asker, QWidget* parent, const QString& title, const QString& text)
{
    asker.Tell(parent, Utf8(title), Utf8(text), Diku::Asker::Severity::Warning);
}

void TellInformation(Asker& asker, QWidget* parent, const QString& title, const QString& text)
{
    asker.Tell(parent, Utf8(title), Utf8(text), Diku::Asker::Severity::Information);
}

QString ChooseOpenFile(Asker& asker, QWidget* parent, const QString& title, const QString& filter)
{
    // No suggested name is given when opening a file.
    return FromUtf8(FirstOf(asker.ChooseFiles(parent, Diku::Asker::FileMode::Open, Utf8(title), {}, Utf8(filter))));
}

QStringList ChooseOpenFiles(Asker& asker, QWidget* parent, const QString& title, const QString& filter)
{
    QStringList paths;
    for (const std::string& p : asker.ChooseFiles(parent, Diku::Asker::FileMode::OpenMany, Utf8(title), {}, Utf8(filter)))
        paths << FromUtf8(p);
    return paths;
}

QString ChooseSaveFile(Asker& asker, QWidget* parent, const QString& title, const QString& suggested,
                       const QString& filter, QString* chosenFilter)
{
    // Receives the filter the asker reports; it stays empty if the asker writes nothing into it.
    std::string chosen;
    const std::string path = FirstOf(asker.ChooseFiles(parent, Diku::Asker::FileMode::Save, Utf8(title),
                                                       Utf8(suggested), Utf8(filter), &chosen));
    // The caller's filter is overwritten whenever a pointer is given, even when the returned path
    // is empty.
    if (chosenFilter)
        *chosenFilter = FromUtf8(chosen);
    return FromUtf8(path);
}

} // namespace Quorvane
