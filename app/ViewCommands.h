#pragma once
// The commands a view carries out, each registered once with the work it does and the rule that
// enables it, as the main window registers its actions. A view answers CommandEnabled and
// RunCommand by looking the command up here.

#include <functional>
#include <map>

namespace Quorvane {

class ViewCommands {
public:
    using Work = std::function<void()>;
    using Rule = std::function<bool()>;

    // A command without a rule is always enabled.
    void Add(int id, Work run, Rule enabled = {}) { m_commands[id] = Command{std::move(run), std::move(enabled)}; }

    bool Enabled(int id) const
    {
        const auto it = m_commands.find(id);
        return it != m_commands.end() && (!it->second.enabled || it->second.enabled());
    }

    // Runs the command if it is enabled; false when it is not, or the view has no such command.
    bool Run(int id) const
    {
        if (!Enabled(id))
            return false;
        // A copy: the work may close the view that holds the table.
        const Work work = m_commands.at(id).run;
        work();
        return true;
    }

private:
    struct Command {
        Work run;
        Rule enabled;
    };
    std::map<int, Command> m_commands;
};

} // namespace Quorvane
