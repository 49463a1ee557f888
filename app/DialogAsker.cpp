/*
 * Answers the model's questions with Qt dialogs. The model's parent handle is turned into a
 * QWidget, and UTF-8 strings are converted to and from QString. Button sets and answers are mapped
 * onto QMessageBox standard buttons and read back. File dialogs return UTF-8 paths and an empty
 * list when nothing is chosen. Record editing is handed to the editors' free function, which
 * receives this asker so it can ask further questions.
 */
#include "DialogAsker.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QWidget>

#include "editors/Editors.h"

namespace Quorvane {

namespace {

// The handle is taken to be a QWidget pointer or null; static_cast performs no check.
QWidget* Widget(Diku::Asker::Parent parent)
{
    return static_cast<QWidget*>(parent);
}

// An empty title falls back to the parent's window title, and to an empty string when there is no
// parent.
QString TitleFor(QWidget* parent, const std::string& title)
{
    if (!title.empty())
        return FromUtf8(title);
    return parent ? parent->windowTitle() : QString();
}

// The same answer names different buttons depending on the set. In SaveDiscardCancel, Yes becomes
// Save and No becomes Discard. Cancel always becomes the Cancel button.
QMessageBox::StandardButton ButtonOf(Diku::Asker::Answer answer, Diku::Asker::Buttons buttons)
{
    const bool save = buttons == Diku::Asker::Buttons::SaveDiscardCancel;
    switch (answer) {
    case Diku::Asker::Answer::Yes:
        return save ? QMessageBox::Save : QMessageBox::Yes;
    case Diku::Asker::Answer::No:
        return save ? QMessageBox::Discard : QMessageBox::No;
    case Diku::Asker::Answer::Cancel:
        break;
    }
    return QMessageBox::Cancel;
}

} // namespace

void LabelSaveButtons(QMessageBox& box)
{
    // The toolkit's own labels leave Discard without an Alt key on some platforms.
    const std::pair<QMessageBox::StandardButton, const char*> labels[] = {
        {QMessageBox::Save, QT_TRANSLATE_NOOP("DocumentManager", "&Save")},
        {QMessageBox::Discard, QT_TRANSLATE_NOOP("DocumentManager", "&Discard")},
        {QMessageBox::Cancel, QT_TRANSLATE_NOOP("DocumentManager", "&Cancel")}};
    // Buttons the box does not have are skipped, because button() gives null for them.
    for (const auto& [button, text] : labels)
        if (QAbstractButton* b = box.button(button))
            b->setText(QCoreApplication::translate("DocumentManager", text));
}

Diku::Asker::Answer DialogAsker::Ask(Parent parent, const Question& question)
{
    QWidget* w = Widget(parent);
    QMessageBox::StandardButtons buttons;
    switch (question.buttons) {
    case Buttons::YesNo:
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case Buttons::SaveDiscardCancel:
        buttons = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
        break;
    }
    // Warning and Information keep their own icons; any other severity shows the question icon.
    const QMessageBox::Icon icon = question.severity == Severity::Warning       ? QMessageBox::Warning
                                   : question.severity == Severity::Information ? QMessageBox::Information
                                                                                 : QMessageBox::Question;
    // The box is modal over the parent widget, and exec() below blocks until it is answered.
    QMessageBox box(icon, TitleFor(w, question.title), FromUtf8(question.text), buttons, w);
    box.setDefaultButton(ButtonOf(question.byDefault, question.buttons));
    if (question.buttons == Buttons::SaveDiscardCancel)
        LabelSaveButtons(box);
    switch (box.exec()) {
    case QMessageBox::Yes:
    case QMessageBox::Save:
        return Answer::Yes;
    case QMessageBox::No:
    case QMessageBox::Discard:
        return Answer::No;
    default:
        // Escape or the window's close button on a box without Cancel is the safe No.
        return question.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

// Only Information gets the information box; every other severity is shown as a warning.
void DialogAsker::Tell(Parent parent, const std::string& title, const std::string& text, Severity severity)
{
    QWidget* w = Widget(parent);
    if (severity == Severity::Information)
        QMessageBox::information(w, TitleFor(w, title), FromUtf8(text));
    else
        QMessageBox::warning(w, TitleFor(w, title), FromUtf8(text));
}

// For Open and Save, a cancelled dialog yields an empty path, which is not added, so the result is
// empty. OpenMany adds every chosen path. When chosenFilter is given, it is written even after a
// cancel, with whatever text `chosen` then holds.
std::vector<std::string> DialogAsker::ChooseFiles(Parent parent, FileMode mode, const std::string& title,
                                                  const std::string& suggested, const std::string& filter,
                                                  std::string* chosenFilter)
{
    QWidget* w = Widget(parent);
    std::vector<std::string> paths;
    QString chosen;
    switch (mode) {
    case FileMode::Open:
        if (const QString p = QFileDialog::getOpenFileName(w, FromUtf8(title), FromUtf8(suggested), FromUtf8(filter),
                                                           &chosen);
            !p.isEmpty())
            paths.push_back(Utf8(p));
        break;
    case FileMode::OpenMany:
        for (const QString& p :
             QFileDialog::getOpenFileNames(w, FromUtf8(title), FromUtf8(suggested), FromUtf8(filter), &chosen))
            paths.push_back(Utf8(p));
        break;
    case FileMode::Save:
        if (const QString p = QFileDialog::getSaveFileName(w, FromUtf8(title), FromUtf8(suggested), FromUtf8(filter),
                                                           &chosen);
            !p.isEmpty())
            paths.push_back(Utf8(p));
        break;
    }
    if (chosenFilter)
        *chosenFilter = Utf8(chosen);
    return paths;
}

int DialogAsker::ChooseItem(Parent parent, const std::string& title, const std::string& label,
                            const std::vector<std::string>& items)
{
    QStringList names;
    for (const std::string& item : items)
        names << FromUtf8(item);
    bool ok = false;
    // The list starts at its first item and cannot be edited. The answer is found again by its
    // text, so with duplicate names the first matching index is returned. A cancelled dialog gives
    // -1.
    const QString choice = QInputDialog::getItem(Widget(parent), FromUtf8(title), FromUtf8(label), names, 0, false, &ok);
    return ok ? static_cast<int>(names.indexOf(choice)) : -1;
}

// The qualified name is needed: an unqualified EditRecord here would find this member first and
// call itself.
int DialogAsker::EditRecord(Diku::DikuItem& record, Parent parent, const Diku::RecordPlace& place)
{
    return Quorvane::EditRecord(record, Widget(parent), *this, place);
}

// Runs the dialog modally and returns its result code.
int DialogAsker::RunDialog(QDialog& dialog)
{
    return dialog.exec();
}

} // namespace Quorvane
