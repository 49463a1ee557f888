/*
 * Interprets builder commands typed at a console. Execute splits a line into words and FindCommand
 * resolves the first word against the Commands table, by exact name or by unique prefix. The
 * matching handler is then called through its member pointer. Moving goes through GotoRoom, which
 * sets m_curRoom, m_curVnum and m_curFile together and watches both the room and its file.
 * OnNotify can then clear them when the room is deleted, destroyed or renumbered, or when the file
 * goes away. Dig and delete build EditCommands and hand them to Perform, which hosts may override
 * to keep them for Undo.
 */
#include "Diku/Simulator.h"

#include "Diku/FieldRules.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Diku {

namespace {

// The default C locale's classes, whatever locale the host program has switched to.
bool IsSpace(char c)
{
    // These are the six characters that isspace accepts in the C locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// All six direction entries share this usage text.
const char* const MoveUsage = "usage: n|e|s|w|u|d\r\n  Move one room in the requested direction\r\n";

// Map positions are int; a shift from a position near the limits stays at the limit.
int Shift(int value, int by)
{
    // Two ints add in long long without overflow. For example, INT_MAX - 10 shifted by 75 clamps
    // to INT_MAX.
    const long long v = static_cast<long long>(value) + by;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

} // namespace

const std::vector<SimCommand>& Simulator::Commands()
{
    // FindCommand tries exact names first, so "e", "s" and "d" always mean east, south and down
    // rather than edit, exits, dig or delete. The entry "acheck [verbose]" has no exact match for
    // "acheck", but "acheck" still matches it as a prefix. The general help lists the summaries in
    // this order.
    static const std::vector<SimCommand> table = {
        {"n", &Simulator::DoMove, MoveUsage, nullptr},
        {"e", &Simulator::DoMove, MoveUsage, nullptr},
        {"s", &Simulator::DoMove, MoveUsage, nullptr},
        {"w", &Simulator::DoMove, MoveUsage, nullptr},
        {"u", &Simulator::DoMove, MoveUsage, nullptr},
        {"d", &Simulator::DoMove, MoveUsage, nullptr},
        {"look", &Simulator::DoLook, "usage: look\r\n  Re-display the current room.\r\n",
         "    look -\tLook around the current room\r\n"},
        {"goto", &Simulator::DoGoto, "usage: goto <room#>\r\n  Move to the indicated room\r\n",
         "    goto -\tZap to an existing room\r\n"},
        {"dig", &Simulator::DoDig,
         "usage: dig <dir>[/<rdir>] #<room>|\"name\"\r\n"
         "  Create an exit in the direction <dir>, if /<rdir> is also\r\n"
         "specified then a return exit will be created.  If #<VNUM> is\r\n"
         "given then the exit will be created to an already existing\r\n"
         "room.  If \"name\" is given then a new room will be created\r\n"
         "with the given name.  Note that if name consists of multiple\r\n"
         "rooms then it must be quoted with \"\r\n",
         "    dig -\tCreate a new exit\r\n"},
        {"edit", &Simulator::DoEdit, "usage: edit\r\n  Open a room editor on the current room.\r\n",
         "    edit -\tOpen a room editor on the current room\r\n"},
        {"exits", &Simulator::DoExits, "usage: exits\r\n  Display a list of valid exits from the room.\r\n",
         "    exits -\tDisplay exits from the current room\r\n"},
        {"help", &Simulator::DoHelp,
         "usage: help [topic ...]\r\n  Display this message or help on a particular command\r\n",
         "    help -\tgeneral help or help on a command\r\n"},
        {"teleport", &Simulator::DoTeleport,
         "usage: teleport\r\n"
         "  If the current room is a teleport room, teleport as specified\r\n"
         "by the rooms teleport flags and destination.\r\n",
         "    teleport - follow a teleport\r\n"},
        {"delete", &Simulator::DoDelete, "usage: delete <r#>\r\n  Deletes the current room.\r\n",
         "    delete - delete the current room\r\n"},
        {"zload", &Simulator::DoZload,
         "usage: zload [<z#>]\r\n"
         "  Process the designated zone, loading the monsters and objects\r\n"
         "just as they would normally be loaded.  If no zone is designated\r\n"
         "an attempt will be made to find the zone corresponding to the\r\n"
         "current room.\r\n",
         "    zload -  load objects and mobiles in a zone\r\n"},
        {"acheck [verbose]", &Simulator::DoAcheck,
         "usage: acheck [verbose]\r\n"
         "  Checks the area for common mistakes and bugs, it uses the area\r\n"
         "associated with the current room.  Verbose causes messages more\r\n"
         "likely to be wrong to be shown\r\n",
         "    acheck [verbose]-  checks the area file for common mistakes\r\n"},
    };
    return table;
}

Simulator::~Simulator()
{
    // These undo the Watch calls made in GotoRoom and SetCurrentFile.
    if (m_curRoom)
        Unwatch(m_curRoom);
    if (m_curFile)
        Unwatch(m_curFile);
}

void Simulator::Perform(std::unique_ptr<EditCommand> command, const DikuFileBase*)
{
    // The base version applies the change at once and keeps nothing for Undo.
    ApplyAndForget(std::move(command));
}

void Simulator::EditRoom(Room& room)
{
    if (m_asker)
        room.Edit(*m_asker, nullptr);
}

void Simulator::OnNotify(MProvider* source, int code, int hint)
{
    // The room is checked before the file, so a notice from the current room never reaches the
    // file branches.
    if (source == m_curRoom && m_curRoom) {
        if (code == NotifyCode::Destroyed) {
            Print("current room %d deleted!\r\n", m_curVnum);
            m_curVnum = 0;
            m_curRoom = nullptr;
        } else if (code == NotifyCode::Changed && (hint & HintVnum)) {
            // An editor or the renumbering gave the room a new number: the prompt and the return
            // exits dug from here must use it.
            m_curVnum = m_curRoom->GetVnum();
        }
    } else if (source == m_curFile && m_curFile && code == NotifyCode::Destroyed) {
        // The file went away with its document; searching it first would read freed memory.
        m_curFile = nullptr;
    } else if (source == m_curFile && m_curRoom && code == NotifyCode::ItemRemoving && !m_curFile->Moving() &&
               hint == m_curFile->IndexOf(m_curRoom)) {
        // A deleted room is kept for Undo rather than destroyed; for the console it is gone all
        // the same.
        Print("current room %d deleted!\r\n", m_curVnum);
        // The room object outlives its removal, so it must be unwatched here.
        Unwatch(m_curRoom);
        m_curVnum = 0;
        m_curRoom = nullptr;
    }
}

void Simulator::Print(const char* format, ...)
{
    // vsnprintf returns the length the whole text needed. Clamping it to size - 1 cuts the result,
    // so n = 40000 prints 32767 characters.
    char buffer[32768];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // A negative result is a formatting error, and nothing is printed.
    if (n < 0)
        return;
    Output(std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1)));
}

std::string Simulator::Prompt() const
{
    return std::to_string(m_curVnum) + "> ";
}

void Simulator::ShowPrompt()
{
    Print("%d> ", m_curVnum);
}

int Simulator::DirectionOfLetter(char c)
{
    switch (c) {
    case 'n': return 0;
    case 'e': return 1;
    case 's': return 2;
    case 'w': return 3;
    case 'u': return 4;
    case 'd': return 5;
    default: return -1;
    }
}

bool Simulator::ParseVnum(const std::string& text, int& vnum)
{
    // A sign counts only when more follows. "" and "-" give false, "+12" gives 12, and "12a" gives
    // false.
    std::size_t i = text.size() > 1 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i >= text.size())
        return false;
    for (std::size_t j = i; j < text.size(); ++j)
        if (!IsDigit(text[j]))
            return false;
    // ParseInt clamps, so "99999999999" gives INT_MAX.
    vnum = ParseInt(text);
    return true;
}

int Simulator::ParseInt(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    // The cap of INT_MAX + 1 lets "-2147483648" become INT_MIN exactly, and capping at each digit
    // keeps the long long from overflowing. Digits stop at the first other character, so "12abc"
    // gives 12 and "abc" gives 0.
    const long long limit = static_cast<long long>(INT_MAX) + 1;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        value = std::min(limit, value * 10 + (text[i] - '0'));
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

ArgList Simulator::SplitLine(const std::string& line)
{
    ArgList result;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (true) {
        while (i < n && IsSpace(line[i]))
            ++i;
        if (i >= n)
            break;
        // A quoted word ends at a quote that no backslash precedes. The backslash stays in the
        // word, so "a\"b" gives a\"b, and "" gives an empty word.
        if (line[i] == '"') {
            const std::size_t start = ++i;
            while (i < n && !(line[i] == '"' && line[i - 1] != '\\'))
                ++i;
            // The words already split are kept, but the error makes Execute ignore the whole line.
            if (i >= n) {
                Print("Unterminated string\r\n");
                result.error = true;
                break;
            }
            result.words.push_back(line.substr(start, i - start));
            // Skipping the closing quote lets text right after it start a new word: "ab"cd gives
            // ab and cd.
            ++i;
        } else {
            const std::size_t start = i;
            while (i < n && !IsSpace(line[i]))
                ++i;
            result.words.push_back(line.substr(start, i - start));
        }
    }
    return result;
}

const SimCommand* Simulator::FindCommand(const std::string& word)
{
    const SimCommand* candidate = nullptr;
    bool ambiguous = false;
    for (const SimCommand& c : Commands()) {
        if (word == c.name)
            return &c;
        // A word longer than the name, or one differing within its own length, is no prefix.
        if (std::strncmp(word.c_str(), c.name, word.size()) != 0 || word.size() > std::strlen(c.name))
            continue;
        if (ambiguous) {
            Print(", %s", c.name);
        } else if (candidate) {
            // Messages build one line, such as "Ambiguous Command: a , b, c", which the final
            // "\r\n" ends.
            Print("Ambiguous Command: %s , %s", candidate->name, c.name);
            ambiguous = true;
            // Clearing the candidate makes an ambiguous word return null even if no further entry
            // matches.
            candidate = nullptr;
        } else {
            candidate = &c;
        }
    }
    if (ambiguous) {
        Print("\r\n");
        return nullptr;
    }
    if (candidate)
        return candidate;
    Print("Unknown command: %s\r\n", word.c_str());
    return nullptr;
}

void Simulator::Execute(const std::string& line)
{
    const ArgList args = SplitLine(line);
    if (args.error || args.words.empty())
        return;
    // The handler is a pointer to member, called on this simulator with all the words, including
    // the command's own.
    if (const SimCommand* c = FindCommand(args[0]))
        (this->*(c->handler))(args);
}

std::vector<DikuFile<Room>*> Simulator::RoomFiles() const
{
    return OpenFiles<Room>::List();
}

Room* Simulator::FindRoom(int vnum) const
{
    // The current file is searched first only while it is still among RoomFiles. A number present
    // in two files then resolves to the room in the current file.
    const std::vector<DikuFile<Room>*> world = RoomFiles();
    if (m_curFile && std::find(world.begin(), world.end(), m_curFile) != world.end())
        if (Room* r = m_curFile->Find(vnum))
            return r;
    for (DikuFile<Room>* f : world)
        if (Room* r = f->Find(vnum))
            return r;
    return nullptr;
}

DikuFile<Room>* Simulator::FileOfRoom(const Room* room) const
{
    if (!room)
        return nullptr;
    for (DikuFile<Room>* f : RoomFiles())
        if (f->IndexOf(room) >= 0)
            return f;
    return nullptr;
}

Zone* Simulator::FindZone(int vnum)
{
    return FindAnyVnum<Zone>(vnum);
}

void Simulator::SetCurrentFile(DikuFile<Room>* file)
{
    // Setting the same file again keeps the existing watch rather than unwatching and rewatching
    // it.
    if (file == m_curFile)
        return;
    if (m_curFile)
        Unwatch(m_curFile);
    m_curFile = file;
    if (m_curFile)
        Watch(m_curFile);
}

void Simulator::GotoRoom(int vnum)
{
    // When no room has the number, the current room, file and number stay as they were.
    Room* room = FindRoom(vnum);
    if (!room) {
        Print("%d: No Such Room\r\n", vnum);
        return;
    }
    // The old room is unwatched before the new one is watched, so only one room is watched at a
    // time.
    if (m_curRoom)
        Unwatch(m_curRoom);
    m_curVnum = vnum;
    m_curRoom = room;
    SetCurrentFile(FileOfRoom(room));
    Watch(m_curRoom);
    ShowRoom();
}

void Simulator::ShowRoom()
{
    if (!m_curRoom)
        return;
    Print("#%d %s\r\n", m_curRoom->GetVnum(), m_curRoom->NameRef().c_str());
    // A room with no flags set shows "NONE".
    const std::string flags = m_curRoom->flags.Value() ? m_curRoom->flags.NameList(true) : std::string("NONE");
    Print("%s: %s\r\n", m_curRoom->sector.Name().c_str(), flags.c_str());
    Output(m_curRoom->Describe(Look));
}

bool Simulator::NeedRoom()
{
    if (m_curRoom)
        return true;
    Print("You ain't nowhere yet!\r\n");
    return false;
}

void Simulator::DoMove(const ArgList& args)
{
    if (!NeedRoom())
        return;
    // Only the first letter of the command word picks the direction.
    const int dir = args[0].empty() ? -1 : DirectionOfLetter(args[0][0]);
    const Exit* exit = dir < 0 ? nullptr : m_curRoom->FindExit(dir);
    if (!exit) {
        Print("You can't go that way\r\n");
        return;
    }
    // An exit to a number with no room prints "No Such Room" and leaves the simulator where it
    // was.
    GotoRoom(exit->toRoom);
}

void Simulator::DoLook(const ArgList& args)
{
    if (!NeedRoom())
        return;
    if (args.Count() == 1) {
        ShowRoom();
        return;
    }
    // Each further word is searched inside the item found before it: "look chest key" finds the
    // chest in the room, then the key in the chest.
    const DikuItem* item = m_curRoom;
    for (std::size_t i = 1; i < args.Count(); ++i) {
        const DikuItem* found = item->FindContent(args[i]);
        if (!found) {
            Print("Can't find %s in %s\r\n", args[i].c_str(), item->NameRef().c_str());
            return;
        }
        item = found;
    }
    Output(item->Describe(Look));
}

void Simulator::DoGoto(const ArgList& args)
{
    if (args.Count() < 2) {
        Print("Go to where?\r\n");
        return;
    }
    // A word that is not a number parses as 0, so "goto x" tries room 0.
    GotoRoom(ParseInt(args[1]));
}

void Simulator::DoDig(const ArgList& args)
{
    if (!NeedRoom())
        return;
    // Example: "dig n/s #3001" or "dig e "Dark Hall"".
    if (args.Count() != 3) {
        Print("usage: dig <dir>[/<rev] #<room>|\"<room name>\"\r\n");
        return;
    }
    const std::string& dirWord = args[1];
    const int dir = dirWord.empty() ? -1 : DirectionOfLetter(dirWord[0]);
    // A direction word whose first letter is not one of neswud ends the command with no message.
    if (dir < 0)
        return;
    int back = -1;
    const std::size_t slash = dirWord.find('/');
    if (slash != std::string::npos) {
        // "n/s" gives back = 2 (south), while "n/" or "n/x" ends the command with no message.
        back = slash + 1 < dirWord.size() ? DirectionOfLetter(dirWord[slash + 1]) : -1;
        if (back < 0)
            return;
    }

    const std::string& target = args[2];
    const std::string from = "#" + std::to_string(m_curVnum);
    // All parts of the dig go into one composite, so Perform receives them as a single change.
    auto dig = std::make_unique<CompositeCommand>("Dig " + EnumName(DirectionNames, dir) + " from " + from);
    if (!target.empty() && target[0] == '#') {
        const int vnum = ParseInt(target.substr(1));
        Room* to = FindRoom(vnum);
        if (!to) {
            Print("No such room: #%d\r\n", vnum);
            return;
        }
        auto there = std::make_unique<SetExitCommand>(*m_curRoom, dir, vnum);
        // This is taken before the command is performed, while the exit still has the destination
        // it had.
        const int earlier = there->EarlierDestination();
        dig->Add(std::move(there));
        int earlierBack = -1;
        if (back >= 0) {
            // The return exit is set on the target room and leads back to the current room's
            // number.
            auto home = std::make_unique<SetExitCommand>(*to, back, m_curVnum);
            earlierBack = home->EarlierDestination();
            dig->Add(std::move(home));
        }
        Perform(std::move(dig), FileOfRoom(m_curRoom));
        ReportReplacedExit(m_curVnum, dir, vnum, earlier);
        if (back >= 0)
            ReportReplacedExit(vnum, back, m_curVnum, earlierBack);
        return;
    }

    DikuFile<Room>* file = FileOfRoom(m_curRoom);
    if (!file) {
        Print("internal error: unknown room\r\n");
        return;
    }
    // The new room takes the number after the file's last; past the largest int there is none.
    if (file->Count() > 0 && file->At(file->Count() - 1)->GetVnum() == INT_MAX) {
        Print("No room number left after #%d\r\n", INT_MAX);
        return;
    }
    auto room = std::make_unique<Room>();
    room->SetVnum(file->NextVnum());
    // The quoted target becomes the new room's name.
    room->SetName(target);
    // Only the first problem is printed, and nothing has been changed yet.
    const std::vector<FieldProblem> problems = CheckFields(*room, nullptr);
    if (!problems.empty()) {
        Print("%s\r\n", problems.front().Text().c_str());
        return;
    }

    const Room& here = *m_curRoom;
    // The new room sits one 75-unit step from this one. Digging north from top 150, bottom 225
    // gives top 75, bottom 150. Up moves one level higher and north-east; down moves one level
    // lower and south-west.
    int level = here.level, top = here.top, bottom = here.bottom, left = here.left, right = here.right;
    int down = 0, east = 0, up = 0;  // steps of 75 map units
    switch (dir) {
    case 0: down = -1; break;
    case 1: east = 1; break;
    case 2: down = 1; break;
    case 3: east = -1; break;
    case 4: down = -1; east = 1; up = 1; break;
    case 5: down = 1; east = -1; up = -1; break;
    }
    room->SetLayout(Shift(level, up), Shift(top, 75 * down), Shift(bottom, 75 * down), Shift(left, 75 * east),
                    Shift(right, 75 * east));
    // The return exit is part of the new record before it is added.
    if (back >= 0)
        room->SetExit(back, m_curVnum);
    const int vnum = room->GetVnum();
    dig->Add(std::make_unique<AddRecordCommand>(*file, std::move(room), "Dig"));
    auto there = std::make_unique<SetExitCommand>(*m_curRoom, dir, vnum);
    const int earlier = there->EarlierDestination();
    dig->Add(std::move(there));
    Perform(std::move(dig), file);
    ReportReplacedExit(m_curVnum, dir, vnum, earlier);
    Print("Room %d created\r\n", vnum);
}

void Simulator::ReportReplacedExit(int roomVnum, int dir, int now, int earlier)
{
    // A negative value means no exit there before; an equal value means it already led to the same
    // room.
    if (earlier < 0 || earlier == now)
        return;
    Print("Exit %s of #%d now leads to #%d; it led to #%d.\r\n", EnumName(DirectionNames, dir).c_str(), roomVnum, now,
          earlier);
}

void Simulator::DoEdit(const ArgList&)
{
    if (m_curRoom)
        EditRoom(*m_curRoom);
}

void Simulator::DoExits(const ArgList&)
{
    if (!NeedRoom())
        return;
    if (m_curRoom->exits.empty()) {
        Print("No Exits\r\n");
        return;
    }
    Print("Exits:\r\n");
    for (const Exit& e : m_curRoom->exits) {
        // A direction outside the table shows as its number.
        const char* known = DirectionNames.At(e.direction);
        const std::string dir = known ? std::string(known) : std::to_string(e.direction);
        const Room* to = FindRoom(e.toRoom);
        const std::string toName = to ? to->GetName() : std::string(">>NONEXISTANT<<");
        FlagSet shown = e.flags;
        shown = m_curRoom->doors.Shown(e);
        // %-5.5s pads or cuts the direction name to exactly five characters.
        Print("%-5.5s -- %s (%d) <%s>\r\n", dir.c_str(), toName.c_str(), e.toRoom, shown.NameList(true).c_str());
    }
}

void Simulator::DoHelp(const ArgList& args)
{
    if (args.Count() == 1) {
        Print("  The following commands are available:\r\n");
        Print("    <dir> -     Move in the requested direction: neswud\r\n");
        for (const SimCommand& c : Commands())
            if (c.summary)
                Output(c.summary);
        Print("  For more help on any of the above use \"help <cmd>\"\r\n"
              "  Command may be abbreviated to a non-ambiguous abbreviation.\r\n");
        return;
    }
    // Each topic is resolved like a command word, so unknown or ambiguous topics print the
    // lookup's messages.
    for (std::size_t i = 1; i < args.Count(); ++i)
        if (const SimCommand* c = FindCommand(args[i]))
            Output(c->usage);
}

void Simulator::DoTeleport(const ArgList&)
{
    if (!NeedRoom())
        return;
    // A teleRoom of 0 counts as no destination.
    if (m_curRoom->teleRoom != 0)
        GotoRoom(m_curRoom->teleRoom);
    else
        Print("This is not a teleport room yet.\r\n");
}

void Simulator::DoDelete(const ArgList& args)
{
    // Alone, the command deletes the current room, as its help says.
    if (args.Count() == 1) {
        if (!NeedRoom())
            return;
        // These are copied first because the removal can reach OnNotify, which sets m_curVnum to 0
        // and m_curRoom to null.
        const int vnum = m_curVnum;
        DikuFile<Room>* file = FileOfRoom(m_curRoom);
        if (!file) {
            Print("room %d has no file?!?\r\n", vnum);
            return;
        }
        Perform(std::make_unique<RemoveRecordCommand>(*file, *m_curRoom, "Delete"), file);
        Print("room %d deleted\r\n", vnum);
        return;
    }
    for (std::size_t i = 1; i < args.Count(); ++i) {
        int vnum = 0;
        // A word that is not a number would read as room 0, "The Void" of most worlds.
        if (!ParseVnum(args[i], vnum)) {
            Print("%s: not a room number\r\n", args[i].c_str());
            continue;
        }
        Room* room = nullptr;
        // Unlike FindRoom, this search does not try the current file first; the first file in
        // RoomFiles order that holds the number wins.
        for (DikuFile<Room>* f : RoomFiles())
            if ((room = f->Find(vnum)) != nullptr)
                break;
        if (!room) {
            Print("room %d doesn't exist\r\n", vnum);
            continue;
        }
        DikuFile<Room>* file = FileOfRoom(room);
        if (!file) {
            Print("room %d has no file?!?\r\n", vnum);
            continue;
        }
        Perform(std::make_unique<RemoveRecordCommand>(*file, *room, "Delete"), file);
        Print("room %d deleted\r\n", vnum);
    }
}

} // namespace Diku
