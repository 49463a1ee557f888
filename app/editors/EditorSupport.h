#pragma once
// What every record editor shares: text conversion, the way modal dialogs are run and field
// messages are shown (through the asker the editor carries, so that tests drive dialogs), the
// field checks, the enumeration lists and the folded description boxes.

#include <functional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "Diku/DikuFile.h"
#include "Diku/NameTable.h"
#include "Asker.h"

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

// The three below ask through the asker of the dialog or its parents (AskerOf).
// Runs a dialog modally and returns the code it closed with.
int RunDialog(QDialog& dialog);
// Shows a field check's message, titled like the window it is about.
void ShowFieldMessage(QWidget* parent, const QString& text);
// Asks a yes/no question whose safe answer is No; true for Yes.
bool AskYesNo(QWidget* parent, const QString& text);

// Where the record an editor works on lives: the file of the document that holds it and the
// record itself there. The editor only ever sees a copy; its checks look at the real records.
// The asker is the one the editor and its own dialogs put their questions to.
struct RecordHome {
    const Diku::DikuFileBase* file = nullptr;
    const Diku::DikuItem* record = nullptr;
    Asker* asker = nullptr;
};

// On a changed virtual number that another record of the same file (and so of the same area)
// already uses, asks "<Kind> #<n> already exists. Keep both?"; false when the builder says No.
// Without a home, the record itself is looked for among the open files.
template <class T>
bool ConfirmNewVnum(QWidget* parent, const RecordHome& home, const T& record, int vnum, const char* kind)
{
    if (vnum == record.GetVnum())
        return true;
    auto ask = [&] {
        return AskYesNo(parent, QStringLiteral("%1 #%2 already exists. Keep both?").arg(QLatin1String(kind)).arg(vnum));
    };
    if (home.file) {
        const Diku::DikuItem* other = home.file->FindVnum(vnum);
        return !other || other == home.record || ask();
    }
    for (Diku::DikuFile<T>* file : Diku::OpenFiles<T>::List()) {
        if (file->IndexOf(&record) < 0)
            continue;
        const Diku::DikuItem* other = file->FindVnum(vnum);
        if (!other || other == &record)
            return true;
        return ask();
    }
    return true;
}

// Holds an editor's finished copy to the model's field rules, against the record as it was
// opened; shows the first problem on the field it names and returns false.
bool AcceptFields(QDialog* dialog, const Diku::DikuItem& edited, const Diku::DikuItem& opened);

// A damaged record's note for the top of its editor. Fields are given in the order the reader
// takes them; those after the last one that differs from a new record's are the ones the reader
// never reached. Empty for a record read whole.
struct ReadOrderField {
    QString label;
    bool atDefault;
};
QString DamageNote(const Diku::DikuItem& record, const std::vector<ReadOrderField>& fields);
// Puts the note as a line at the top of the dialog; nothing when it is empty.
void ShowDamageNote(QDialog* dialog, const QString& note);

// Whether names beginning with "-" get a box in the flag editor.
void SetEditorsSuperUser(bool on);
bool EditorsSuperUser();

// Takes dialog controls into values, stopping at the first field that fails its check:
// the message, with the field's label in front, is shown, the field gets the focus, and every
// later call does nothing. A field still showing the value it holds is taken as it is: real
// records carry values outside the ranges and lengths a builder may type, and they must not
// stop an edit of some other field.
class FieldExchange {
public:
    explicit FieldExchange(QWidget* dialog) : m_dialog(dialog) {}

    bool Ok() const { return !m_failed; }
    void Int(QLineEdit* edit, int& value);
    void IntRange(QLineEdit* edit, int& value, int low, int high);
    void Unsigned(QLineEdit* edit, int& value);
    // A virtual number the record points at: -1 (none) or a record's number.
    void Reference(QLineEdit* edit, int& value);
    void Number(QLineEdit* edit, double& value);
    void Text(QLineEdit* edit, std::string& value, int maxChars = -1);
    // Checks a multi-line box against the text it was opened with; only changed lines are held
    // to the per-line length. The caller converts the text.
    void Lines(QPlainTextEdit* box, const QString& opened, int maxCharsPerLine = -1);
    void Fail(QWidget* field, const QString& message);

private:
    // Refuses a text with a line ending in "~" that is not one of the kept lines.
    bool TildeAtEnd(QWidget* field, const QString& text, const QStringList& kept);

    QWidget* m_dialog;
    bool m_failed = false;
};

// The label a field's messages name: its buddy label's text, or the "fieldLabel" property
// for fields that share a label ("Value 2:"). Empty when it has none.
QString FieldLabel(const QWidget* field);
void SetFieldLabel(QWidget* field, const QString& label);
// Whether a line cannot be stored in a tilde text: it ends in "~", blanks after it aside.
bool EndsWithTilde(const QString& line);

// The exact checks, for callers that parse without a dialog.
bool ParseInt(const QString& text, int& value);
bool ParseUnsigned(const QString& text, int& value);
bool ParseNumber(const QString& text, double& value);

// Refuses typing past maxChars while leaving a longer stored text visible until it is shortened.
void LimitInput(QLineEdit* edit, int maxChars);
// Gives a field room for the given number of characters (its longest real values).
void FitChars(QWidget* field, int chars);
// The same for each line of a multi-line box.
void LimitLineInput(QPlainTextEdit* box, int maxChars);

// A drop-down list of labels for the values 0..n-1. A stored value outside the list gets an
// extra last entry so that the builder sees it; choosing it keeps the value.
void FillEnumCombo(QComboBox* combo, const QStringList& labels, int value, const Diku::NameTable* table = nullptr);
void SelectEnumValue(QComboBox* combo, int value, const Diku::NameTable* table = nullptr);
// The chosen value, or fallback when nothing is chosen.
int EnumComboValue(const QComboBox* combo, int fallback);
QStringList TableNames(const Diku::NameTable& table, int count = -1);

// The description box: its lines as stored in and out, and its sizing to 73 fixed columns.
constexpr int DescriptionWidth = 72;
QString DescriptionForEdit(const std::string& stored);      // as stored, no final CR LF
// Ending in CR LF; empty stays empty. A line longer than the width that is not one of the lines
// the box was opened with is folded; every other line stays as typed.
std::string DescriptionFromEdit(const QString& shown, const QString& opened = QString());
// The whole text folded anew at the width (the box's Re-wrap action, Ctrl+Shift+W).
QString RewrapDescription(const QString& shown);
void AddRewrapAction(QPlainTextEdit* box);
// On a record editor's OK: when the edit cannot keep lines of a damaged record that could not be
// read, names them and asks; false when the builder says No.
bool ConfirmUnreadLinesDropped(QWidget* parent, const Diku::DikuItem& record, const Diku::DikuItem& edited);
QString LineForEdit(const std::string& stored);             // only the final CR LF removed
std::string LineFromEdit(const QString& shown);             // only a final CR LF ensured; empty stays empty
QString LinesForEdit(const std::string& stored);            // CR LF as line breaks, nothing removed
std::string LinesFromEdit(const QString& shown);            // line breaks as CR LF, nothing added
void SizeDescriptionBox(QPlainTextEdit* box, QDialog* dialog);

} // namespace Quorvane
