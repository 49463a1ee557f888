#pragma once
// The application's side of the one seam for questions: the model's Asker plus running a dialog
// of our own (an editor, the renumber dialog, the window list), so that tests can fill and
// accept those too. The main window and each record editor carry the asker they were given;
// widgets below them find it by walking up their parents.

#include <QString>
#include <QStringList>

#include "Diku/Asker.h"

class QDialog;
class QWidget;

namespace Quorvane {

class Asker : public Diku::Asker {
public:
    // Runs the dialog modally; the code it closed with.
    virtual int RunDialog(QDialog& dialog) = 0;
};

// Gives the widget (and every widget below it) the asker; null takes it back.
void ProvideAsker(QWidget* widget, Asker* asker);
// The asker of the widget or its nearest parent that carries one. A widget outside every window
// that carries one gets an asker that shows nothing and answers No / Cancel, after a warning.
Asker& AskerOf(const QWidget* widget);

// The usual questions in Qt terms. Texts and titles travel as UTF-8.
// A yes/no question whose safe answer is No (a warning when warning is set); true for Yes.
bool AskYesNo(Asker& asker, QWidget* parent, const QString& text, const QString& title = QString(),
              bool warning = false);
void TellWarning(Asker& asker, QWidget* parent, const QString& title, const QString& text);
void TellInformation(Asker& asker, QWidget* parent, const QString& title, const QString& text);
// One path to open or save; empty when cancelled.
QString ChooseOpenFile(Asker& asker, QWidget* parent, const QString& title, const QString& filter);
QStringList ChooseOpenFiles(Asker& asker, QWidget* parent, const QString& title, const QString& filter);
QString ChooseSaveFile(Asker& asker, QWidget* parent, const QString& title, const QString& suggested,
                       const QString& filter, QString* chosenFilter = nullptr);

inline std::string Utf8(const QString& s) { return s.toStdString(); }
inline QString FromUtf8(const std::string& s) { return QString::fromStdString(s); }

} // namespace Quorvane
