// What kind of value a record field holds, for the code that walks the records' field lists.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace records {

// A record: a struct with a field list (VisitFields) and a name.
template <class T>
concept Record = requires { T::kRecordName; };

template <class T>
struct ListTraits : std::false_type {};
template <class T>
struct ListTraits<std::vector<T>> : std::true_type {
    using Element = T;
};
template <class T>
concept List = ListTraits<T>::value;

// Enums are stored as their integer value.
template <class T>
concept Enum = std::is_enum_v<T>;

}  // namespace records
