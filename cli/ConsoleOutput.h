#pragma once
// The simulator writes CR LF like the desktop console; a terminal and a transcript file want LF.

#include <ostream>
#include <string>

namespace Quorvane {

class LineFeedWriter {
public:
    explicit LineFeedWriter(std::ostream& out) : out(out) {}

    // A CR at the end of one text may be the first half of a pair split across two texts.
    void Write(const std::string& text)
    {
        for (char c : text) {
            if (pendingCR && c != '\n')
                out << '\r';
            pendingCR = c == '\r';
            if (!pendingCR)
                out << c;
        }
    }

    void Flush()
    {
        if (pendingCR)
            out << '\r';
        pendingCR = false;
        out.flush();
    }

private:
    std::ostream& out;
    bool pendingCR = false;
};

} // namespace Quorvane
