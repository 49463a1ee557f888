#pragma once
// Edits one reset command of a zone: its letter, three values labelled by letter, and comment.

#include <memory>

#include <QDialog>

#include "Diku/Zone.h"

namespace Ui {
class CZItemEditor;
}

class CZItemEditor : public QDialog {
    Q_OBJECT
public:
    CZItemEditor(Diku::ZoneItem& item, QWidget* parent);
    ~CZItemEditor() override;

    static bool EditItem(Diku::ZoneItem& item, QWidget* parent);
    static QStringList CommandTexts();
    const Diku::ZoneItem& WorkingCopy() const { return m_copy; }
    void accept() override;

private:
    void ShowLetter(char letter);

    std::unique_ptr<Ui::CZItemEditor> m_ui;
    Diku::ZoneItem& m_item;
    Diku::ZoneItem m_copy;
};
