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
    // topLevel: the item hangs under no other, so its if-flag is typed (0 or negative) rather
    // than set by the tree.
    CZItemEditor(Diku::ZoneItem& item, QWidget* parent, bool topLevel = true);
    ~CZItemEditor() override;

    static bool EditItem(Diku::ZoneItem& item, QWidget* parent, bool topLevel = true);
    static QStringList CommandTexts();
    const Diku::ZoneItem& WorkingCopy() const { return m_copy; }
    void accept() override;

private:
    void ShowLetter(char letter);

    std::unique_ptr<Ui::CZItemEditor> m_ui;
    Diku::ZoneItem& m_item;
    Diku::ZoneItem m_copy;
    bool m_topLevel = true;
};
