// Script commands that services add to the driver's language (for example "ad finish"), so the driver
// needs to know nothing of them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

struct ScriptCommandResult {
    enum class Kind { Ok, ExpectationFailed, Error } kind = Kind::Ok;
    std::string message;  // printed for failures and errors; may be empty for Ok
    static ScriptCommandResult Ok(std::string m = {}) { return {Kind::Ok, std::move(m)}; }
    static ScriptCommandResult Failed(std::string m) { return {Kind::ExpectationFailed, std::move(m)}; }
    static ScriptCommandResult Error(std::string m) { return {Kind::Error, std::move(m)}; }
};

// args[0] is the command word itself.
using ScriptCommand = std::function<ScriptCommandResult(const std::vector<std::string>& args)>;

class ScriptCommands {
public:
    static void Register(const std::string& word, std::string usage, ScriptCommand command);
    static const ScriptCommand* Find(const std::string& word);
    static std::map<std::string, std::string> Usages();
    static void Clear();
};

}  // namespace platform
