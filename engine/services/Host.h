#pragma once
// Calls of static methods of the host activity's class, by name and JNI
// signature. A missing method is an answer, not an error.
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Trace;

struct HostAnswer {
    bool found = false;
    std::optional<bool> boolean;      // for "()Z"-style results
    std::optional<std::string> text;  // for "...Ljava/lang/String;" results
};

// What a JNI method signature asks of a call, as far as the bridge can make
// one: no argument or a single int, and a void, boolean, int, string or other
// object result. Anything else is not valid for the bridge.
struct HostSignature {
    enum class Result { Void, Boolean, Int, String, Object };
    bool valid = false;
    bool takesInt = false;
    Result result = Result::Void;
    static HostSignature parse(const std::string& signature);
};

class HostBackend {
public:
    virtual ~HostBackend() = default;
    virtual HostAnswer call(const std::string& method, const std::string& signature, std::optional<int> arg) = 0;
};

// A host with no methods at all.
class AbsentHostBackend : public HostBackend {
public:
    HostAnswer call(const std::string&, const std::string&, std::optional<int>) override { return {}; }
};

class HostBridge {
public:
    HostBridge(std::unique_ptr<HostBackend> backend, Trace& trace);
    // Each answers whether the method existed; the query forms give nothing
    // when it did not.
    bool callVoid(const std::string& method, const std::string& signature, std::optional<int> arg = {});
    std::optional<bool> callBool(const std::string& method, const std::string& signature);
    std::optional<std::string> callString(const std::string& method, const std::string& signature);
    void setBackend(std::unique_ptr<HostBackend> backend) { backend_ = std::move(backend); }

private:
    HostAnswer traced(const std::string& method, const std::string& signature, std::optional<int> arg);
    std::unique_ptr<HostBackend> backend_;
    Trace& trace_;
};

}  // namespace engine
