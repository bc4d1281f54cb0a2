// Sequences: a timeline of tweens and callbacks that the sequence drives.
#include "platform/TweenCore.h"

namespace platform {

namespace {

// Plays a list of tweens and callbacks against one clock, looping and easing the timeline as a
// whole. The handle methods put items on the list and refresh the duration; GotoTime then turns
// the sequence's time into each item's own time and steps it. A tween put on a timeline first
// leaves the shared active list, so that the sequence alone drives it.
struct SequenceCore : TweenCore {
    struct Item {
        // Start time counted from the end of the prepended interval, not from the start of the
        // sequence.
        float at = 0;
        std::shared_ptr<TweenCore> tween;  // or a callback
        std::function<void()> callback;
        // Both flags hold for one pass of the timeline; GotoTime clears them when a new loop
        // begins.
        bool fired = false;
        bool done = false;
    };
    std::vector<Item> items;
    float lastAppendAt = 0;
    float prepend = 0;
    float lastLocal = -1;

    float Length() const {
        float len = 0;
        for (const auto& it : items) {
            float l = it.tween ? it.tween->TotalLength() : 0;
            // A child that loops forever counts as a single pass, otherwise the sequence would
            // have no finite end to append after.
            if (std::isinf(l)) l = it.tween->delay + it.tween->duration;
            len = std::max(len, prepend + it.at + l);
        }
        return len;
    }
    // Needed after every change to the items or the prepended interval, because GotoTime divides
    // by duration to find the loop.
    void Refresh() { duration = Length(); }

    bool GotoTime(float total) override {
        if (total < delay) return false;
        if (!started) {
            started = true;
            if (onStart) onStart();
        }
        float local = total - delay;
        bool done = false;
        int loopIndex = 0;
        if (duration > 0) {
            // local >= 0 here, so the truncation is the floor (without its call).
            loopIndex = static_cast<int>(local / duration);
            if (loops >= 0 && loopIndex >= std::max(loops, 1)) {
                loopIndex = std::max(loops, 1) - 1;
                local = duration;
                done = true;
            } else {
                local -= static_cast<float>(loopIndex) * duration;
            }
        } else {
            done = loops >= 0;
        }
        // Time that went backwards in a later loop means a new pass, so callbacks and tweens
        // become due again.
        if (loopIndex > 0 && local < lastLocal) {
            for (auto& it : items) {
                it.fired = false;
                it.done = false;
            }
        }
        lastLocal = local;
        // The ease bends the time of the whole timeline, so it shifts when items start as well as
        // how fast they run.
        float seqT = duration > 0 ? Evaluate(ease, local / duration) * duration : 0;
        // Items are visited in the order they were added, not by start time, so callbacks falling
        // due in the same step run in that order.
        for (auto& it : items) {
            if (!TargetAlive()) return false;  // a callback of this step destroyed the owner
            // With prepend 1 and an item at 2, sequence time 3.5 is 0.5 for the item. A negative
            // result means it is not due yet.
            float childT = seqT - prepend - it.at;
            if (childT < 0) continue;
            if (it.callback) {
                if (!it.fired) {
                    it.fired = true;
                    it.callback();
                }
                continue;
            }
            if (it.done || !it.tween || it.tween->ended) continue;
            if (!it.tween->TargetAlive()) {
                // A child whose target is gone ends alone; the rest of the timeline plays on.
                it.tween->Finish(false);
                continue;
            }
            if (it.tween->GotoTime(childT)) {
                it.done = true;
                // The target is tested again because stepping the child can run code that destroys
                // it. The flag is set before the call, so the handler cannot be entered twice.
                if (it.tween->onComplete && !it.tween->completeFired && it.tween->TargetAlive()) {
                    it.tween->completeFired = true;
                    it.tween->onComplete();
                }
            }
        }
        // Runs after the items, so the handler sees the values of this step.
        if (onUpdate && TargetAlive()) onUpdate();
        return done;
    }
};

}  // namespace

namespace {
// Gives null for a plain tween, which the callers treat as nothing to do.
SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& c) { return dynamic_cast<SequenceCore*>(c.get()); }
void Adopt(const std::shared_ptr<TweenCore>& child) {
    if (child->dormant) child->Wake();  // the sequence drives it from now on, shown or not
    child->inSequence = true;
    tweening::Unlist(*child);
    auto& a = tweening::Active();
    a.erase(std::remove(a.begin(), a.end(), child), a.end());
}
}  // namespace

namespace {
enum class Slot { AtEnd, WithLast, At };
// Puts a tween on a sequence's timeline; returns false when either side has already ended.
bool PutOnTimeline(const std::shared_ptr<TweenCore>& sequence, const std::shared_ptr<TweenCore>& child, Slot where,
           float at = 0) {
    auto* s = sequence ? AsSequence(sequence) : nullptr;
    if (!s || !child) return false;
    if (!child->inSequence) Adopt(child);
    // Length includes the prepended interval but item times do not, so it is taken off: prepend 1
    // and a 2 second tween at 0 give length 3, and the next item goes at 2.
    if (where == Slot::AtEnd) at = s->Length() - s->prepend;
    if (where == Slot::WithLast) at = s->lastAppendAt;
    s->items.push_back({at, child, {}, false, false});
    // Only appending moves this mark, so several joined tweens all start with the same appended
    // one.
    if (where == Slot::AtEnd) s->lastAppendAt = at;
    s->Refresh();
    return true;
}
}  // namespace

// Returns the sequence type, so a call chain can go on to Append or Join.
SequenceHandle& SequenceHandle::SetLink(Owner owner) {
    TweenHandle::SetLink(std::move(owner));
    return *this;
}
SequenceHandle& SequenceHandle::Append(TweenHandle tween) {
    PutOnTimeline(core(), tween.core(), Slot::AtEnd);
    return *this;
}
SequenceHandle& SequenceHandle::Join(TweenHandle tween) {
    PutOnTimeline(core(), tween.core(), Slot::WithLast);
    return *this;
}
SequenceHandle& SequenceHandle::Insert(float at, TweenHandle tween) {
    PutOnTimeline(core(), tween.core(), Slot::At, at);
    return *this;
}
// The gap is a bare tween that only takes up time. It is marked as in a sequence beforehand so
// PutOnTimeline does not adopt it. A Join right after it starts with the gap, not after it.
SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    auto gap = std::make_shared<TweenCore>();
    gap->duration = std::max(0.0f, seconds);
    gap->inSequence = true;
    PutOnTimeline(core(), gap, Slot::AtEnd);
    return *this;
}
SequenceHandle& SequenceHandle::PrependInterval(float seconds) {
    auto c = core();
    if (auto* s = c ? AsSequence(c) : nullptr) {
        // Shifts the items already there without touching their times. Calls add up, and a
        // negative interval counts as 0.
        s->prepend += std::max(0.0f, seconds);
        s->Refresh();
    }
    return *this;
}
SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> fn) {
    auto c = core();
    if (auto* s = c ? AsSequence(c) : nullptr) {
        // A callback has no length and leaves lastAppendAt alone: the next Append starts at the
        // same moment, and a Join still pairs with the last appended tween.
        s->items.push_back({s->Length() - s->prepend, nullptr, std::move(fn), false, false});
        s->Refresh();
    }
    return *this;
}
SequenceHandle& SequenceHandle::InsertCallback(float at, std::function<void()> fn) {
    auto c = core();
    if (auto* s = c ? AsSequence(c) : nullptr) {
        // A time past the current end lengthens the sequence up to the callback.
        s->items.push_back({at, nullptr, std::move(fn), false, false});
        s->Refresh();
    }
    return *this;
}

namespace Tween {

SequenceHandle Sequence() {
    auto core = std::make_shared<SequenceCore>();
    // Linear keeps items at the times they were given, as GotoTime eases the timeline itself.
    core->ease = Ease::Linear;
    tweening::Enlist(core);
    // The handle holds a weak pointer, so keeping it does not keep the sequence alive.
    return SequenceHandle(std::weak_ptr<TweenCore>(core));
}

}  // namespace Tween
}  // namespace platform
