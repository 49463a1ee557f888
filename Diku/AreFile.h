#pragma once
// An area: the five record files of one part of the world and the combined ".are" format.

#include <array>
#include <string>
#include <vector>

#include "Diku/DikuFile.h"
#include "Diku/Mobile.h"
#include "Diku/Room.h"
#include "Diku/Shop.h"
#include "Diku/Thing.h"
#include "Diku/Zone.h"

namespace Diku {

// Codes an area adds to its files' notifications, per kind.
enum AreaOffset : int { MobileOffset = 0, RoomOffset = 3, ShopOffset = 6, ObjectOffset = 9, ZoneOffset = 12 };

class AreFile : public MClient, public MProvider {
public:
    AreFile();
    ~AreFile() override;

    void OnNotify(MProvider* source, int code, int hint) override;

    int Load(const std::string& path);
    // Reads a whole file's bytes, as Load does.
    // path, when given, names the file in reading problems.
    void LoadBytes(std::string bytes, const std::string& path = {});
    // Writes the sections in the order read, each as read where no edit touched it; records
    // and sections that are new go through the writers.
    SaveResult Save(const std::string& path) const;
    // Every section through the writers, in the canonical order.
    SaveResult SaveCanonical(const std::string& path) const;
    // Reads the sections and keeps the text around them.
    void ReadArea(TextReader& in);
    void WriteArea(std::ostream& out) const;
    void WriteCanonicalArea(std::ostream& out) const;
    void ReadLayout(TextReader& in);
    void WriteLayout(std::ostream& out) const;

    // Removes every record and forgets the text kept from reading, so that the area can be read afresh.
    void RemoveAll();
    // Set once the area was read: a save then keeps its sections and the text between them.
    bool KeepsText() const { return keepsText; }
    // The file held text but no section this reader knows (a binary file, a file of another kind).
    bool ForeignContent() const { return foreign; }

    // Declared in the order of destruction's reverse: mobiles first.
    DikuFile<Mobile> mobiles;
    DikuFile<Room> rooms;
    DikuFile<Shop> shops;
    DikuFile<Thing> objects;
    DikuFile<Zone> zones;

    // The five record files, in the order they are declared.
    std::array<DikuFileBase*, 5> Files() { return {&mobiles, &objects, &rooms, &shops, &zones}; }

private:
    enum class SectionKind { Mobiles, Objects, Rooms, Layout, Shops, Zones };
    // One section as read: the text from the end of the one before up to the end of its keyword,
    // then (records) the text before its first record and from its end mark on, or (layout) its
    // text: the rest of its keyword line, then its lines of positions.
    struct Section {
        SectionKind kind;
        std::string head;
        std::string prefix;
        std::string suffix;
        // The places among its file's records read of the records this section held.
        int firstOrder = 0;
        int endOrder = 0;
    };
    DikuFileBase* FileOf(SectionKind kind);
    const DikuFileBase* FileOf(SectionKind kind) const;
    std::string LayoutText() const;
    std::size_t LayoutFingerprint() const;
    void WriteFresh(std::ostream& out, const std::string& text) const;
    void WriteFreshRecords(std::ostream& out, const char* keyword, const DikuFileBase& file) const;

    std::vector<Section> sections;
    std::string ending;  // from "#EOF" or the first section not understood on
    std::size_t layoutAtLoad = 0;
    std::size_t bytesRead = 0;
    bool keepsText = false;
    bool crlf = false;
    bool foreign = false;
};

} // namespace Diku
