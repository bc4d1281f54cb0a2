// The save file's JSON form: every record as an object keyed by its field names in declared order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Records.h"

// Writes `data` into `out` (cleared first, its capacity kept): compact (no whitespace at all) or pretty
// (indented by 4 spaces, the first-run form). Returns how many floats were not finite; they have no JSON
// form and are written as null, which the reader turns back into the field's default with a warning.
int WriteJson(const Data& data, std::string& out, bool pretty);

// WriteJson's compact form, cheaper on a tree that changes a little between saves: the document is kept,
// with a copy of each top-level record, and only the values that differ from the copy are written again
// into it, down to a field of a record in a list (floats compared by their bits, so 0 and -0 differ); a
// list that changed its length is written again whole. Records are changed in place without
// notice, so the copy is the only proof; a record that owns strings or lists also keeps the bytes its value
// lives in, which prove it unchanged in a few block compares. With `check` (on when STRIDE_CHECK_SAVES is
// set: the tests and soak runs), every save is also written in full and a difference aborts the process
// with both texts.
class SaveWriter {
public:
    SaveWriter();
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Brings Text() up to `data`; returns how many floats were not finite, as WriteJson.
    int Write(const Data& data);
    // The last written document; valid until the next Write.
    std::string_view Text() const { return {document_.data(), length_}; }
    bool check = false;

    struct Slot;
    struct Span;

private:
    struct Change {
        std::size_t moved = 0;  // how far the text after the value moved (modulo 2^n: a shrink wraps)
        int nonFinite = 0;
    };

    void WriteWhole(const Data& data);
    void Splice(std::size_t at, std::size_t length, std::string_view text);
    template <class R>
    void Update(std::size_t index, const R& record);
    template <class R>
    void UpdateFlat(std::size_t index, const R& record);
    template <class R>
    void UpdateByFields(std::size_t index, const R& record);
    template <class T>
    Change Refresh(Span& span, std::size_t at, T& kept, const T& value);
    template <class T>
    Change Rewrite(Span& span, std::size_t at, const T& value);
    // Moves the records after `index` by `delta` bytes (modulo 2^n, so a shrink is a wrap-around add).
    void Shift(std::size_t index, std::size_t delta);

    std::vector<std::unique_ptr<Slot>> slots_;  // one per top-level record, in field order
    std::string document_;  // its size is the room; the text is the first length_ bytes
    std::size_t length_ = 0;
    std::string scratch_;   // one field's new text
    int nonFinite_ = 0;
};

// Reads `text` over `into`: keys present replace values, nested objects are read into the member records,
// arrays replace lists (element i read over the old element i, new elements over an empty one), absent keys
// keep what `into` holds, unknown keys are ignored. A value of the wrong JSON type, or one JSON cannot hold
// (1e999, NaN, Infinity, a text with a lone surrogate escape), leaves the field as it was, with a warning
// naming its path; the rest is still read. Returns false, with `into` untouched and `error` saying what and
// where (line and column), only when the text is not a JSON object at all.
bool ReadJson(std::string_view text, Data& into, std::vector<std::string>& warnings, std::string* error = nullptr);

// The same for one record as a document of its own (tools and tests); instantiated for Data and its
// thirteen member records.
template <class R>
int WriteRecordJson(const R& record, std::string& out, bool pretty);
template <class R>
bool ReadRecordJson(std::string_view text, R& into, std::vector<std::string>& warnings, std::string* error = nullptr);
