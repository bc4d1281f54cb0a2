// Timed routines as C++20 coroutines: a member function returning Routine that co_awaits waits.
//
//   Routine PodiumManager::MoneyRoutine() {
//       co_await WaitForSeconds(0.5f);       // scaled game time
//       co_await WaitForSecondsRealtime(1);  // real time (ignores the time scale)
//       co_await NextFrame();                // resume next frame
//       co_await WaitUntil([this] { return ready; });
//       co_await OtherRoutine();             // runs the nested routine to its end
//   }
//   StartCoroutine(MoneyRoutine());
//
// A routine runs synchronously until its first wait. It is owned by the component that started it and
// stops (its frame is destroyed, locals released) when that object is deactivated or destroyed, or on
// StopCoroutine. Capture nothing by reference that can die before the routine: use members.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace platform {

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
};
struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
};

class Routine {
public:
    enum class WaitKind { None, Scaled, Realtime, Frame, Until, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;             // absolute time for Scaled / Realtime
        std::function<bool()> ready;  // for Until (true = resume)
        long frame = 0;               // frame number the wait started in (Frame)
        std::shared_ptr<bool> childDone;
        std::coroutine_handle<promise_type> pendingChild;  // nested routine to start
        bool finished = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitForSeconds w);
        Awaiter await_transform(WaitForSecondsRealtime w);
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(WaitUntil w);
        Awaiter await_transform(WaitWhile w);
        Awaiter await_transform(Routine child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

}  // namespace platform
