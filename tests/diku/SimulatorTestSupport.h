#pragma once
// A simulator that keeps what it writes, and small builders of rooms for the simulator tests.

#include <memory>
#include <string>

#include "Diku/Diku.h"
#include "Diku/Simulator.h"

namespace SimTest {

class RecordingSimulator : public Diku::Simulator {
public:
    void Output(const std::string& text) override { output += text; }
    // Runs a line and returns what it wrote.
    std::string Run(const std::string& line)
    {
        output.clear();
        Execute(line);
        return output;
    }
    std::string output;
};

inline Diku::Room* AddRoom(Diku::DikuFile<Diku::Room>& file, int vnum, const std::string& name,
                           const std::string& description = std::string())
{
    auto room = std::make_unique<Diku::Room>();
    room->SetVnum(vnum);
    room->SetName(name);
    room->description = description;
    return static_cast<Diku::Room*>(file.Add(std::move(room)));
}

inline void AddExit(Diku::Room& room, int direction, int toRoom, unsigned flags = 0,
                    const std::string& keywords = std::string())
{
    Diku::Exit e;
    e.direction = direction;
    e.toRoom = toRoom;
    e.flags = flags;
    e.keywords = keywords;
    room.exits.push_back(e);
}

} // namespace SimTest
