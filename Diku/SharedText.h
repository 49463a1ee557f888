#pragma once
// A piece of text that may share its bytes with many others. Every record read from a file keeps
// the exact text it was read from; a copy each would hold the file a second time, so the records
// keep views into one immutable buffer of the file's bytes instead. The buffer lives as long as
// any piece of it does, whoever holds that piece (a file, the clipboard, an undo step).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Diku {

class SharedText {
public:
    SharedText() = default;
    // A text of its own (an edit, a paste): it holds a buffer with nothing else in it.
    explicit SharedText(std::string own)
    {
        if (own.empty())
            return;
        auto buffer = std::make_shared<const std::string>(std::move(own));
        view = *buffer;
        bytes = std::move(buffer);
    }
    // The bytes [offset, offset + length) of a buffer, clipped to its end.
    SharedText(std::shared_ptr<const std::string> buffer, std::size_t offset, std::size_t length)
    {
        if (!buffer || offset >= buffer->size() || length == 0)
            return;
        view = std::string_view(*buffer).substr(offset, length);
        bytes = std::move(buffer);
    }

    std::string_view View() const { return view; }
    operator std::string_view() const { return view; }
    std::size_t size() const { return view.size(); }
    bool empty() const { return view.empty(); }
    void clear()
    {
        view = {};
        bytes.reset();
    }
    // The whole buffer this text lies in (none for an empty text): what keeping it costs.
    const std::shared_ptr<const std::string>& Buffer() const { return bytes; }

private:
    std::shared_ptr<const std::string> bytes;
    std::string_view view;
};

} // namespace Diku
