/*
 * Declares the shop dialog. It keeps a reference to the shop being edited and a copy that holds
 * every change until Finish writes it back.
 */
#pragma once
// The shop editor: keeper, room, produced objects, traded types, prices, messages and hours.

#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "Diku/Shop.h"
#include "editors/EditorSupport.h"

class QPlainTextEdit;

namespace Ui {
class CShopEditor;
}

class CShopEditor : public QDialog {
    Q_OBJECT
public:
    CShopEditor(Diku::Shop& shop, QWidget* parent, const Quorvane::RecordHome& home = {});
    ~CShopEditor() override;

    const Diku::Shop& Copy() const { return m_copy; }
    void accept() override;

private:
    bool TakeControls();
    void ShowFields();
    void Finish(int result);
    std::vector<Quorvane::ReadOrderField> ReadOrder() const;

    struct Message {
        QPlainTextEdit* box;
        // Pointer to the std::string member of Shop that the box shows and saves.
        std::string Diku::Shop::*field;
    };

    std::unique_ptr<Ui::CShopEditor> m_ui;
    Diku::Shop& m_shop;
    Diku::Shop m_copy;
    Quorvane::RecordHome m_home;
    // The working vnum, applied to the copy only in Finish.
    int m_vnum = 0;
    std::vector<Message> m_messages;
};
