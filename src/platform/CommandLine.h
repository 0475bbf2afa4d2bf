#pragma once
// The program's command line. Bad values give one clear line and exit code 2.
#include <functional>
#include <string>

#include "platform/App.h"

namespace CLI {
class App;
}

namespace engine {

struct CommandLineResult {
    enum Kind { Run, Help, Error } kind = Run;
    std::string message;  // the help text, or the one-line error
    int exitCode() const { return kind == Error ? 2 : 0; }
};

// extraOptions lets the game add its own flags before parsing.
CommandLineResult ParseCommandLine(int argc, const char* const* argv, AppOptions& out,
                                   const std::function<void(CLI::App&)>& extraOptions = {});

}  // namespace engine
