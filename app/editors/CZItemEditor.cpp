/*
 * A dialog for one zone command. A table of command letters gives each its combo text, argument
 * count and labels for up to three value fields. Picking or typing a command calls ShowLetter,
 * which syncs the combo, relabels the fields and enables only those the argument count uses.
 * accept parses the values, checking reference fields by their label and the if-flag field against
 * its range. It copies letter, args, count and comment into the item only if every field passes.
 */
#include "editors/CZItemEditor.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include <QLineEdit>

#include "editors/EditorSupport.h"
#include "ui_CZItemEditor.h"

using namespace Quorvane;

namespace {

// argCount includes the if-flag argument args[0]. For example, 'F' with 3 enables the if-flag,
// value 1 and value 2, while '*' with 0 enables none.
struct Command {
    char letter;
    const char* text;
    int argCount;
    // An empty label makes that field show "Value N:".
    const char* labels[3];
};

const Command Commands[] = {
    {'*', "* - Comment", 0, {"", "", ""}},
    {'M', "M - Load Mobile", 4, {"Mobile:", "Limit:", "Room:"}},
    {'C', "C - Load and Charm Mobile", 4, {"Mobile:", "Limit:", "Add Act Flags:"}},
    {'F', "F - Give Mobile Fear", 3, {"Type:", "Parm:", ""}},
    {'H', "H - Give Mobile Hatred", 3, {"Type:", "Parm:", ""}},
    {'O', "O - Load Object", 4, {"Object:", "Limit:", "Room:"}},
    {'L', "L - Set Object Load Limit", 3, {"Object:", "Limit:", ""}},
    {'P', "P - Put Object in Object", 4, {"Object:", "Limit:", "Container:"}},
    {'E', "E - Equip Mobile with Object", 4, {"Object:", "Limit:", "EqPos:"}},
    {'G', "G - Give Mobile Object", 3, {"Object:", "Limit:", ""}},
    {'X', "X - Remove Object", 3, {"Object:", "Room:", ""}},
    {'R', "R - Randomly Set Success Flag", 3, {"Range:", "Success:", ""}},
    {'D', "D - Set Door State", 4, {"Room:", "Dir:", "State:"}},
    {'Z', "Z - Add/remove room flags", 3, {"Add:", "Remove:", ""}},
    {'T', "T - Twirl Room Exits", 3, {"Room:", "# Exits:", ""}},
};

// Fields with these labels take a record number, so accept checks them as references; the test
// relies on the exact label texts in Commands.
bool IsReferenceLabel(const QString& label)
{
    return label == QLatin1String("Mobile:") || label == QLatin1String("Object:") ||
           label == QLatin1String("Room:") || label == QLatin1String("Container:");
}

// Returns nullptr for a letter not in the table.
const Command* FindCommand(char letter)
{
    for (const Command& c : Commands)
        if (c.letter == letter)
            return &c;
    return nullptr;
}

} // namespace

CZItemEditor::CZItemEditor(Diku::ZoneItem& item, QWidget* parent, bool topLevel)
    : QDialog(parent), m_ui(std::make_unique<Ui::CZItemEditor>()), m_item(item), m_copy(item), m_topLevel(topLevel)
{
    m_ui->setupUi(this);
    connect(m_ui->okButton, &QPushButton::clicked, this, &CZItemEditor::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CZItemEditor::reject);
    m_ui->commandCombo->addItems(CommandTexts());
    m_ui->commentEdit->setText(ToQ(m_copy.comment));
    QLineEdit* values[] = {m_ui->value1Edit, m_ui->value2Edit, m_ui->value3Edit};
    for (int i = 0; i < 3; ++i) {
        // args[0] is the if-flag, and args[1] to args[3] fill the three value fields.
        values[i]->setText(QString::number(m_copy.args[i + 1]));
        FitChars(values[i], 8);
    }
    m_ui->ifFlagEdit->setText(QString::number(m_copy.args[0]));
    FitChars(m_ui->ifFlagEdit, 8);
    ShowLetter(m_copy.letter);
    // The letter is taken from the first character of the chosen text, since every text in the
    // table starts with its letter.
    connect(m_ui->commandCombo, &QComboBox::activated, this, [this](int index) {
        const QString text = m_ui->commandCombo->itemText(index);
        if (!text.isEmpty())
            ShowLetter(text[0].toLatin1());
    });
    // A typed letter is upper-cased before lookup, so typing "m" shows "M - Load Mobile".
    connect(m_ui->commandCombo->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.isEmpty())
            ShowLetter(static_cast<char>(std::toupper(static_cast<unsigned char>(text[0].toLatin1()))));
    });
    setMinimumWidth(320);
}

CZItemEditor::~CZItemEditor() = default;

bool CZItemEditor::EditItem(Diku::ZoneItem& item, QWidget* parent, bool topLevel)
{
    CZItemEditor editor(item, parent, topLevel);
    return RunDialog(editor) == QDialog::Accepted;
}

QStringList CZItemEditor::CommandTexts()
{
    QStringList texts;
    for (const Command& c : Commands)
        texts << QString::fromLatin1(c.text);
    // Sorted without regard to case, with a stable sort keeping table order for ties. Combo order
    // therefore differs from table order, which is why ShowLetter searches by first character
    // instead of by index.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return texts;
}

void CZItemEditor::ShowLetter(char letter)
{
    m_copy.letter = letter;
    QComboBox* combo = m_ui->commandCombo;
    // Keeps the combo's change signals from firing while it is set from code.
    const QSignalBlocker block(combo);
    int index = -1;
    // Picks the first text whose first character matches, ignoring case.
    for (int i = 0; i < combo->count() && index < 0; ++i)
        if (combo->itemText(i).startsWith(QChar::fromLatin1(letter), Qt::CaseInsensitive))
            index = i;
    if (index >= 0) {
        combo->setCurrentIndex(index);
    } else {
        // For a letter not in the combo, no item is selected and the bare letter is shown as the
        // edit text.
        combo->setCurrentIndex(-1);
        combo->setEditText(QString(QChar::fromLatin1(letter)));
    }
    QLabel* labels[] = {m_ui->value1Label, m_ui->value2Label, m_ui->value3Label};
    const Command* command = FindCommand(letter);
    QLineEdit* values[] = {m_ui->value1Edit, m_ui->value2Edit, m_ui->value3Edit};
    for (int i = 0; i < 3; ++i) {
        labels[i]->setText(command && *command->labels[i] ? QString::fromLatin1(command->labels[i])
                                                          : QStringLiteral("Value %1:").arg(i + 1));
        SetFieldLabel(values[i], labels[i]->text());
    }
    // An unknown letter gets 4, which enables every field under "Value N:" labels.
    m_copy.argCount = command ? command->argCount : 4;
    // The if-flag applies only to top-level items.
    m_ui->ifFlagEdit->setEnabled(m_topLevel && m_copy.argCount >= 1);
    m_ui->value1Edit->setEnabled(m_copy.argCount > 1);
    m_ui->value2Edit->setEnabled(m_copy.argCount > 2);
    m_ui->value3Edit->setEnabled(m_copy.argCount > 3);
}

void CZItemEditor::accept()
{
    FieldExchange dx(this);
    std::string comment;
    dx.Text(m_ui->commentEdit, comment);
    // The letter comes from the combo's current text, including a bare letter typed in.
    const QString command = m_ui->commandCombo->currentText();
    if (!command.isEmpty())
        m_copy.letter = command[0].toLatin1();
    QLineEdit* values[] = {m_ui->value1Edit, m_ui->value2Edit, m_ui->value3Edit};
    // Disabled value fields are still read, so their text must parse as well.
    for (int i = 0; i < 3; ++i) {
        // A mobile, object or room number: -1 or a record's number.
        if (IsReferenceLabel(values[i]->property("fieldLabel").toString()))
            dx.Reference(values[i], m_copy.args[i + 1]);
        else
            dx.Int(values[i], m_copy.args[i + 1]);
    }
    // A disabled if-flag keeps its old value. An enabled one accepts only zero or a negative
    // number.
    if (m_ui->ifFlagEdit->isEnabled())
        dx.IntRange(m_ui->ifFlagEdit, m_copy.args[0], INT_MIN, 0);
    if (!dx.Ok())
        return;
    // Only these members are copied back; the item's other members stay as they were.
    m_item.letter = m_copy.letter;
    m_item.args = m_copy.args;
    m_item.argCount = m_copy.argCount;
    m_item.comment = comment;
    QDialog::accept();
}
