#pragma once
// Small helpers shared by the model tests: reading record texts held in strings and writing them back.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>
#include <sstream>
#include <string>

#include "Diku/Diku.h"

namespace DikuTest {

// Reads a record list as a stand-alone file holds it (CR LF and Ctrl-Z handled as on disk).
template <class T>
void ReadInto(Diku::DikuFile<T>& file, const std::string& text)
{
    Diku::TextReader in(Diku::TextReader::Normalize(text));
    file.ReadRecords(in);
}

// The records as their writers give them (what a changed record, or convert, writes).
template <class T>
std::string Written(const Diku::DikuFile<T>& file)
{
    std::ostringstream out;
    file.WriteCanonicalRecords(out);
    return out.str();
}

inline std::string Written(const Diku::DikuItem& item)
{
    std::ostringstream out;
    item.Write(out);
    return out.str();
}

// Reads one record from text that starts with its "#", as the file reader hands it over.
template <class T>
void ReadRecord(T& record, const std::string& text)
{
    Diku::TextReader in(text.substr(1));
    record.Read(in);
}

inline std::string Fixture(const std::string& name)
{
    return std::string(QUORVANE_FIXTURES) + "/records/" + name;
}

// A scratch directory of its own for each test that writes files.
class TempDir {
public:
    TempDir()
    {
        path = std::filesystem::temp_directory_path() /
               ("quorvane-records-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string File(const std::string& name) const { return (path / name).string(); }

private:
    static inline int counter = 0;
    std::filesystem::path path;
};

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Records every notification a provider sends.
class Recorder : public Diku::MClient {
public:
    struct Note {
        int code;
        int hint;
        bool operator==(const Note&) const = default;
    };
    explicit Recorder(Diku::MProvider* p = nullptr)
    {
        if (p)
            Watch(p);
    }
    void OnNotify(Diku::MProvider*, int code, int hint) override { notes.push_back({code, hint}); }
    std::vector<Note> notes;
};

} // namespace DikuTest
