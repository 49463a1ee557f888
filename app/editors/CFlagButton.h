#pragma once
// A push button that shows a flag word by the names of its set bits and edits it on a click.

#include <QPushButton>

#include "Diku/NameTable.h"

class CFlagButton : public QPushButton {
    Q_OBJECT
public:
    explicit CFlagButton(QWidget* parent = nullptr);

    // Binds the button to a flag set inside the record copy its dialog edits.
    void Bind(Diku::FlagSet* flags, bool showUnnamed = true);
    Diku::FlagSet* Flags() const { return m_flags; }
    void RefreshCaption();

    // A long caption is cut by the button rather than widening the dialog; its tool tip shows it whole.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The flag editor was confirmed: the set may have changed.
    void flagsEdited();

private:
    void OnClicked();

    Diku::FlagSet* m_flags = nullptr;
    bool m_showUnnamed = true;
};
