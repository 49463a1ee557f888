#pragma once
// Edits one affect of an object: where it applies and by how much.

#include <memory>

#include <QDialog>

#include "Diku/Thing.h"

namespace Ui {
class CThingAffectEditor;
}

class CThingAffectEditor : public QDialog {
    Q_OBJECT
public:
    CThingAffectEditor(Diku::ThingAffect& affect, QWidget* parent);
    ~CThingAffectEditor() override;

    static bool EditAffect(Diku::ThingAffect& affect, QWidget* parent);
    void accept() override;

private:
    std::unique_ptr<Ui::CThingAffectEditor> m_ui;
    Diku::ThingAffect& m_affect;
};
