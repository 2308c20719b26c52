// SPDX-License-Identifier: MIT
#pragma once
// A child process started from a path, in this process's environment or
// in one of its own.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Changes to this process's environment: a value to set, or none to unset.
using EnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

class Process {
public:
    // Standard error goes to standardErrorPath when one is given.
    explicit Process(const std::string& path, const std::vector<std::string>& arguments = {},
                     const EnvironmentChanges& changes = {}, const std::string& standardErrorPath = {});
    // Kills the process if it is still there.
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    bool Running();
    // How the process ended, "exit code 0" or "signal 11", once it has
    // within timeout; otherwise "still running".
    std::string WaitForEnd(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    void Kill();

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};
