/*
 * Builds a synthetic area world for benchmarks and writes it to disk. Each block adds a 10 by 10
 * grid of linked rooms, along with mobiles, objects, shops and one zone with reset items. All of
 * it is drawn from one seeded generator in a fixed order, so the same seed and block count give
 * the same world. BlocksForSize estimates the block count for a file size, and the writers put
 * files under a per-process scratch directory that is removed at exit.
 */
#include "bench/WorldGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace Bench {

namespace {

constexpr int RoomsPerBlock = 100;
constexpr int MobilesPerBlock = 30;
constexpr int ObjectsPerBlock = 40;
constexpr int ShopsPerBlock = 2;

const char* const Words[] = {"the", "old", "lane", "stone", "wall", "lantern", "shadow", "winds", "north",
    "a", "narrow", "door", "moss", "grows", "between", "cobbles", "and", "rain", "drips", "from", "eaves",
    "of", "crooked", "houses", "where", "smoke", "rises", "into", "grey", "sky", "you", "hear", "distant",
    "bells", "market", "crowd", "river", "bridge", "tower", "guard", "watches", "over", "quiet", "square"};
constexpr unsigned WordCount = sizeof(Words) / sizeof(Words[0]);

class Random {
public:
    explicit Random(unsigned seed) : state(seed * 2654435761u + 1) {}
    // Each call shifts and xors the state three times; the result depends only on the seed and on
    // how many calls came before.
    unsigned Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // n must be positive; the result lies in 0 to n-1, so Below(2001) - 1000 gives -1000 to 1000.
    int Below(int n) { return static_cast<int>(Next() % static_cast<unsigned>(n)); }

private:
    unsigned state;
};

// Words folded at about 72 columns, with CR LF between lines and after the last, as descriptions
// read from a file hold them.
std::string Prose(Random& r, int words)
{
    std::string text, line;
    for (int i = 0; i < words; ++i) {
        const std::string w = Words[r.Next() % WordCount];
        // A word starts a new line when a space and the word would take the line past 72
        // characters; the first word of a line is always kept. Zero words give just CR LF.
        if (!line.empty() && line.size() + 1 + w.size() > 72) {
            text += line + "\r\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + w;
    }
    return text + line + "\r\n";
}

std::string Phrase(Random& r, int words)
{
    std::string text;
    for (int i = 0; i < words; ++i)
        text += (i ? " " : "") + std::string(Words[r.Next() % WordCount]);
    return text;
}

void AddBlock(Diku::AreFile& area, int block, Random& r)
{
    // Block 0 is zone 100 with numbers 10000 to 10099; mobiles, objects and shops reuse the first
    // numbers of the same range.
    const int zoneVnum = 100 + block;
    const int base = zoneVnum * 100;

    for (int i = 0; i < RoomsPerBlock; ++i) {
        auto room = std::make_unique<Diku::Room>();
        room->SetVnum(base + i);
        room->SetName(Phrase(r, 3));
        room->description = Prose(r, 40 + r.Below(40));
        room->zone = zoneVnum;
        room->flags = static_cast<std::uint32_t>(r.Below(2) ? 8 : 0);
        room->sector = r.Below(7);
        // A 10 by 10 grid: east and south links, each matched by its way back.
        const int x = i % 10, y = i / 10;
        // Direction 0 leads to the row above, 1 to the next column, 2 to the row below and 3 to
        // the previous column; about one exit in eight gets a door.
        auto link = [&](int dir, int to) {
            Diku::Exit e;
            e.direction = dir;
            e.toRoom = to;
            if (r.Below(8) == 0) {
                e.description = Prose(r, 8);
                e.keywords = "door";
                e.flags = 1u;
                e.key = -1;
            }
            room->exits.push_back(e);
        };
        if (y > 0) link(0, base + i - 10);
        if (x < 9) link(1, base + i + 1);
        if (y < 9) link(2, base + i + 10);
        if (x > 0) link(3, base + i - 1);
        if (r.Below(3) == 0)
            room->extraDescs.emplace_back(Phrase(r, 2), Prose(r, 20));
        // Boxes are 50 units wide on a 75-unit pitch: room 23 sits at x 3, y 2, spanning 225 to
        // 275 across and 150 to 200 down.
        room->top = y * 75;
        room->bottom = y * 75 + 50;
        room->left = x * 75;
        room->right = x * 75 + 50;
        area.rooms.Add(std::move(room));
    }

    for (int i = 0; i < MobilesPerBlock; ++i) {
        auto mob = std::make_unique<Diku::Mobile>();
        mob->SetVnum(base + i);
        mob->SetName(Phrase(r, 2));
        mob->action = Phrase(r, 3);
        mob->view = Phrase(r, 8) + ".\r\n";
        mob->description = Prose(r, 30);
        mob->level = 1 + r.Below(50);
        mob->Standardize();
        mob->alignment = r.Below(2001) - 1000;
        mob->gold = r.Below(500);
        mob->sex = r.Below(3);
        area.mobiles.Add(std::move(mob));
    }

    for (int i = 0; i < ObjectsPerBlock; ++i) {
        auto obj = std::make_unique<Diku::Thing>();
        obj->SetVnum(base + i);
        obj->SetName(Phrase(r, 2));
        obj->action = Phrase(r, 3);
        obj->view = Phrase(r, 7) + ".";
        obj->use = "";
        obj->type = 1 + r.Below(19);
        obj->wearFlags = 1u | (1u << (1 + r.Below(14)));
        obj->values = {r.Below(10), r.Below(10), r.Below(10), 0};
        obj->weight = 1 + r.Below(20);
        obj->cost = r.Below(1000);
        obj->rent = r.Below(100);
        if (r.Below(2) == 0)
            obj->affects.push_back({1 + r.Below(20), r.Below(5) - 2});
        if (r.Below(2) == 0)
            obj->extraDescs.emplace_back(Phrase(r, 2), Prose(r, 15));
        area.objects.Add(std::move(obj));
    }

    for (int i = 0; i < ShopsPerBlock; ++i) {
        auto shop = std::make_unique<Diku::Shop>();
        shop->SetVnum(base + i);
        // The keeper is the block's mobile with the same number, and the shop stands in room 50 or
        // 51 of the block.
        shop->keeper = base + i;
        shop->room = base + 50 + i;
        shop->producing[0] = base + i;
        shop->buyProfit = 1.5;
        shop->sellProfit = 0.5;
        area.shops.Add(std::move(shop));
    }

    auto zone = std::make_unique<Diku::Zone>();
    zone->SetVnum(zoneVnum);
    zone->SetName(Phrase(r, 3));
    zone->topRoom = base + RoomsPerBlock - 1;
    zone->SetAuthor("bench");
    auto item = [&](char letter, std::initializer_list<int> args, std::string comment = {}) {
        Diku::ZoneItem z;
        z.letter = letter;
        int n = 0;
        for (int a : args)
            z.args[static_cast<std::size_t>(n++)] = a;
        z.argCount = n;
        z.comment = std::move(comment);
        zone->items.push_back(z);
    };
    // Each mobile gets an M item placing it in a random room, then E and G items naming random
    // objects of the block.
    for (int i = 0; i < MobilesPerBlock; ++i) {
        item('M', {0, base + i, 1, base + r.Below(RoomsPerBlock)}, Phrase(r, 2));
        item('E', {1, base + r.Below(ObjectsPerBlock), 1, 16});
        item('G', {1, base + r.Below(ObjectsPerBlock), 5});
    }
    for (int i = 0; i < 10; ++i)
        item('O', {0, base + r.Below(ObjectsPerBlock), 2, base + r.Below(RoomsPerBlock)});
    item('D', {0, base, 1, 1});
    area.zones.Add(std::move(zone));
}

} // namespace

void GenerateWorld(Diku::AreFile& area, int blocks, unsigned seed)
{
    Random r(seed);
    for (int b = 0; b < blocks; ++b)
        AddBlock(area, b, r);
}

int BlocksForSize(std::size_t bytes)
{
    Diku::AreFile probe;
    GenerateWorld(probe, 4);
    std::ostringstream out;
    probe.WriteArea(out);
    const std::size_t perBlock = out.str().size() / 4;
    // Rounds to the nearest count: at 50000 bytes per block, 120000 bytes gives (120000 + 25000) /
    // 50000 = 2; a request under half a block still yields 1.
    const std::size_t blocks = (bytes + perBlock / 2) / perBlock;
    return blocks < 1 ? 1 : static_cast<int>(blocks);
}

std::size_t WriteWorldFile(const std::string& path, int blocks)
{
    Diku::AreFile area;
    GenerateWorld(area, blocks);
    // A failed save ends the process with the save's message, so a caller always gets a size back.
    if (const Diku::SaveResult saved = area.Save(path); !saved.ok) {
        std::fprintf(stderr, "%s\n", saved.message.c_str());
        std::exit(1);
    }
    return std::filesystem::file_size(path);
}

std::size_t WriteRoomFile(const std::string& path, int blocks, bool reversed)
{
    Diku::AreFile area;
    GenerateWorld(area, blocks);
    std::ofstream out(path, std::ios::binary);
    const int n = area.rooms.Count();
    for (int i = 0; i < n; ++i)
        area.rooms.At(reversed ? n - 1 - i : i)->Write(out);
    out << "$~\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    return std::filesystem::file_size(path);
}

std::string ScratchPath(const std::string& name)
{
    // Built once, on the first call; naming the directory after the process id keeps concurrent
    // runs apart.
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("quorvane-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        // The handler rebuilds the path from the pid because a function passed to atexit cannot
        // capture; the error_code overload keeps a failed removal from throwing at exit.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(
                std::filesystem::temp_directory_path() / ("quorvane-bench-" + std::to_string(::getpid())), ec);
        });
        return d;
    }();
    return (dir / name).string();
}

} // namespace Bench
