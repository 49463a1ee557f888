#pragma once
// What every record editor shares: text conversion, the way modal dialogs are run and field
// messages are shown (both replaceable so that tests drive dialogs), the field checks, the
// enumeration lists and the folded description boxes.

#include <functional>
#include <string>

#include <QString>
#include <QStringList>

#include "Diku/NameTable.h"

class QComboBox;
class QDialog;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace Quorvane {

// Record texts are bytes; Latin-1 maps every byte to one character and back unchanged.
inline QString ToQ(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }
inline std::string FromQ(const QString& s) { return s.toLatin1().toStdString(); }

// The results a record editor closes with besides OK (1) and Cancel (0).
enum EditorResult : int { ResultNext = 1079, ResultPrev = 1080 };

// Runs a dialog modally and returns the code it closed with.
using DialogRunner = std::function<int(QDialog& dialog)>;
DialogRunner SetDialogRunner(DialogRunner runner);
int RunDialog(QDialog& dialog);

// Shows a field check's message.
using MessageSink = std::function<void(QWidget* parent, const QString& text)>;
MessageSink SetMessageSink(MessageSink sink);
void ShowFieldMessage(QWidget* parent, const QString& text);

// Whether names beginning with "-" get a box in the flag editor.
void SetEditorsSuperUser(bool on);
bool EditorsSuperUser();

// Takes dialog controls into values, stopping at the first field that fails its check:
// the message is shown, the field gets the focus, and every later call does nothing.
class FieldExchange {
public:
    explicit FieldExchange(QWidget* dialog) : m_dialog(dialog) {}

    bool Ok() const { return !m_failed; }
    void Int(QLineEdit* edit, int& value);
    void IntRange(QLineEdit* edit, int& value, int low, int high);
    void Unsigned(QLineEdit* edit, int& value);
    void Number(QLineEdit* edit, double& value);
    void Text(QLineEdit* edit, std::string& value, int maxChars = -1);
    void Fail(QWidget* field, const QString& message);

private:
    QWidget* m_dialog;
    bool m_failed = false;
};

// The exact checks, for callers that parse without a dialog.
bool ParseInt(const QString& text, int& value);
bool ParseUnsigned(const QString& text, int& value);
bool ParseNumber(const QString& text, double& value);

// Refuses typing past maxChars while leaving a longer stored text visible until it is shortened.
void LimitInput(QLineEdit* edit, int maxChars);

// A drop-down list of labels for the values 0..n-1. A stored value outside the list gets an
// extra last entry so that the builder sees it; choosing it keeps the value.
void FillEnumCombo(QComboBox* combo, const QStringList& labels, int value, const Diku::NameTable* table = nullptr);
void SelectEnumValue(QComboBox* combo, int value, const Diku::NameTable* table = nullptr);
// The chosen value, or fallback when nothing is chosen.
int EnumComboValue(const QComboBox* combo, int fallback);
QStringList TableNames(const Diku::NameTable& table, int count = -1);

// The description box: folded text in, folded text out, and its sizing to 73 fixed columns.
QString DescriptionForEdit(const std::string& stored);      // unwrapped at 72, no final CR LF
std::string DescriptionFromEdit(const QString& shown);      // wrapped at 72, ending in CR LF; empty stays empty
QString LineForEdit(const std::string& stored);             // only the final CR LF removed
std::string LineFromEdit(const QString& shown);             // only a final CR LF ensured; empty stays empty
void SizeDescriptionBox(QPlainTextEdit* box, QDialog* dialog);

} // namespace Quorvane
