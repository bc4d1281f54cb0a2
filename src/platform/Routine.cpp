/*
 * Turns each co_await in a timed routine into a record on its promise: the kind of wait and the
 * deadline, frame, condition or child it depends on. The awaiters always suspend, so whoever
 * resumes the handle must read that record first.
 */
#include "platform/Routine.h"

#include "platform/Log.h"
#include "platform/Time.h"

namespace platform {

// Returning normally sends the coroutine to its final suspend, so the error does not reach the
// code that resumed it.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("A timed routine stopped on an error: ") + e.what());
    } catch (...) {
        Debug::LogWarning("A timed routine stopped on an unknown error");
    }
    finished = true;
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::Scaled;
    until = Time::timeAsDouble() + static_cast<double>(w.seconds);
    return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::Realtime;
    until = Time::unscaledTimeAsDouble() + static_cast<double>(w.seconds);
    return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    frame = Time::frameCount();
    return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    ready = std::move(w.condition);
    return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitWhile w) {
    wait = WaitKind::Until;
    auto c = std::move(w.condition);
    // Inverted so that both condition waits share one kind, where true means resume.
    ready = [c] { return !c(); };
    return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine child) {
    wait = WaitKind::Child;
    // Release takes the frame over; otherwise the parameter's destructor would destroy the child
    // before it ran.
    pendingChild = child.Release();
    return {};
}

}  // namespace platform
