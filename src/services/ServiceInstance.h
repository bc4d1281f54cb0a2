// `instance` of a stateless per-scene service: reads like the static field it stands for, but never
// dangles: it reaches the live component, or creates one when the scene has none.
#pragma once

template <class T>
struct ServiceInstance {
    T* operator->() const { return &T::Instance(); }
    T& operator*() const { return T::Instance(); }
    explicit operator bool() const { return true; }
};
