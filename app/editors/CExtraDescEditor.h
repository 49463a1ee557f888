/*
 * EditExtraDesc runs the dialog on the stack; accept writes the changes into the referenced
 * record.
 */
#pragma once
// Edits one extra description: its keywords and its text.

#include <memory>

#include <QDialog>

#include "Diku/Room.h"

namespace Ui {
class CExtraDescEditor;
}

class CExtraDescEditor : public QDialog {
    Q_OBJECT
public:
    CExtraDescEditor(Diku::ExtraDesc& desc, QWidget* parent);
    ~CExtraDescEditor() override;

    static bool EditExtraDesc(Diku::ExtraDesc& desc, QWidget* parent);
    void accept() override;

private:
    std::unique_ptr<Ui::CExtraDescEditor> m_ui;
    // A reference, so the record must outlive the dialog.
    Diku::ExtraDesc& m_desc;
};
