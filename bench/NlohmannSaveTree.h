// The general JSON library's way to write a save, as the peer of our writer: the records built as an
// nlohmann value in field order, then dumped compact. Its floats are 32-bit floats, as the records hold
// them, and a whole float is held as an integer, as our writer prints it ("300", not "300.0"); so on the
// saves the game writes the two texts are equal byte for byte (a test holds them to it) and the peer does
// no less work than ours. The texts still differ for float forms the library prints its own way: a whole
// number our writer puts in exponent form (100000 as "1e+05"), a fraction of seven or more digits before the
// point, and 0.000d (which we write "1e-04").
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/RecordTraits.h"
#include "core/Records.h"

namespace save_peer {

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t,
                                  float>;

template <class T>
Json Build(const T& value) {
    if constexpr (records::Record<T>) {
        Json object = Json::object();
        T::VisitFields(value, [&](std::string_view name, const auto& field) {
            object.emplace(std::string(name), Build(field));
        });
        return object;
    } else if constexpr (records::List<T>) {
        Json array = Json::array();
        array.get_ref<Json::array_t&>().reserve(value.size());
        for (const auto& element : value) array.push_back(Build(element));
        return array;
    } else if constexpr (records::Enum<T>) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        constexpr float kExact = 16777216.0f;  // 2^24: every whole float below it is an exact integer
        if (std::fabs(value) < kExact && value == std::trunc(value) && !(value == 0 && std::signbit(value)))
            return static_cast<std::int64_t>(value);
        return value;
    } else {
        return value;
    }
}

// The compact text of `value` by the library: what the benchmark times against our writer.
template <class T>
std::string Dump(const T& value) {
    return Build(value).dump();
}

}  // namespace save_peer
