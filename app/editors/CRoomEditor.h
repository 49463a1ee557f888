#pragma once
// The room editor: a room's texts, flags, terrain, river, teleport settings and its part lists.

#include <memory>
#include <vector>

#include <QDialog>

#include "Diku/Room.h"
#include "editors/CSTLListBox.h"
#include "editors/EditorSupport.h"

namespace Ui {
class CRoomEditor;
}

class CRoomEditor : public QDialog {
    Q_OBJECT
public:
    CRoomEditor(Diku::Room& room, QWidget* parent, const Quorvane::RecordHome& home = {});
    ~CRoomEditor() override;

    const Diku::Room& Copy() const { return m_copy; }
    void accept() override;

private:
    // Controls into the copy and the dialog's fields; false (message shown) when a check fails.
    bool TakeControls();
    void ShowFields();
    void UpdateEnabling();
    bool WriteBack();
    void Finish(int result);
    void EditExit(int element);
    void EditExtraDesc(int element);
    void EditProc(int element);
    std::vector<Quorvane::ReadOrderField> ReadOrder() const;

    std::unique_ptr<Ui::CRoomEditor> m_ui;
    Diku::Room& m_room;
    Diku::Room m_copy;
    Quorvane::RecordHome m_home;
    int m_vnum = 0;
    std::string m_name;
    QString m_openedDescription;
    std::unique_ptr<CSTLListBox<std::vector<Diku::Exit>>> m_exits;
    std::unique_ptr<CSTLListBox<std::vector<Diku::ExtraDesc>>> m_descs;
    std::unique_ptr<CSTLListBox<std::vector<Diku::String>>> m_procs;
};
