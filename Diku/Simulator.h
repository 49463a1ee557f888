#pragma once
// The builder's command interpreter: walks the rooms of every open room file, digs and deletes
// rooms, runs a zone's resets and checks an area's texts. It knows no windows: everything it has
// to say goes through Output, which the desktop console and the terminal console implement.

#include <memory>
#include <string>
#include <vector>

#include "Diku/DikuFile.h"
#include "Diku/Asker.h"
#include "Diku/EditCommand.h"
#include "Diku/MProvider.h"
#include "Diku/Room.h"
#include "Diku/Zone.h"

namespace Diku {

class Simulator;

// The words of one command line; the first is the command as typed.
struct ArgList {
    std::vector<std::string> words;
    bool error = false;  // the line held an unterminated quoted string

    std::size_t Count() const { return words.size(); }
    const std::string& operator[](std::size_t i) const { return words[i]; }
};

struct SimCommand {
    const char* name;
    void (Simulator::*handler)(const ArgList& args);
    const char* usage;
    const char* summary;  // null for the six directions, which the general help names together
};

class Simulator : public MClient {
public:
    Simulator() = default;
    ~Simulator() override;

    void OnNotify(MProvider* source, int code, int hint) override;
    // Receives every text the simulator writes, in order, unchanged; line ends are CR LF.
    virtual void Output(const std::string& text) = 0;
    // Carries out one change of the world (dig, delete) of records of `file`. The desktop keeps
    // it for Undo in the document that holds the file; here it is applied and forgotten.
    virtual void Perform(std::unique_ptr<EditCommand> command, const DikuFileBase* file);
    // Opens the editor of a room through the asker its owner gave; without one, nothing opens.
    // The desktop shows its dialog and keeps the change for Undo.
    virtual void EditRoom(Room& room);
    void SetAsker(Asker* asker) { m_asker = asker; }

    // Runs one command line (without the prompt). The caller shows the prompt afterwards.
    void Execute(const std::string& line);
    void ShowPrompt();
    // "3001> ", or "0> " while the simulator stands nowhere.
    std::string Prompt() const;
    // printf-style; a result longer than 32767 characters is cut.
    void Print(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

    // Splits a line into words; reports an unterminated quoted string.
    ArgList SplitLine(const std::string& line);
    // Exact name first, then a unique abbreviation; prints the lookup's own messages.
    const SimCommand* FindCommand(const std::string& word);
    static const std::vector<SimCommand>& Commands();

    void GotoRoom(int vnum);
    void ShowRoom();
    // The room files of the world this simulator works in: every open one, unless the host
    // narrows it (the desktop console works in its own document only).
    virtual std::vector<DikuFile<Room>*> RoomFiles() const;
    // The current file first, then the world's room files in order of opening.
    Room* FindRoom(int vnum) const;
    DikuFile<Room>* FileOfRoom(const Room* room) const;
    static Zone* FindZone(int vnum);

    int CurrentVnum() const { return m_curVnum; }
    Room* CurrentRoom() const { return m_curRoom; }
    DikuFile<Room>* CurrentFile() const { return m_curFile; }

    void DoMove(const ArgList& args);
    void DoLook(const ArgList& args);
    void DoGoto(const ArgList& args);
    void DoDig(const ArgList& args);
    void DoEdit(const ArgList& args);
    void DoExits(const ArgList& args);
    void DoHelp(const ArgList& args);
    void DoTeleport(const ArgList& args);
    void DoDelete(const ArgList& args);
    void DoZload(const ArgList& args);
    void DoAcheck(const ArgList& args);

    // 'n' 0, 'e' 1, 's' 2, 'w' 3, 'u' 4, 'd' 5; -1 for anything else.
    static int DirectionOfLetter(char c);
    // A room number as typed: an optional sign and digits, nothing else; false for any other word.
    static bool ParseVnum(const std::string& text, int& vnum);
    // C atoi, except that a number beyond the int range gives the nearest int instead of
    // undefined behaviour.
    static int ParseInt(const std::string& text);

protected:
    int m_curVnum = 0;
    Room* m_curRoom = nullptr;
    Asker* m_asker = nullptr;
    DikuFile<Room>* m_curFile = nullptr;

private:
    void SetCurrentFile(DikuFile<Room>* file);
    // Says so when dig sent an existing exit elsewhere.
    void ReportReplacedExit(int roomVnum, int dir, int now, int earlier);
    bool NeedRoom();
};

} // namespace Diku
