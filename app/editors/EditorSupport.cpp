/*
 * Provides shared helpers for the record editors. Messages and dialogs go through the asker that
 * AskerOf gives for a widget. The number parsers back FieldExchange, which reads controls into
 * values one after another and leaves unchanged text alone; at the first bad field it shows one
 * message, focuses that field and turns every later call into a no-op. Other helpers limit typing
 * in line edits and text boxes, and fill enum combos with an extra entry for a stored value
 * outside the list. Texts move between the stored form, with CRLF line ends, and the box form,
 * with LF, and long lines are folded only where they were typed.
 */
#include "editors/EditorSupport.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "Diku/FieldRules.h"
#include "Diku/RecordMerge.h"
#include "Diku/TextFormat.h"

namespace Quorvane {

namespace {

// Marks the entry that shows a stored value from outside a list.
constexpr int ExtraEntryRole = Qt::UserRole + 1;

// A single flag for all editors, set by SetEditorsSuperUser and read by EditorsSuperUser.
bool g_editorsSuperUser = false;

} // namespace

// Runs the dialog through the asker AskerOf gives for it, as the message helpers below do with
// their parent.
int RunDialog(QDialog& dialog)
{
    return AskerOf(&dialog).RunDialog(dialog);
}

void ShowFieldMessage(QWidget* parent, const QString& text)
{
    TellWarning(AskerOf(parent), parent, QString(), text);
}

bool AskYesNo(QWidget* parent, const QString& text)
{
    return AskYesNo(AskerOf(parent), parent, text);
}

// Returns empty for an undamaged record. Otherwise it names the trailing run of fields still at
// their defaults, with ampersands, a final colon and repeated names removed. When the last field
// is not at its default, no field is named.
QString DamageNote(const Diku::DikuItem& record, const std::vector<ReadOrderField>& fields)
{
    if (record.DamagedLine() <= 0)
        return QString();
    std::size_t first = fields.size();
    while (first > 0 && fields[first - 1].atDefault)
        --first;
    QStringList names;
    for (std::size_t i = first; i < fields.size(); ++i) {
        QString name = fields[i].label;
        name.remove(QLatin1Char('&'));
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        if (!names.contains(name))
            names << name;
    }
    const QString where = QStringLiteral("Damaged in the file at line %1").arg(record.DamagedLine());
    if (names.isEmpty())
        return where + QStringLiteral(": reading stopped there; every field shown was read.");
    return where + QStringLiteral(": %1 could not be read and hold defaults.").arg(names.join(QStringLiteral(", ")));
}

// Does nothing for an empty note or for a dialog whose layout is not a box layout; otherwise the
// note goes at the top.
void ShowDamageNote(QDialog* dialog, const QString& note)
{
    auto* box = qobject_cast<QBoxLayout*>(dialog->layout());
    if (note.isEmpty() || !box)
        return;
    auto* label = new QLabel(note, dialog);
    label->setObjectName(QStringLiteral("damageNote"));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("QLabel { color: #8b0000; font-weight: bold; }"));
    box->insertWidget(0, label);
}

void SetEditorsSuperUser(bool on) { g_editorsSuperUser = on; }
bool EditorsSuperUser() { return g_editorsSuperUser; }

// Number fields accept blanks around the number and nothing else.
bool ParseInt(const QString& text, int& value)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    // Blank text fails.
    if (bytes.isEmpty())
        return false;
    const char* start = bytes.constData();
    // A sign must be followed by a digit, and only a sign or a digit may come first: "+7" gives 7,
    // while "+" and "-x" fail.
    if ((*start == '+' || *start == '-') && !(start[1] >= '0' && start[1] <= '9'))
        return false;
    if (!(*start == '+' || *start == '-' || (*start >= '0' && *start <= '9')))
        return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(start, &end, 10);
    // Trailing characters, as in "12a", an overflow or a value outside int all fail, and value is
    // left unchanged on every failure.
    if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

bool ParseUnsigned(const QString& text, int& value)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.isEmpty())
        return false;
    long long v = 0;
    // Digits only, so "+5" and "-1" fail while "0" gives 0. The check inside the loop stops before
    // the sum can overflow.
    for (char c : bytes) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
        // Virtual numbers are signed in the records; larger values would turn negative.
        if (v > INT_MAX)
            return false;
    }
    value = static_cast<int>(v);
    return true;
}

// Takes any number strtod reads in full, such as "1e3" for 1000, and refuses infinities and NaN.
bool ParseNumber(const QString& text, double& value)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.isEmpty())
        return false;
    char* end = nullptr;
    const double v = std::strtod(bytes.constData(), &end);
    if (*end != '\0' || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// An explicit fieldLabel property wins over the text of a label whose buddy is the field.
// Ampersands are removed, a final colon stays, and a null field has no label.
QString FieldLabel(const QWidget* field)
{
    if (!field)
        return QString();
    QString label = field->property("fieldLabel").toString();
    if (label.isEmpty()) {
        for (const QLabel* l : field->window()->findChildren<QLabel*>()) {
            if (l->buddy() == field) {
                label = l->text();
                break;
            }
        }
    }
    label.remove(QLatin1Char('&'));
    return label.trimmed();
}

void SetFieldLabel(QWidget* field, const QString& label)
{
    field->setProperty("fieldLabel", label);
}

// For example, "end~" followed by blanks counts, while "~x" and an empty line do not.
bool EndsWithTilde(const QString& line)
{
    int end = line.size();
    while (end > 0 && (line[end - 1] == QLatin1Char(' ') || line[end - 1] == QLatin1Char('\t')))
        --end;
    return end > 0 && line[end - 1] == QLatin1Char('~');
}

// Only the first problem is shown. Focus goes to the first enabled widget whose label, without
// ampersands and its final colon, equals the problem's field name, and a line edit gets its text
// selected.
bool AcceptFields(QDialog* dialog, const Diku::DikuItem& edited, const Diku::DikuItem& opened)
{
    const std::vector<Diku::FieldProblem> problems = Diku::CheckFields(edited, &opened);
    if (problems.empty())
        return true;
    const Diku::FieldProblem& first = problems.front();
    ShowFieldMessage(dialog, ToQ(first.Text()));
    const QString wanted = ToQ(first.field);
    for (QWidget* field : dialog->findChildren<QWidget*>()) {
        QString label = FieldLabel(field);
        label.remove(QLatin1Char('&'));
        if (label.endsWith(QLatin1Char(':')))
            label.chop(1);
        if (label == wanted && field->isEnabled()) {
            field->setFocus(Qt::OtherFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(field))
                edit->selectAll();
            break;
        }
    }
    return false;
}

// After one failure every later call is silent, so a dialog shows one message. A field labelled
// "Count:" with "Enter an integer." reads "Count: Enter an integer."
void FieldExchange::Fail(QWidget* field, const QString& message)
{
    if (m_failed)
        return;
    m_failed = true;
    const QString label = FieldLabel(field);
    ShowFieldMessage(m_dialog, label.isEmpty() ? message : label + QLatin1Char(' ') + message);
    if (field) {
        field->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
    }
}

// Lines found in kept pass even with a final tilde; the first other line that ends in one fails
// the exchange.
bool FieldExchange::TildeAtEnd(QWidget* field, const QString& text, const QStringList& kept)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int number = 0; number < lines.size(); ++number) {
        const QString& line = lines[number];
        if (EndsWithTilde(line) && !kept.contains(line)) {
            // This message names its field itself.
            m_failed = true;
            QString name = FieldLabel(field);
            if (name.endsWith(QLatin1Char(':')))
                name.chop(1);
            ShowFieldMessage(m_dialog, QStringLiteral("A line of %1 cannot end with ~").arg(name));
            if (field)
                field->setFocus(Qt::OtherFocusReason);
            // Point at the line itself.
            if (auto* box = qobject_cast<QPlainTextEdit*>(field)) {
                // Selects the whole offending line: the cursor starts at its block and is dragged
                // to the block's end.
                QTextCursor cursor(box->document()->findBlockByNumber(number));
                cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                box->setTextCursor(cursor);
            }
            return true;
        }
    }
    return false;
}

// Text that still shows the value exactly as QString::number writes it is not parsed, so the value
// stays as stored; value 5 with text "05" is parsed and gives 5. A failure leaves value unchanged.
void FieldExchange::Int(QLineEdit* edit, int& value)
{
    if (m_failed || edit->text() == QString::number(value))
        return;
    int v = 0;
    if (!ParseInt(edit->text(), v))
        return Fail(edit, QStringLiteral("Enter an integer."));
    value = v;
}

// Both bounds are inclusive.
void FieldExchange::IntRange(QLineEdit* edit, int& value, int low, int high)
{
    if (m_failed || edit->text() == QString::number(value))
        return;
    int v = 0;
    if (!ParseInt(edit->text(), v))
        return Fail(edit, QStringLiteral("Enter an integer."));
    if (v < low || v > high)
        return Fail(edit, QStringLiteral("Enter an integer between %1 and %2.").arg(low).arg(high));
    value = v;
}

void FieldExchange::Unsigned(QLineEdit* edit, int& value)
{
    if (m_failed || edit->text() == QString::number(value))
        return;
    int v = 0;
    if (!ParseUnsigned(edit->text(), v))
        return Fail(edit, QStringLiteral("Enter a positive integer."));
    value = v;
}

// A reference is -1 or any non-negative int; -2 is refused.
void FieldExchange::Reference(QLineEdit* edit, int& value)
{
    IntRange(edit, value, -1, INT_MAX);
}

// Text counts as unchanged when it equals the value written with 15 significant digits; any other
// text is parsed.
void FieldExchange::Number(QLineEdit* edit, double& value)
{
    if (m_failed || edit->text() == QString::number(value, 'g', 15))
        return;
    double v = 0;
    if (!ParseNumber(edit->text(), v))
        return Fail(edit, QStringLiteral("Enter a number."));
    value = v;
}

// A negative maxChars means no limit. Untouched text returns before the checks, so a stored value
// that is already too long or ends in a tilde is kept.
void FieldExchange::Text(QLineEdit* edit, std::string& value, int maxChars)
{
    if (m_failed)
        return;
    const QString text = edit->text();
    if (text == ToQ(value))
        return;
    if (maxChars >= 0 && text.size() > maxChars)
        return Fail(edit, QStringLiteral("Enter no more than %1 characters.").arg(maxChars));
    if (TildeAtEnd(edit, text, {}))
        return;
    value = FromQ(text);
}

// Only checks the box and stores nothing. Lines the box opened with pass both the length and the
// tilde check, while new lines must meet both; the caller converts the text.
void FieldExchange::Lines(QPlainTextEdit* box, const QString& opened, int maxCharsPerLine)
{
    if (m_failed)
        return;
    const QString text = box->toPlainText();
    if (text == opened)
        return;
    const QStringList old = opened.split(QLatin1Char('\n'));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (maxCharsPerLine >= 0 && line.size() > maxCharsPerLine && !old.contains(line))
            return Fail(box, QStringLiteral("Enter no more than %1 characters.").arg(maxCharsPerLine));
    }
    TildeAtEnd(box, text, old);
}

// A typed change that makes the text longer than maxChars is undone, and the cursor moves back by
// the inserted length. With a limit of 5, typing x at position 2 of "abcde" leaves "abcde" with
// the cursor at 2. Deleting is always allowed.
void LimitInput(QLineEdit* edit, int maxChars)
{
    // The text as it stood before the last keystroke; a setText from the program is never undone.
    auto last = std::make_shared<QString>(edit->text());
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, last, maxChars](const QString& text) {
        if (!edit->isModified() || text.size() <= maxChars || text.size() <= last->size()) {
            *last = text;
            return;
        }
        const int cursor = edit->cursorPosition() - int(text.size() - last->size());
        // Blocking signals keeps the restore from re-entering this handler. setText clears the
        // modified flag, so the flag is set again.
        const QSignalBlocker block(edit);
        edit->setText(*last);
        edit->setCursorPosition(qMax(0, cursor));
        edit->setModified(true);
    });
}

// For example, 7 characters give the width of "0000000" in the field's font plus 14 pixels for an
// edit, or 36 for a combo.
void FitChars(QWidget* field, int chars)
{
    const QFontMetrics metrics(field->font());
    // Frame and text margins of an edit or the arrow of a drop-down list.
    const int extra = qobject_cast<QComboBox*>(field) ? 36 : 14;
    field->setMinimumWidth(metrics.horizontalAdvance(QString(chars, QLatin1Char('0'))) + extra);
}

namespace {

// Holds each line typed into a box to a length. Only keystrokes count: text the program puts in
// (a stored message, a test's input) is never cut.
class LineLimiter : public QObject {
public:
    // Parented to the box, so it is deleted with the box. m_last holds the text as it was before
    // the latest change.
    LineLimiter(QPlainTextEdit* box, int maxChars) : QObject(box), m_box(box), m_max(maxChars), m_last(box->toPlainText())
    {
        box->installEventFilter(this);
        connect(box, &QPlainTextEdit::textChanged, this, &LineLimiter::Check);
    }

protected:
    // Tracks whether a key is down or input-method text arrives, so that only typed changes are
    // checked. Returning false lets every event through.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod)
            m_typing = true;
        else if (event->type() == QEvent::KeyRelease)
            m_typing = false;
        return false;
    }

private:
    // Reverts a typed change that grew the text and left the cursor's line longer than the limit,
    // unless that exact line was already in the old text. The cursor moves back by the inserted
    // length, clamped to the restored text.
    void Check()
    {
        const QString text = m_box->toPlainText();
        const QTextCursor cursor = m_box->textCursor();
        const QString line = cursor.block().text();
        if (!m_typing || text.size() <= m_last.size() || line.size() <= m_max ||
            m_last.split(QLatin1Char('\n')).contains(line)) {
            m_last = text;
            return;
        }
        const int position = cursor.position() - int(text.size() - m_last.size());
        const QSignalBlocker block(m_box);
        m_box->setPlainText(m_last);
        QTextCursor back = m_box->textCursor();
        back.setPosition(qBound(0, position, int(m_last.size())));
        m_box->setTextCursor(back);
    }

    QPlainTextEdit* m_box;
    int m_max;
    QString m_last;
    bool m_typing = false;
};

} // namespace

// Ownership passes to the box through the QObject parent.
void LimitLineInput(QPlainTextEdit* box, int maxChars)
{
    new LineLimiter(box, maxChars);
}

// A negative count takes the whole table; otherwise at most count names are taken, so 3 of a
// ten-name table gives the first three.
QStringList TableNames(const Diku::NameTable& table, int count)
{
    QStringList names;
    const int n = count < 0 ? table.count : qMin(count, table.count);
    for (int i = 0; i < n; ++i)
        names << QString::fromLatin1(table.At(i));
    return names;
}

// Each label's data is its index, so the labels must be in value order. Signals stay blocked, so
// filling fires no change handlers.
void FillEnumCombo(QComboBox* combo, const QStringList& labels, int value, const Diku::NameTable* table)
{
    const QSignalBlocker block(combo);
    combo->clear();
    for (int i = 0; i < labels.size(); ++i)
        combo->addItem(labels[i], i);
    SelectEnumValue(combo, value, table);
}

// A value with no entry gets one appended and marked, named from the table or as "Unnamed" with
// the number. A marked entry already at the end is removed first, so selecting 7 and then 9 leaves
// only the entry for 9.
void SelectEnumValue(QComboBox* combo, int value, const Diku::NameTable* table)
{
    const QSignalBlocker block(combo);
    int index = combo->findData(value);
    if (index < 0) {
        // Only one extra entry at a time: the stored value the record came with.
        const int last = combo->count() - 1;
        if (last >= 0 && combo->itemData(last, ExtraEntryRole).toBool())
            combo->removeItem(last);
        const QString text = table ? ToQ(Diku::EnumName(*table, value)) : QStringLiteral("Unnamed %1").arg(value);
        combo->addItem(text, value);
        index = combo->count() - 1;
        combo->setItemData(index, true, ExtraEntryRole);
    }
    combo->setCurrentIndex(index);
}

// Returns fallback when there is no current entry or its data is not an int.
int EnumComboValue(const QComboBox* combo, int fallback)
{
    const int index = combo->currentIndex();
    if (index < 0)
        return fallback;
    bool ok = false;
    const int v = combo->itemData(index).toInt(&ok);
    return ok ? v : fallback;
}

QString DescriptionForEdit(const std::string& stored)
{
    // Shown as stored: an edit then changes only the lines typed into (Re-wrap folds on request).
    QString text = ToQ(Diku::RemoveSuffix(stored, "\r\n"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

std::string DescriptionFromEdit(const QString& shown, const QString& opened)
{
    // An empty box stays empty: a lone line end is a present but blank text to the game (an exit
    // or a sound that answers with an empty line), and a no-op OK would change the record.
    if (shown.isEmpty())
        return std::string();
    QString text = shown;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A line typed past the fold width is folded; the lines the box was opened with stay as they
    // were, however long.
    const QStringList openedLines = opened.split(QLatin1Char('\n'));
    std::string out;
    // Each line gets its own CRLF: "a\nb" becomes "a\r\nb\r\n".
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        std::string stored = FromQ(line) + "\r\n";
        if (line.size() > DescriptionWidth && !openedLines.contains(line))
            stored = Diku::WrapText(stored, DescriptionWidth);
        out += stored;
    }
    return Diku::EnsureSuffix(out, "\r\n");
}

// Folds the whole text afresh by unwrapping and wrapping again at DescriptionWidth. LF becomes
// CRLF for the wrapping and is turned back afterwards.
QString RewrapDescription(const QString& shown)
{
    QString text = shown;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const std::string folded = Diku::WrapText(Diku::UnwrapText(FromQ(text) + "\r\n", DescriptionWidth), DescriptionWidth);
    QString back = ToQ(Diku::RemoveSuffix(folded, "\r\n"));
    back.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return back;
}

// The action belongs to the box and fires only while the box has focus. The context menu is the
// standard one with Re-wrap added, and the menu is deleted once exec returns.
void AddRewrapAction(QPlainTextEdit* box)
{
    auto* rewrap = new QAction(QStringLiteral("Re-wrap"), box);
    rewrap->setObjectName(QStringLiteral("rewrapAction"));
    rewrap->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+W")));
    rewrap->setShortcutContext(Qt::WidgetShortcut);
    rewrap->setToolTip(QStringLiteral("Fold the description anew at 72 columns"));
    QObject::connect(rewrap, &QAction::triggered, box, [box] {
        // Through the cursor, so that the fold is one step of the box's own undo.
        QTextCursor cursor(box->document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(RewrapDescription(box->toPlainText()));
    });
    box->addAction(rewrap);
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(box, &QPlainTextEdit::customContextMenuRequested, box, [box, rewrap](const QPoint& at) {
        std::unique_ptr<QMenu> menu(box->createStandardContextMenu(at));
        menu->addSeparator();
        menu->addAction(rewrap);
        menu->exec(box->mapToGlobal(at));
    });
}

// When nothing is dropped, no question is asked. At most five lines are listed: with eight
// dropped, five appear, followed by "... (3 more)".
bool ConfirmUnreadLinesDropped(QWidget* parent, const Diku::DikuItem& record, const Diku::DikuItem& edited)
{
    const std::vector<std::string> dropped = Diku::UnreadLinesDroppedBy(record, edited);
    if (dropped.empty())
        return true;
    QString lines;
    const std::size_t shown = std::min<std::size_t>(dropped.size(), 5);
    for (std::size_t i = 0; i < shown; ++i)
        lines += QStringLiteral("    ") + ToQ(dropped[i]) + QLatin1Char('\n');
    if (dropped.size() > shown)
        lines += QStringLiteral("    ... (%1 more)\n").arg(dropped.size() - shown);
    return AskYesNo(parent, QStringLiteral("This edit cannot keep %1 line(s) of the record that could not be read:\n%2"
                                           "Save the edit and drop them?")
                                .arg(dropped.size())
                                .arg(lines));
}

// Only line ends change, so a final CRLF shows as a final empty line, and LinesFromEdit turns LF
// back into CRLF without adding one.
QString LinesForEdit(const std::string& stored)
{
    QString text = ToQ(stored);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

std::string LinesFromEdit(const QString& shown)
{
    QString text = shown;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FromQ(text);
}

// Shows one line without its stored CRLF. LineFromEdit keeps an empty box empty and otherwise
// passes the text through EnsureSuffix.
QString LineForEdit(const std::string& stored)
{
    return ToQ(Diku::RemoveSuffix(stored, "\r\n"));
}

std::string LineFromEdit(const QString& shown)
{
    if (shown.isEmpty())
        return std::string();
    QString text = shown;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return Diku::EnsureSuffix(FromQ(text), "\r\n");
}

void SizeDescriptionBox(QPlainTextEdit* box, QDialog* dialog)
{
    // A fixed-pitch font makes columns on screen match the wrap width.
    QFont font(QStringLiteral("Courier"), 8);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    box->setFont(font);
    // The box shows one column more than the wrap width.
    const int x = QFontMetrics(font).horizontalAdvance(QStringLiteral("0123456789012345678"));
    // x covers 19 characters, so x * 73 / 19 gives 73 columns with less rounding. At 6 pixels a
    // character, x is 114 and w is 438, so the box is at least 463 pixels wide and the dialog is
    // widened to 513.
    const int w = (x * 73) / 19;
    box->setMinimumWidth(w + 25);
    // Leaves room for six lines plus the frame.
    box->setMinimumHeight(QFontMetrics(font).lineSpacing() * 6 + 2 * box->frameWidth() + 8);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    AddRewrapAction(box);
    if (dialog && dialog->width() < w + 75)
        dialog->resize(w + 75, dialog->height());
}

} // namespace Quorvane
