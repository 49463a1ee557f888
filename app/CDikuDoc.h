#pragma once
// The documents of the five record kinds: each owns one record file.

#include "Diku/DikuFile.h"
#include "Diku/Mobile.h"
#include "Diku/Room.h"
#include "Diku/Shop.h"
#include "Diku/Thing.h"
#include "Diku/Zone.h"
#include "Document.h"

namespace Quorvane {

class CDikuDocBase : public Document {
    Q_OBJECT
public:
    virtual Diku::DikuFileBase& File() = 0;
    std::vector<Diku::DikuFileBase*> Files() override { return {&File()}; }
    bool ReloadDocument(const QString& path) override;
    bool HoldsForeignContent() const override;

protected:
    // The file's reading problems become the document's; a failure says why.
    bool LoadFile(Diku::DikuFileBase& file, const QString& path);
    bool SaveFile(Diku::DikuFileBase& file, const QString& path);
};

template <class T>
class CDikuDoc : public CDikuDocBase {
public:
    Diku::DikuFileBase& File() override { return m_file; }
    // The platform's open step of a new document: the file starts empty, so loading adds to nothing.
    bool OnOpenDocument(const QString& path) override { return LoadFile(m_file, path); }
    bool OnSaveDocument(const QString& path) override { return SaveFile(m_file, path); }

    Diku::DikuFile<T> m_file;
};

class CRoomsDoc : public CDikuDoc<Diku::Room> {};
class CMobilesDoc : public CDikuDoc<Diku::Mobile> {};
class CThingsDoc : public CDikuDoc<Diku::Thing> {};
class CShopsDoc : public CDikuDoc<Diku::Shop> {};
class CZonesDoc : public CDikuDoc<Diku::Zone> {};

} // namespace Quorvane
