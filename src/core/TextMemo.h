// Texts made once for the few keys a screen asks for on every refresh (a shown value, a tween's id): a ring
// of N entries, the oldest replaced once it is full. For texts that depend on nothing but their key.
#pragma once

#include <array>
#include <cstddef>
#include <string>

template <class Key, std::size_t N>
class TextMemo {
public:
    // The text of `key`: `make(key)` the first time it is asked while the ring keeps it.
    template <class Make>
    const std::string& Get(const Key& key, Make&& make) {
        for (std::size_t i = 0; i < used_; ++i)
            if (entries_[i].key == key) return entries_[i].text;
        Entry& entry = entries_[used_ < N ? used_++ : next_++ % N];
        entry.key = key;
        entry.text = make(key);
        return entry.text;
    }

private:
    struct Entry {
        Key key{};
        std::string text;
    };
    std::array<Entry, N> entries_{};
    std::size_t used_ = 0, next_ = 0;
};
