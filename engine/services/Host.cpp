/*
 * Calls host methods by name and signature and turns the raw answers into simple results. The
 * three call forms all go through traced, which asks the backend and records the outcome, so a
 * missing method is traced too. HostSignature::parse stands apart from that path and works on the
 * signature text alone.
 */
#include "engine/services/Host.h"

#include "engine/base/Trace.h"

namespace engine {

// Splits at the first ')': "(I)V" gives params "I" and result "V", so takesInt is set and the
// result is Void. Two-letter params such as "II" are refused.
HostSignature HostSignature::parse(const std::string& signature) {
    HostSignature s;
    auto close = signature.find(')');
    if (signature.empty() || signature[0] != '(' || close == std::string::npos) return s;
    std::string params = signature.substr(1, close - 1);
    std::string result = signature.substr(close + 1);
    if (params == "I")
        s.takesInt = true;
    else if (!params.empty())
        return s;
    if (result == "V")
        s.result = Result::Void;
    else if (result == "Z")
        s.result = Result::Boolean;
    else if (result == "I")
        s.result = Result::Int;
    else if (result == "Ljava/lang/String;")
        s.result = Result::String;
    else if ((result.size() > 2 && result.front() == 'L' && result.back() == ';') ||
             (result.size() > 1 && result.front() == '['))
        s.result = Result::Object;
    else
        return s;
    // Set last, so every early return leaves it false. Check it before the other fields: "(I)J"
    // comes back with takesInt set but not valid.
    s.valid = true;
    return s;
}

HostBridge::HostBridge(std::unique_ptr<HostBackend> backend, Trace& trace)
    : backend_(backend ? std::move(backend) : std::make_unique<AbsentHostBackend>()), trace_(trace) {}

HostAnswer HostBridge::traced(const std::string& method, const std::string& signature, std::optional<int> arg) {
    HostAnswer answer = backend_->call(method, signature, arg);
    nlohmann::json fields = {{"method", method}, {"sig", signature}, {"found", answer.found}};
    fields["arg"] = arg ? nlohmann::json(*arg) : nlohmann::json(nullptr);
    // A boolean wins if the backend filled both fields; with neither, the trace shows a null
    // result even though the method was found.
    if (answer.boolean)
        fields["result"] = *answer.boolean;
    else if (answer.text)
        fields["result"] = *answer.text;
    else
        fields["result"] = nullptr;
    trace_.emit("host", fields);
    return answer;
}

bool HostBridge::callVoid(const std::string& method, const std::string& signature, std::optional<int> arg) {
    return traced(method, signature, arg).found;
}

std::optional<bool> HostBridge::callBool(const std::string& method, const std::string& signature) {
    HostAnswer a = traced(method, signature, std::nullopt);
    if (!a.found) return std::nullopt;
    // A method that was found but gave no boolean counts as false; only a missing one gives
    // nothing.
    return a.boolean.value_or(false);
}

std::optional<std::string> HostBridge::callString(const std::string& method, const std::string& signature) {
    HostAnswer a = traced(method, signature, std::nullopt);
    if (!a.found) return std::nullopt;
    return a.text;  // nothing when the method threw or answered null
}

}  // namespace engine
