#pragma once
// Importers turn area files of other Diku-family games into records of an area.

#include <string>

#include "Diku/NameTable.h"

namespace Diku {

class AreFile;
class TextReader;

class Importer {
public:
    explicit Importer(std::string displayName) : name(std::move(displayName)) {}
    virtual ~Importer() = default;

    // Fills the area from the file at path. A file that cannot be opened leaves the area as it was.
    virtual void Import(const std::string& path, AreFile& area) = 0;

    std::string name;
};

// Reads area files of the Merc 2.2 family. Only reads Merc; never writes it.
class MercImporter : public Importer {
public:
    MercImporter();

    void Import(const std::string& path, AreFile& area) override;
    // The same import over text already in memory (CR LF already read as LF).
    void Import(TextReader& in, AreFile& area) const;

    // The one instance the application's Import command uses.
    static MercImporter& Instance();

    FlagUpdater actFlags;
    FlagUpdater affectFlags;
    FlagUpdater extraFlags;
    FlagUpdater wearFlags;
    FlagUpdater roomFlags;

    // Fixed translations of values that differ between the two games.
    static int TranslateSector(int mercSector);
    static int TranslateApply(int mercLocation);
    static int TranslateSpell(int mercSpell);
};

} // namespace Diku
