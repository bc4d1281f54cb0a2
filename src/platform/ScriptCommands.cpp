#include "platform/ScriptCommands.h"

namespace platform {

namespace {
struct Entry {
    std::string usage;
    ScriptCommand command;
};
std::map<std::string, Entry>& Table() {
    static std::map<std::string, Entry> t;
    return t;
}
}  // namespace

void ScriptCommands::Register(const std::string& word, std::string usage, ScriptCommand command) {
    Table()[word] = {std::move(usage), std::move(command)};
}
const ScriptCommand* ScriptCommands::Find(const std::string& word) {
    auto it = Table().find(word);
    return it == Table().end() ? nullptr : &it->second.command;
}
std::map<std::string, std::string> ScriptCommands::Usages() {
    std::map<std::string, std::string> out;
    for (auto& [w, e] : Table()) out[w] = e.usage;
    return out;
}
void ScriptCommands::Clear() { Table().clear(); }

}  // namespace platform
