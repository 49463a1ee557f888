#pragma once
// Edits one exit of a room: direction, door keywords, destination, key, flags and description.

#include <memory>

#include <QDialog>

#include "Diku/Room.h"

namespace Ui {
class CExitEditor;
}

class CExitEditor : public QDialog {
    Q_OBJECT
public:
    CExitEditor(Diku::Exit& exit, QWidget* parent);
    ~CExitEditor() override;

    // Runs the editor on the exit; true when it ended with OK.
    static bool EditExit(Diku::Exit& exit, QWidget* parent);
    void accept() override;

private:
    std::unique_ptr<Ui::CExitEditor> m_ui;
    Diku::Exit& m_exit;
    Diku::Exit m_copy;
};
