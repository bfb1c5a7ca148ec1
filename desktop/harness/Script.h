#pragma once
// Scenario scripts: one command a line, `#` starts a comment.
//
//   wait SECONDS                  tap TARGET         down|move|up TARGET
//   drag FROM TO [SECONDS]        rub TARGET MOVES   key back|backspace|CODE
//   background | foreground       set KEY TYPE VALUE
//   screenshot FILE               dump FILE          expect-scene NAME [SECONDS]
//
// TARGET is X,Y in design coordinates or a node name path. The whole file is
// checked before anything runs, so a malformed line fails at once with
// file:line; a failure while running (an expectation, a target naming no
// node, a file that cannot be written) ends the run with one line that names
// file:line and the command.
#include <stdexcept>
#include <string>
#include <vector>

namespace harness {

class Harness;

// The longest stretch of virtual time a script or a run may ask for (about
// 116 days), far inside what the clock's step count can represent; larger
// numbers are refused rather than wrapped.
constexpr double kLongestSeconds = 1e7;

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptCommand {
    std::string file;
    int line = 0;
    std::string text;  // the command as written, comment removed
    std::string verb;
    std::vector<std::string> args;  // for `set`, args[2] is the rest of the line
    double seconds = 0;             // wait, drag, expect-scene
    int count = 0;                  // rub moves, key code
    std::string where() const { return file + ":" + std::to_string(line); }
};

struct ScriptResult {
    bool ok = true;
    std::string message;  // one line when !ok
};

class Script {
public:
    // Throws ScriptError naming file:line for a malformed line.
    static Script parse(const std::string& text, const std::string& file);
    // Also throws when the file cannot be read.
    static Script load(const std::string& path);

    const std::vector<ScriptCommand>& commands() const { return commands_; }
    // Runs every command on the harness. With a time limit (virtual seconds
    // since launch, 0: none) the run stops where the limit falls, cutting a
    // wait or an expectation short. A game that ends stops the script too.
    ScriptResult run(Harness& harness, double timeLimit = 0) const;

private:
    std::vector<ScriptCommand> commands_;
};

}  // namespace harness
