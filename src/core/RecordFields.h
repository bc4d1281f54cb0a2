// Field access by path, for the driver's set / expect / print and debug views: "GameplayData.money",
// "TeamData.characters[1].isUnlocked", "TeamData.characterOrder[2]". The first segment is the member record's
// type name; the rest walks the records' own field lists, so a path names exactly what the save file holds.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/Records.h"

// A reference to one value field of the live records. Enums are Int.
struct FieldRef {
    enum class Kind { Bool, Int, Float, String };

    Kind kind = Kind::Int;
    void* target = nullptr;
    // Ints and enums are read and written through these, so an enum is never accessed as an int32_t.
    std::int32_t (*readInt)(const void*) = nullptr;
    void (*writeInt)(void*, std::int32_t) = nullptr;

    bool GetBool() const { return *static_cast<const bool*>(target); }
    std::int32_t GetInt() const { return readInt(target); }
    float GetFloat() const { return *static_cast<const float*>(target); }
    const std::string& GetString() const { return *static_cast<const std::string*>(target); }
    void SetBool(bool value) const { *static_cast<bool*>(target) = value; }
    void SetInt(std::int32_t value) const { writeInt(target, value); }
    void SetFloat(float value) const { *static_cast<float*>(target) = value; }
    void SetString(std::string value) const { *static_cast<std::string*>(target) = std::move(value); }
};

std::string_view KindName(FieldRef::Kind kind);  // "bool", "int", "float", "string"

// The field at `path`, or nothing with `error` saying what was wrong (unknown record, unknown field,
// index out of range, a path that stops at a record or a list, a malformed path).
std::optional<FieldRef> FindField(Data& data, std::string_view path, std::string& error);

// The value as text: floats in their shortest round-trip form (inf / -inf / nan when not finite), bools as
// true / false, strings as they are.
std::string FormatField(const FieldRef& field);

// Sets the field from text, strictly: an int field refuses "1.5", "abc" and values beyond 32 bits, a float
// field refuses anything that is not a finite number, a bool field takes only true / false; a string field
// takes the text as it is. On refusal the field is unchanged and `error` says why.
bool SetField(const FieldRef& field, std::string_view text, std::string& error);

// Every value field in declared order, with its path in the form FindField takes.
void ForEachField(Data& data, const std::function<void(const std::string& path, const FieldRef& field)>& visit);
