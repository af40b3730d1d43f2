#pragma once
// The calls a lower layer makes when something has happened that others may watch: the views
// of a changed record, the peers of a saved one. Unlike a HookTable, nobody has to answer:
// an empty list means nobody is watching, and telling it does nothing.
//
// The program's installers subscribe named functions for good (once each, however often an
// installer runs), so that a search for the list finds who runs; a test adds listeners of its
// own (or mutes the list) and Reset() takes the list back to what the installers left.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

template <typename... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;
    using Function = void (*)(Args...);

    // A listener of the program: kept through Reset().
    void Subscribe(Function listener)
    {
        for (const Listener& known : installed_)
            if (const Function* f = known.template target<Function>(); f && *f == listener)
                return;
        installed_.push_back(listener);
        current_.push_back(listener);
    }
    // A listener until the next Reset().
    void Add(Listener listener) { current_.push_back(std::move(listener)); }
    // Nobody watches until the next Reset() (a test that counts the calls itself).
    void Mute() { current_.clear(); }
    void Reset() { current_ = installed_; }
    // Nothing subscribed at all, as before any installer ran.
    void Clear()
    {
        installed_.clear();
        current_.clear();
    }

    bool Empty() const { return current_.empty(); }
    size_t Size() const { return current_.size(); }

    // Calls each listener in the order it came. A listener that changes the list does not
    // change who is told this time.
    template <typename... Given>
    void Notify(Given&&... args) const
    {
        if (current_.empty())
            return;
        const std::vector<Listener> told = current_;
        for (const Listener& listener : told)
            listener(args...);
    }

private:
    std::vector<Listener> installed_;
    std::vector<Listener> current_;
};
