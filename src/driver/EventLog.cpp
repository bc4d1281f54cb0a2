/*
 * Turns the engine's log records into files: one sink writes each record as a JSON line, another
 * writes just the warnings as plain text. Bus raises take a detour: BusRecorder hooks RecordRaise
 * into BusWatch, RecordRaise names the slot and renders the arguments, and the "bus" record it
 * emits then reaches the sinks like the rest. The sinks hold the raw FILE pointer, so a sink has
 * to be removed before its file is closed.
 */
#include "driver/EventLog.h"

#include <cerrno>
#include <cstring>
#include <cxxabi.h>
#include <memory>
#include <unordered_map>

#include "core/EventManager.h"
#include "core/JsonFloat.h"
#include "platform/Log.h"
#include "race/RaceCharacterMovement.h"
#include "race/Race_UIManager.h"
#include "platform/Time.h"
#include "platform/SceneData.h"
#include "platform/UI.h"

namespace driver {

bool EventLogFile::Open(const std::string& path, std::string& error) {
    // With an empty path no file, sink or recorder is made, and a later Close finds nothing to
    // undo and reports success.
    if (path.empty()) return true;
    path_ = path;
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the event log " + path + ": " + std::strerror(errno);
        return false;
    }
    // The sink captures the pointer and not `this`, so it uses nothing of the object itself; the
    // stream must stay open as long as the sink is registered.
    std::FILE* f = file_;
    sink_ = platform::Debug::AddSink([f](const platform::LogRecord& r) {
        std::string line = "{\"t\":";
        AppendFloat(line, platform::Time::time());
        line += ",\"frame\":" + std::to_string(platform::Time::frameCount());
        line += ",\"kind\":" + platform::Debug::Quote(r.kind);
        if (!r.message.empty()) line += ",\"message\":" + platform::Debug::Quote(r.message);
        // Values go in as they are, so the emitter must supply valid JSON. RecordRaise does this
        // by quoting the event name and building the argument array itself.
        for (const auto& [name, value] : r.fields) line += "," + platform::Debug::Quote(name) + ":" + value;
        line += "}\n";
        std::fputs(line.c_str(), f);
    });
    // Started after the sink is in place, so that the raises it records have a file to go to.
    bus_ = std::make_unique<BusRecorder>();
    return true;
}

// Undoes Open in reverse: first the bus hook, then the sink, then the file the sink writes to. A
// second call finds file_ null and returns true, which lets the destructor follow an explicit
// Close.
bool EventLogFile::Close(std::string& error) {
    bus_.reset();
    if (sink_) platform::Debug::RemoveSink(sink_);
    sink_ = 0;
    if (!file_) return true;
    // An error of any earlier write stays set on the stream until here.
    const bool missed = std::ferror(file_) != 0;
    // fclose writes out what is still buffered, so a full disk may show up only here. The stream's
    // error flag has to be read before, because the stream is gone afterwards.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!missed && closed) return true;
    error = "the event log " + path_ + " was not written whole";
    return false;
}

// Nobody is left to take the message here; a caller who wants to know of lost lines calls Close
// first.
EventLogFile::~EventLogFile() {
    std::string error;
    Close(error);
}

bool WarningLogFile::Open(const std::string& folder, std::string& error) {
    std::string path = folder + "/stride.log";
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the log " + path + ": " + std::strerror(errno);
        return false;
    }
    std::FILE* f = file_;
    sink_ = platform::Debug::AddSink([f](const platform::LogRecord& r) {
        if (r.kind != "warning") return;
        std::fprintf(f, "[%.3f] warning: %s\n", static_cast<double>(platform::Time::time()), r.message.c_str());
        std::fflush(f);  // a crash right after a warning still leaves it in the file
    });
    return true;
}

WarningLogFile::~WarningLogFile() {
    // Sink before file, as in EventLogFile::Close, so no warning is written to a closed stream.
    if (sink_) platform::Debug::RemoveSink(sink_);
    if (file_) std::fclose(file_);
}

namespace {
template <class T>
const T& As(const platform::BusArg& arg) {
    // An unchecked cast: the caller must have compared arg.type with T first. For a pointer
    // argument, `value` points at the pointer, so T is itself a pointer type.
    return *static_cast<const T*>(arg.value);
}

std::string ObjectName(const platform::GameObject* o) { return o ? o->name : "null"; }

template <class C>
bool ComponentText(const platform::BusArg& arg, std::string& out) {
    // typeid matches the declared type exactly: an argument declared as a derived or base class of
    // C is not taken. False means "another type", while a null C* is a match and reads "null".
    if (*arg.type != typeid(C*)) return false;
    const C* c = As<C*>(arg);
    out = c ? ObjectName(&c->gameObject()) : "null";
    return true;
}

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it is released with std::free and not delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}

void RecordRaise(const platform::SlotBase& slot, const platform::BusArg* args, std::size_t count) {
    // Built at the first raise and kept for the whole process, keyed by slot address. Slots must
    // therefore stay at their addresses, and one that joins the bus later is not recorded.
    static const auto names = [] {
        std::unordered_map<const platform::SlotBase*, const char*> m;
        for (const auto& named : EventManager::AllSlots()) m[named.slot] = named.name;
        return m;
    }();
    auto it = names.find(&slot);
    if (it == names.end()) return;  // a slot outside the game's bus (tests' own events)
    std::string list = "[";
    for (std::size_t i = 0; i < count; ++i) {
        if (i) list += ',';
        // Every argument becomes a JSON string, numbers too: a raise with 3 and true gives
        // "args":["3","true"].
        list += platform::Debug::Quote(BusArgText(args[i]));
    }
    list += ']';
    platform::Debug::Emit({"bus", {}, {{"event", platform::Debug::Quote(it->second)}, {"args", std::move(list)}}});
}
}  // namespace

std::string BusArgText(const platform::BusArg& arg) {
    using namespace platform;
    const std::type_info& t = *arg.type;
    if (t == typeid(std::string)) return As<std::string>(arg);
    if (t == typeid(bool)) return As<bool>(arg) ? "true" : "false";
    if (t == typeid(int)) return std::to_string(As<int>(arg));
    if (t == typeid(float)) {
        std::string s;
        AppendFloat(s, As<float>(arg));
        return s;
    }
    if (t == typeid(vibrationTypes)) return ToString(As<vibrationTypes>(arg));
    if (t == typeid(sceneTypes)) return ToString(As<sceneTypes>(arg));
    if (t == typeid(RaceTypes)) return ToString(As<RaceTypes>(arg));
    if (t == typeid(Sprite)) return As<Sprite>(arg).name;
    if (t == typeid(Color)) {
        const Color& c = As<Color>(arg);
        std::string s;
        for (float v : {c.r, c.g, c.b, c.a}) {
            if (!s.empty()) s += ',';
            AppendFloat(s, v);
        }
        return s;
    }
    if (t == typeid(GameObject*)) return ObjectName(As<GameObject*>(arg));
    std::string out;
    // Stops at the first match, which has filled `out`. The types are matched exactly, so the
    // order does not change the answer; a new component type needs its own line here, else it
    // shows by type name.
    if (ComponentText<Transform>(arg, out) || ComponentText<Slider>(arg, out) || ComponentText<Animator>(arg, out) ||
        ComponentText<Image>(arg, out) || ComponentText<Text>(arg, out) || ComponentText<Button>(arg, out) ||
        ComponentText<RaceCharacterMovement>(arg, out) || ComponentText<Race_UIManager>(arg, out))
        return out;
    return TypeName(t);
}

BusRecorder::BusRecorder() { platform::BusWatch::onRaise = &RecordRaise; }
BusRecorder::~BusRecorder() {
    // Clears the hook only while it is still RecordRaise, so another hook installed in the
    // meantime is kept.
    if (platform::BusWatch::onRaise == &RecordRaise) platform::BusWatch::onRaise = nullptr;
}

}  // namespace driver
