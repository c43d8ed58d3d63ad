#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/HandlerCall.h"

namespace Engine {

// Multicast event. Listeners bound by a scene file run first, in file order, then the ones
// added by code in the order added. Invoke works on the list as it was at the call: listeners
// added or removed meanwhile take effect at the next call. Listeners whose owner is gone are
// skipped; one that throws is logged and the others still run.
template <class... Args>
class Event {
public:
    using Listener = Action<Args...>;

    // Returns an id for RemoveListener.
    int AddListener(Listener a) { return Add(std::move(a), false); }
    // Scene-bound listener (kept by RemoveAllListeners, runs before code-added ones).
    int AddPersistentListener(Listener a) { return Add(std::move(a), true); }

    void RemoveListener(int id) {
        Remove([id](const Entry& e) { return e.id == id; });
    }
    // Removes listeners built from the same owner and member function, or copies of this very
    // action (a lambda listener is removed with the Action it was added as).
    void RemoveListener(const Listener& a) {
        Remove([&a](const Entry& e) { return !e.persistent && e.action.SameTarget(a); });
    }
    // Removes every code-added listener; scene bindings stay.
    void RemoveAllListeners() {
        Remove([](const Entry& e) { return !e.persistent; });
    }

    int GetListenerCount() const {
        int n = 0;
        for (auto& e : _entries)
            if (!e.removed) ++n;
        return n + static_cast<int>(_pending.size());
    }

    void Invoke(Args... args) {
        ++_depth;
        const size_t n = _entries.size();
        for (size_t i = 0; i < n; ++i) {
            // Safe by reference: adds are deferred and removals only mark until the call ends.
            const Listener& l = _entries[i].action;
            if (l) CallHandler(l.Owner(), "event listener", [&] { l.Invoke(args...); });
        }
        if (--_depth == 0) Settle();
    }

private:
    struct Entry {
        Listener action;
        int id;
        bool persistent;
        bool removed = false;
    };

    int Add(Listener a, bool persistent) {
        const int id = ++_nextId;
        Entry e{std::move(a), id, persistent};
        if (_depth > 0) {
            _pending.push_back(std::move(e));
        } else {
            Insert(std::move(e));
        }
        return id;
    }
    void Insert(Entry e) {
        if (e.persistent) {
            auto it = std::find_if(_entries.begin(), _entries.end(), [](const Entry& x) { return !x.persistent; });
            _entries.insert(it, std::move(e));
        } else {
            _entries.push_back(std::move(e));
        }
    }
    template <class P>
    void Remove(P pred) {
        for (auto& e : _entries)
            if (pred(e)) e.removed = true;
        _pending.erase(std::remove_if(_pending.begin(), _pending.end(), pred), _pending.end());
        if (_depth == 0) Settle();
    }
    void Settle() {
        _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.removed; }),
                       _entries.end());
        for (auto& e : _pending) Insert(std::move(e));
        _pending.clear();
    }

    std::vector<Entry> _entries;
    std::vector<Entry> _pending;
    int _depth = 0;
    int _nextId = 0;
};

}  // namespace Engine
