#pragma once
// The simulator console: a text control that is at the same time a Simulator, so everything the
// simulator says lands at the end of its own text, and the line typed after the prompt is run on Enter.
// What is already written (the transcript) cannot be changed: typing, pasting and dropping always go
// to the command line at the end, wherever the caret was put to select something; Up and Down
// bring back earlier commands.

#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>

#include <string>

#include "Diku/Simulator.h"
#include "ViewCommands.h"

namespace Quorvane {

class Document;

class CSimulator : public QPlainTextEdit, public Diku::Simulator {
    Q_OBJECT
public:
    explicit CSimulator(QWidget* parent = nullptr);
    ~CSimulator() override;

    // The document whose world the console walks and edits; without one, every open room file.
    void SetDocument(Document* doc);
    std::vector<Diku::DikuFile<Diku::Room>*> RoomFiles() const override;

    void Output(const std::string& text) override;
    // The console's changes go to the undo stack of its document.
    void Perform(std::unique_ptr<Diku::EditCommand> command, const Diku::DikuFileBase* file) override;
    void EditRoom(Diku::Room& room) override;

    // The control holds at most this many characters; reaching it purges the oldest text.
    static constexpr int TextLimit = 32767;
    static const QString PurgeMarker;

    int InputLine() const { return m_inputLine; }
    int TextLength() const;
    // Where the builder's command line starts: the end of what the simulator wrote last.
    int InputStart() const;
    // The commands run so far, oldest first (repeats in a row are kept once).
    const QStringList& History() const { return m_history; }

    // The edit commands of the console and when they are available.
    bool CommandEnabled(int id) const;
    bool RunCommand(int id);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Puts the caret at the end unless it (with its whole selection) is already in the command line.
    void MoveCaretToInput();
    bool SelectionInInput() const;
    void RecallHistory(int step);
    void SetInputText(const QString& text);
    void OnEnter(QKeyEvent* event);
    // Drops old text so that `incoming` more characters fit under the limit.
    void Purge(int incoming);
    void AppendAtEnd(const QString& text);
    void BuildCommands();

    QPointer<Document> m_document;
    int m_inputLine = 0;
    QFont m_font;
    int m_inputStart = 0;
    QStringList m_history;
    int m_historyPos = 0;
    QString m_draft;  // what was typed before Up began to walk the history
    ViewCommands m_commands;
};

} // namespace Quorvane
