#include "CSimulator.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QUndoStack>

#include "CommandTable.h"
#include "Commands.h"
#include "Document.h"
#include "ModelText.h"
#include "Asker.h"

namespace Quorvane {

const QString CSimulator::PurgeMarker = QStringLiteral("\n*** SCROLLBACK PURGED ***\n");

namespace {

// The simulator ends lines with CR LF and the purge marker with a lone CR; the control has one
// kind of line end.
QString ToControlText(const std::string& text)
{
    QString s = FromModel(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

} // namespace

CSimulator::CSimulator(QWidget* parent) : QPlainTextEdit(parent)
{
    m_font = QFont(QStringLiteral("Courier"), 8);
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setFixedPitch(true);
    setFont(m_font);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(false);
    connect(this, &QPlainTextEdit::selectionChanged, this, [this] { CommandsChanged(DocumentView::Of(this)); });
    connect(this, &QPlainTextEdit::undoAvailable, this, [this] { CommandsChanged(DocumentView::Of(this)); });
    BuildCommands();
}

void CSimulator::BuildCommands()
{
    // Only the command line can lose text.
    auto inputSelected = [this] { return textCursor().hasSelection() && SelectionInInput(); };
    m_commands.Add(ID_EDIT_CLEAR, [this] { textCursor().removeSelectedText(); }, inputSelected);
    m_commands.Add(ID_EDIT_CUT, [this] { cut(); }, inputSelected);
    m_commands.Add(ID_EDIT_COPY, [this] { copy(); }, [this] { return textCursor().hasSelection(); });
    m_commands.Add(
        ID_EDIT_PASTE,
        [this] {
            MoveCaretToInput();
            paste();
        },
        [] {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            return data && data->hasText();
        });
    m_commands.Add(ID_EDIT_SELECT_ALL, [this] {
        selectAll();
        ensureCursorVisible();
    });
    // Typing on the command line first, then the document's edits, the console's own among them.
    m_commands.Add(
        ID_EDIT_UNDO,
        [this] {
            if (document()->isUndoAvailable())
                undo();
            else
                m_document->UndoStack()->undo();
        },
        [this] { return document()->isUndoAvailable() || (m_document && m_document->UndoStack()->canUndo()); });
}

CSimulator::~CSimulator() = default;

void CSimulator::SetDocument(Document* doc)
{
    m_document = doc;
}

std::vector<Diku::DikuFile<Diku::Room>*> CSimulator::RoomFiles() const
{
    if (!m_document)
        return Simulator::RoomFiles();
    std::vector<Diku::DikuFile<Diku::Room>*> rooms;
    for (Diku::DikuFileBase* f : m_document->Files())
        if (auto* r = dynamic_cast<Diku::DikuFile<Diku::Room>*>(f))
            rooms.push_back(r);
    return rooms;
}

void CSimulator::Perform(std::unique_ptr<Diku::EditCommand> command, const Diku::DikuFileBase* file)
{
    if (m_document)
        m_document->Perform(std::move(command));
    else
        PerformEdit(file, std::move(command));
}

void CSimulator::EditRoom(Diku::Room& room)
{
    room.Edit(AskerOf(this), this);
}

int CSimulator::TextLength() const
{
    return document()->characterCount() - 1;
}

void CSimulator::AppendAtEnd(const QString& text)
{
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    setTextCursor(c);
    ensureCursorVisible();
    // What the simulator writes is not the builder's typing: it is not undoable.
    document()->setUndoRedoEnabled(false);
    c.insertText(text);
    document()->setUndoRedoEnabled(true);
    setTextCursor(c);
    ensureCursorVisible();
    m_inputStart = TextLength();
}

int CSimulator::InputStart() const
{
    return std::min(m_inputStart, TextLength());
}

bool CSimulator::SelectionInInput() const
{
    return textCursor().selectionStart() >= InputStart();
}

void CSimulator::MoveCaretToInput()
{
    if (SelectionInInput())
        return;
    QTextCursor c = textCursor();
    c.movePosition(QTextCursor::End);
    setTextCursor(c);
    ensureCursorVisible();
}

void CSimulator::SetInputText(const QString& text)
{
    QTextCursor c(document());
    c.setPosition(InputStart());
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.insertText(text);
    setTextCursor(c);
    ensureCursorVisible();
}

void CSimulator::RecallHistory(int step)
{
    if (m_history.isEmpty())
        return;
    QTextCursor c(document());
    c.setPosition(InputStart());
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    if (m_historyPos >= m_history.size())
        m_draft = c.selectedText();
    const int pos = std::clamp(m_historyPos + step, 0, static_cast<int>(m_history.size()));
    if (pos == m_historyPos)
        return;
    m_historyPos = pos;
    SetInputText(pos < m_history.size() ? m_history[pos] : m_draft);
}

void CSimulator::Output(const std::string& text)
{
    QString s = ToControlText(text);
    if (TextLength() + s.size() > TextLimit) {
        // Of a text longer than the whole control only its end can stay, as after any purge.
        const auto room = TextLimit - PurgeMarker.size();
        if (s.size() > room)
            s = s.right(room);
        Purge(static_cast<int>(s.size()));
    }
    AppendAtEnd(s);
}

void CSimulator::Purge(int incoming)
{
    QTextDocument* doc = document();
    // Keep the last command line and the line before it; older text goes.
    int keepFrom;
    if (m_inputLine > 0) {
        keepFrom = doc->findBlockByNumber(m_inputLine - 1).position();
    } else {
        keepFrom = textCursor().block().position();
    }
    doc->setUndoRedoEnabled(false);
    if (keepFrom > 0) {
        QTextCursor c(doc);
        c.setPosition(keepFrom, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    m_inputLine = 0;
    // One command whose output alone fills the control: drop from the front what still does not fit.
    const int excess = TextLength() + static_cast<int>(PurgeMarker.size()) + incoming - TextLimit;
    if (excess > 0) {
        QTextCursor c(doc);
        c.setPosition(std::min(excess, TextLength()), QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    doc->setUndoRedoEnabled(true);
    AppendAtEnd(PurgeMarker);
}

void CSimulator::keyPressEvent(QKeyEvent* event)
{
    const auto mods = event->modifiers() & ~(Qt::KeypadModifier);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        OnEnter(event);
        return;
    }
    // The text box would take the key for its own Undo; with no typing left to take back, the key
    // undoes the console's (and the document's) edits as the menu item does.
    if (event->matches(QKeySequence::Undo) && !document()->isUndoAvailable()) {
        if (m_document && m_document->UndoStack()->canUndo())
            m_document->UndoStack()->undo();
        return;
    }
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && mods == Qt::NoModifier) {
        RecallHistory(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    // Keys that only move the caret, select or copy work anywhere; every key that would change the
    // text works on the command line.
    const bool changesText = !event->text().isEmpty() || event->key() == Qt::Key_Backspace ||
                             event->key() == Qt::Key_Delete || event->matches(QKeySequence::Paste) ||
                             event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Undo) ||
                             event->matches(QKeySequence::Redo);
    if (changesText && !event->matches(QKeySequence::Copy) && !event->matches(QKeySequence::SelectAll)) {
        MoveCaretToInput();
        const QTextCursor c = textCursor();
        // The prompt is transcript too: deleting stops at the command line's start.
        if (event->key() == Qt::Key_Backspace && !c.hasSelection() && c.position() <= InputStart())
            return;
        if (event->key() == Qt::Key_Backspace && !c.hasSelection() && (mods & Qt::ControlModifier)) {
            QTextCursor word = c;
            word.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
            if (word.selectionStart() < InputStart())
                word.setPosition(InputStart(), QTextCursor::KeepAnchor);
            word.removeSelectedText();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
    if (TextLength() > TextLimit)
        Purge(0);
}

void CSimulator::insertFromMimeData(const QMimeData* source)
{
    MoveCaretToInput();
    QPlainTextEdit::insertFromMimeData(source);
    if (TextLength() > TextLimit)
        Purge(0);
}

void CSimulator::OnEnter(QKeyEvent*)
{
    // The command is always the last line, wherever the caret stands.
    m_inputLine = document()->blockCount() - 1;
    const QString line = document()->lastBlock().text().left(TextLimit);
    // A plain line break at the end, also for Shift+Enter (which would otherwise break the line
    // inside one paragraph), and never inside the transcript.
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
    end.insertText(QStringLiteral("\n"));
    const int prompt = line.indexOf(QLatin1Char('>'));
    const QString command = prompt >= 0 ? line.mid(prompt + 1) : line;
    const QString remembered = command.trimmed();
    if (!remembered.isEmpty() && (m_history.isEmpty() || m_history.last() != remembered))
        m_history << remembered;
    m_historyPos = static_cast<int>(m_history.size());
    m_draft.clear();
    Execute(ToModel(command));
    ShowPrompt();
}

bool CSimulator::CommandEnabled(int id) const
{
    return m_commands.Enabled(id);
}

bool CSimulator::RunCommand(int id)
{
    return m_commands.Run(id);
}

} // namespace Quorvane
