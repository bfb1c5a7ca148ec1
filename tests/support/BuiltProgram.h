#pragma once
// Starting a program this build made from a test. In a cross build (arm64
// on an x86 machine) it runs through the emulator the build names, as the
// test programs themselves do; natively it starts as it is.
#include <string>
#include <vector>

namespace engine::test {

// True when the tests themselves run through an emulator (a cross build).
inline bool runningUnderEmulation() {
    return *CRADLEKIN_CHILD_EMULATOR;
}

// The argument list that starts `program`: the emulator first when there is one.
inline std::vector<std::string> builtProgramArgs(const std::string& program) {
    std::vector<std::string> args;
    if (*CRADLEKIN_CHILD_EMULATOR) args.push_back(CRADLEKIN_CHILD_EMULATOR);
    args.push_back(program);
    return args;
}

// The same as a shell command: each word quoted for sh.
inline std::string builtProgramCommand(const std::string& program) {
    std::string command;
    for (const std::string& word : builtProgramArgs(program)) {
        if (!command.empty()) command += ' ';
        command += '\'';
        for (char c : word) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += '\'';
    }
    return command;
}

}  // namespace engine::test
