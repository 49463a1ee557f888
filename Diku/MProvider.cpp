/*
 * Implements the observer pair. A provider keeps a list of watching clients, allocated only while
 * one exists, plus one optional owner. Each client keeps the providers it watches, so whichever
 * side is destroyed first can unhook itself from the other. Changed broadcasts at once, or between
 * BeginUpdate and the outermost EndUpdate it ORs its hints into one pending set that EndUpdate
 * sends as a single Changed; CancelUpdate drops that set.
 */
#include "Diku/MProvider.h"

#include <algorithm>

namespace Diku {

MProvider::~MProvider()
{
    // The owner lets go before it destroys what it holds.
    owner = nullptr;
    if (!clients)
        return;
    // Watchers hear Destroyed while both lists are still intact; the owner was cleared above, so
    // it is not told.
    Broadcast(Destroyed, 0);
    while (clients && !clients->empty()) {
        MClient* c = clients->back();
        clients->pop_back();
        // Only the client's own list is updated; calling Unwatch here would call back into this
        // list while it is being emptied.
        c->ForgetProvider(this);
    }
    clients.reset();
}

void MProvider::AddClient(MClient* c)
{
    if (!clients)
        clients = std::make_unique<std::vector<MClient*>>();
    if (std::find(clients->begin(), clients->end(), c) == clients->end())
        clients->push_back(c);
}

void MProvider::RemoveClient(MClient* c)
{
    if (!clients)
        return;
    auto it = std::find(clients->begin(), clients->end(), c);
    if (it != clients->end())
        clients->erase(it);
    // The vector is freed when the last client leaves, so a provider nobody watches costs only a
    // null pointer.
    if (clients->empty())
        clients.reset();
}

void MProvider::Broadcast(int code, int hint)
{
    if (owner)
        owner->OnNotify(this, code, hint);
    if (!clients || clients->empty())
        return;
    // A receiver may watch or unwatch while it is being told; the snapshot keeps the walk sound.
    const std::vector<MClient*> snapshot = *clients;
    for (MClient* c : snapshot) {
        // One that left during this broadcast is not told again.
        if (!clients || std::find(clients->begin(), clients->end(), c) == clients->end())
            continue;
        c->OnNotify(this, code, hint);
    }
}

void MProvider::Changed(int hints)
{
    if (hints != 0)
        OnChangeReported(hints);
    if (updateDepth > 0)
        pendingHints |= static_cast<std::uint32_t>(hints);
    else
        Broadcast(Diku::Changed, hints);
}

void MProvider::BeginUpdate()
{
    if (updateDepth == 0)
        pendingHints = 0;
    ++updateDepth;
}

void MProvider::EndUpdate()
{
    --updateDepth;
    // An unmatched EndUpdate clamps the depth back to 0. Only the outermost call sends, and it
    // sends nothing when no change was reported.
    if (updateDepth <= 0) {
        const std::uint32_t hints = pendingHints;
        pendingHints = 0;
        updateDepth = 0;
        if (hints != 0)
            Broadcast(Diku::Changed, static_cast<int>(hints));
    }
}

void MProvider::CancelUpdate()
{
    --updateDepth;
    if (updateDepth <= 0) {
        pendingHints = 0;
        updateDepth = 0;
    }
}

MClient::~MClient()
{
    if (!providers)
        return;
    const std::vector<MProvider*> list = *providers;
    for (MProvider* p : list)
        p->RemoveClient(this);
    providers.reset();
}

void MClient::Watch(MProvider* p)
{
    // A null provider or one already watched is ignored, so neither list gains a duplicate.
    if (!p || IsWatching(p))
        return;
    if (!providers)
        providers = std::make_unique<std::vector<MProvider*>>();
    providers->push_back(p);
    p->AddClient(this);
}

void MClient::Unwatch(MProvider* p)
{
    if (!p)
        return;
    p->RemoveClient(this);
    ForgetProvider(p);
}

bool MClient::IsWatching(const MProvider* p) const
{
    return providers && std::find(providers->begin(), providers->end(), p) != providers->end();
}

void MClient::ForgetProvider(MProvider* p)
{
    if (!providers)
        return;
    providers->erase(std::remove(providers->begin(), providers->end(), p), providers->end());
    if (providers->empty())
        providers.reset();
}

} // namespace Diku
