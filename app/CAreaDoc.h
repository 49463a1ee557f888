#pragma once
// The document of an area file: it owns the whole area, all five record files and the room layout.

#include <memory>

#include "Diku/AreFile.h"
#include "Document.h"

namespace Quorvane {

class CAreaDoc : public Document {
    Q_OBJECT
public:
    CAreaDoc();
    ~CAreaDoc() override;

    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;
    Diku::AreFile* AreaFile() override { return m_area.get(); }
    bool ReloadDocument(const QString& path) override;
    bool HoldsForeignContent() const override { return m_area->ForeignContent(); }

    Diku::AreFile& Area() { return *m_area; }

private:
    std::unique_ptr<Diku::AreFile> m_area;
};

} // namespace Quorvane
