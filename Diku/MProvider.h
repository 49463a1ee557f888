#pragma once
// The observer pair through which every change of the world model reaches the windows.

#include <cstdint>
#include <memory>
#include <vector>

namespace Diku {

class MClient;

enum NotifyCode : int {
    Changed = 1,
    Destroyed = 3,
    ItemAdded = 1024,
    ItemRemoving = 1025,
    ItemChanged = 1026,
};

// Bits of the base record; each record kind adds its own.
enum ChangeHint : int {
    HintVnum = 0x2,
    HintName = 0x4,
};

class MProvider {
public:
    MProvider() = default;
    // A copy is a new source: it has no receivers and no open update.
    MProvider(const MProvider&) {}
    MProvider& operator=(const MProvider&) { return *this; }
    virtual ~MProvider();

    void AddClient(MClient* c);
    void RemoveClient(MClient* c);
    void Broadcast(int code, int hint);
    void Changed(int hints);
    void BeginUpdate();
    void EndUpdate();
    void CancelUpdate();

    std::size_t ClientCount() const { return clients ? clients->size() : 0; }
    int UpdateDepth() const { return updateDepth; }

    // The one receiver that holds this provider (a record's file). It hears every notification
    // before the watchers and, unlike them, costs neither side any bookkeeping: a world of many
    // thousand records is read and freed without a list entry per record. The holder sets it when
    // it takes the provider and clears it when it lets go; copies start without one.
    void SetOwner(MClient* o) { owner = o; }
    MClient* Owner() const { return owner; }

protected:
    // Told of every change a provider reports, at once, even inside an update that gathers them.
    virtual void OnChangeReported(int hints) { (void)hints; }

private:
    std::unique_ptr<std::vector<MClient*>> clients;
    MClient* owner = nullptr;
    std::uint32_t pendingHints = 0;
    int updateDepth = 0;
};

// Closes the update it opened even when an exception leaves the scope early.
class UpdateScope {
public:
    enum Ending { End, Cancel };
    UpdateScope(MProvider& p, Ending e = End) : provider(p), ending(e) { provider.BeginUpdate(); }
    ~UpdateScope() { ending == End ? provider.EndUpdate() : provider.CancelUpdate(); }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    MProvider& provider;
    Ending ending;
};

class MClient {
public:
    MClient() = default;
    MClient(const MClient&) = delete;
    MClient& operator=(const MClient&) = delete;
    virtual ~MClient();
    virtual void OnNotify(MProvider* source, int code, int hint) = 0;

    void Watch(MProvider* p);
    void Unwatch(MProvider* p);
    bool IsWatching(const MProvider* p) const;

private:
    friend class MProvider;
    void ForgetProvider(MProvider* p);
    // A receiver watches a few providers (a file holds its records as their owner instead).
    std::unique_ptr<std::vector<MProvider*>> providers;
};

} // namespace Diku
