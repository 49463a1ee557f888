#pragma once
// The simulator console: a text control that is at the same time a Simulator, so everything the
// simulator says lands at the end of its own text, and the line typed after the prompt is run on Enter.

#include <QPlainTextEdit>

#include <string>

#include "Diku/Simulator.h"

namespace Quorvane {

class CSimulator : public QPlainTextEdit, public Diku::Simulator {
    Q_OBJECT
public:
    explicit CSimulator(QWidget* parent = nullptr);
    ~CSimulator() override;

    void Output(const std::string& text) override;
    // The console's changes go to the undo stack of the document holding the file.
    void Perform(std::unique_ptr<Diku::EditCommand> command, const Diku::DikuFileBase* file) override;
    void EditRoom(Diku::Room& room) override;

    // The control holds at most this many characters; reaching it purges the oldest text.
    static constexpr int TextLimit = 32767;
    static const QString PurgeMarker;

    int InputLine() const { return m_inputLine; }
    int TextLength() const;

    // The edit commands of the console and when they are available.
    bool CommandEnabled(int id) const;
    bool RunCommand(int id);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void OnEnter(QKeyEvent* event);
    // Drops old text so that `incoming` more characters fit under the limit.
    void Purge(int incoming);
    void AppendAtEnd(const QString& text);

    int m_inputLine = 0;
    QFont m_font;
};

} // namespace Quorvane
