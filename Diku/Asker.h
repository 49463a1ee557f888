#pragma once
// The one way anything puts a question, a message or a file choice to the builder, or opens a
// record's editor. The model knows only this interface; the application answers it with its
// dialogs, tests with a script, and a program without a builder (the command line) gives none.

#include <string>
#include <vector>

#include "Diku/RecordPlace.h"

namespace Diku {

class DikuItem;

class Asker {
public:
    // The window a question belongs to, opaque to the model; null for none.
    using Parent = void*;

    enum class Answer { Yes, No, Cancel };
    // Save / Discard / Cancel answer as Yes / No / Cancel.
    enum class Buttons { YesNo, YesNoCancel, SaveDiscardCancel };
    enum class Severity { Information, Warning, Question };
    enum class FileMode { Open, OpenMany, Save };

    struct Question {
        std::string title;  // empty: the parent window's title
        std::string text;
        Buttons buttons = Buttons::YesNo;
        Answer byDefault = Answer::No;
        Severity severity = Severity::Question;
    };

    virtual ~Asker() = default;

    virtual Answer Ask(Parent parent, const Question& question) = 0;
    // A message that needs no answer; an empty title is the parent window's title.
    virtual void Tell(Parent parent, const std::string& title, const std::string& text, Severity severity) = 0;
    // Paths the builder chose (one at most unless OpenMany); empty when cancelled. filter is the
    // "Name (*.ext);;Other (*.o)" list, suggested the name offered for a save; chosenFilter, when
    // given, receives the entry of the list the builder picked.
    virtual std::vector<std::string> ChooseFiles(Parent parent, FileMode mode, const std::string& title,
                                                 const std::string& suggested, const std::string& filter,
                                                 std::string* chosenFilter = nullptr) = 0;
    // One of several items; -1 when cancelled.
    virtual int ChooseItem(Parent parent, const std::string& title, const std::string& label,
                           const std::vector<std::string>& items) = 0;
    // Opens the editor of the record's kind on it, showing the place when it names this record.
    // 1 when the editor was left with Next, -1 with Prev, 0 otherwise.
    virtual int EditRecord(DikuItem& record, Parent parent, const RecordPlace& place) = 0;
};

} // namespace Diku
