/*
 * Answers host method calls from a JSON object instead of a real host. The file is parsed under a
 * nesting limit, and a refused one still gives a working backend, just with no methods. Each call
 * looks its name up in that object, counts it, and takes from the signature which kind of value
 * the answer may carry.
 */
#include "engine/backends/desktop/ConfigHostBackend.h"

#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {
void hostLog(const std::string& text) {
    log(LogLevel::Warning, "host", text);
}
}  // namespace

ConfigHostBackend::ConfigFile ConfigHostBackend::read(const std::string& path) {
    ConfigFile file;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        file.problem = "cannot read host config \"" + path + "\"";
        return file;
    }
    // Values nested too deep are dropped as they are parsed, so the tree
    // built never is.
    bool tooDeep = false;
    const nlohmann::json::parser_callback_t depthGuard = [&](int depth, nlohmann::json::parse_event_t,
                                                             nlohmann::json&) {
        if (depth <= kDeepestNesting) return true;
        tooDeep = true;
        return false;
    };
    // With exceptions off, a syntax error yields a discarded value, which is no object and so ends
    // in the second branch below.
    nlohmann::json methods = nlohmann::json::parse(in, depthGuard, /*allow_exceptions=*/false);
    // Tested first because dropped values can leave a valid object behind, which would otherwise
    // be accepted with parts missing.
    if (tooDeep) {
        file.tooDeep = true;
        file.problem = "host config \"" + path + "\" nests deeper than " + std::to_string(kDeepestNesting) + " levels";
    } else if (!methods.is_object()) {
        file.problem = "host config \"" + path + "\" is not a JSON object";
    } else {
        file.methods = std::move(methods);
    }
    return file;
}

std::unique_ptr<ConfigHostBackend> ConfigHostBackend::fromFile(const std::string& path) {
    ConfigFile file = read(path);
    if (!file.methods) {
        hostLog(file.problem + ": the host has no methods");
        return std::make_unique<ConfigHostBackend>(nlohmann::json::object());
    }
    return std::make_unique<ConfigHostBackend>(*file.methods);
}

ConfigHostBackend::ConfigHostBackend(const nlohmann::json& methods) {
    // Anything else leaves the empty object from the member's initializer, so lookups in call stay
    // valid.
    if (methods.is_object()) methods_ = methods;
}

HostAnswer ConfigHostBackend::call(const std::string& method, const std::string& signature, std::optional<int>) {
    HostAnswer answer;
    auto entry = methods_.find(method);
    if (entry == methods_.end()) return answer;
    answer.found = true;
    // Counted before the value's kind is checked, so a call that gets a fallback answer counts
    // too.
    ++calls_[method];
    // The answer follows the signature; a value of the wrong kind is the
    // config's mistake, answered with the type's empty value.
    switch (HostSignature::parse(signature).result) {
        case HostSignature::Result::Boolean:
            if (entry->is_boolean())
                answer.boolean = entry->get<bool>();
            else
                hostLog("host config gives " + method + " no true/false answer; answering false");
            break;
        case HostSignature::Result::String:
            // A null is accepted silently here, unlike for a boolean: the method exists but has no
            // text to give.
            if (entry->is_string())
                answer.text = entry->get<std::string>();
            else if (!entry->is_null())
                hostLog("host config gives " + method + " no text answer");
            break;
        default:
            break;
    }
    return answer;
}

int ConfigHostBackend::callCount(const std::string& method) const {
    auto it = calls_.find(method);
    return it == calls_.end() ? 0 : it->second;
}

}  // namespace engine
