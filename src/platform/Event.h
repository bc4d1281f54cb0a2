// Notification and query slots: the primitives of the game's event bus.
//
// A handler is (instance, member function). Subscribing appends; unsubscribing removes the last equal
// entry. Raising calls the handlers of the list as it was when the raise began, in subscription order:
// a handler that subscribes or unsubscribes during a raise changes the next raise, not this one.
// A handler whose owner has died (its lifetime token expired) is skipped and dropped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace platform {

// Identity of a bound member function, comparable across subscriptions.
struct HandlerKey {
    const void* instance = nullptr;
    std::type_index methodType = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> methodBytes{};

    template <class C, class M>
    static HandlerKey Of(const C* instance, M method) {
        static_assert(sizeof(M) <= 2 * sizeof(void*), "member function pointer too large");
        HandlerKey key;
        key.instance = instance;
        key.methodType = typeid(M);
        std::memcpy(key.methodBytes.data(), &method, sizeof(M));
        return key;
    }
    bool operator==(const HandlerKey& other) const {
        return instance == other.instance && methodType == other.methodType && methodBytes == other.methodBytes;
    }
};

// Type-erased view of a slot, so that a component can remember what it subscribed to and undo it.
class SlotBase {
public:
    virtual ~SlotBase() = default;
    virtual void Remove(const HandlerKey& key) = 0;
    virtual std::size_t Count() const = 0;
    virtual void Clear() = 0;
    // How often the slot was raised since the process started, so a script can ask "was it raised?".
    std::uint64_t raiseCount() const { return raises_; }

protected:
    mutable std::uint64_t raises_ = 0;
};

// One argument of a raise, type-erased for a watcher that knows the game's types.
struct BusArg {
    const std::type_info* type;
    const void* value;
};

// A watcher of every notification raised (the driver's event log). Null unless a log is attached, so a
// raise pays one load and a branch; the watcher formats the arguments only when it is there.
struct BusWatch {
    static inline void (*onRaise)(const SlotBase& slot, const BusArg* args, std::size_t count) = nullptr;
};

template <class Fn>
struct SlotEntry {
    HandlerKey key;
    std::weak_ptr<const void> lifetime;  // empty weak pointer + hasLifetime=false: lives forever
    bool hasLifetime = false;
    std::function<Fn> call;
};

template <class Fn>
class SlotStorage : public SlotBase {
public:
    void Remove(const HandlerKey& key) override {
        if (!entries_) return;
        for (std::size_t i = entries_->size(); i-- > 0;) {
            if ((*entries_)[i]->key == key) {
                Entries& entries = Writable();
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    std::size_t Count() const override { return entries_ ? entries_->size() : 0; }
    void Clear() override {
        if (entries_) Writable().clear();
    }

    // Subscribe a member function of `instance`. `lifetime` (optional) guards against calling a dead owner.
    template <class C, class M>
    void Add(C* instance, M method, std::weak_ptr<const void> lifetime = {}, bool hasLifetime = false) {
        auto entry = std::make_shared<SlotEntry<Fn>>();
        entry->key = HandlerKey::Of(instance, method);
        entry->lifetime = std::move(lifetime);
        entry->hasLifetime = hasLifetime;
        entry->call = [instance, method](auto&&... args) { return (instance->*method)(std::forward<decltype(args)>(args)...); };
        Writable().push_back(std::move(entry));
    }
    template <class C, class M>
    void RemoveMember(C* instance, M method) {
        Remove(HandlerKey::Of(instance, method));
    }

protected:
    using Entries = std::vector<std::shared_ptr<SlotEntry<Fn>>>;
    // The list as it is when a raise begins. The raise holds it, so a change made during the raise goes to
    // a copy: the raise walks the list it began with, and the entries it calls stay alive. A raise copies
    // nothing and allocates nothing.
    std::shared_ptr<const Entries> Snapshot() const { return entries_; }
    static bool Alive(const SlotEntry<Fn>& e) { return !e.hasLifetime || !e.lifetime.expired(); }

private:
    Entries& Writable() {
        if (!entries_)
            entries_ = std::make_shared<Entries>();
        else if (entries_.use_count() > 1)  // a raise walks the current list
            entries_ = std::make_shared<Entries>(*entries_);
        return *entries_;
    }
    std::shared_ptr<Entries> entries_;  // null: never subscribed to
};

// A notification: carries arguments, returns nothing. The raise keeps its own copy of the arguments, so a
// handler that changes what was passed does not change what the later handlers see; the handlers get that
// copy by reference, so one that takes a reference copies nothing.
template <class... Args>
class Event : public SlotStorage<void(const Args&...)> {
public:
    void Raise(Args... args) const { RaiseConstant(args...); }
    // For arguments no handler can change during the raise (a table of constant names): no copy at all.
    void RaiseConstant(const Args&... args) const {
        ++this->raises_;
        if (BusWatch::onRaise) [[unlikely]] {
            const BusArg views[sizeof...(Args) + 1] = {BusArg{&typeid(Args), &args}..., BusArg{nullptr, nullptr}};
            BusWatch::onRaise(*this, views, sizeof...(Args));
        }
        const auto entries = this->Snapshot();
        if (!entries) return;
        for (const auto& entry : *entries) {
            if (this->Alive(*entry)) entry->call(args...);
        }
    }
};

// A query: every handler runs; the last one's result is returned, or R{} when the slot is empty.
template <class R, class... Args>
class Query : public SlotStorage<R(Args...)> {
public:
    R Ask(Args... args) const {
        ++this->raises_;
        if (BusWatch::onRaise) [[unlikely]] {
            const BusArg views[sizeof...(Args) + 1] = {BusArg{&typeid(Args), &args}..., BusArg{nullptr, nullptr}};
            BusWatch::onRaise(*this, views, sizeof...(Args));
        }
        R result{};
        const auto entries = this->Snapshot();
        if (!entries) return result;
        for (const auto& entry : *entries) {
            if (this->Alive(*entry)) result = entry->call(args...);
        }
        return result;
    }
    R Raise(Args... args) const { return Ask(args...); }
};

}  // namespace platform
