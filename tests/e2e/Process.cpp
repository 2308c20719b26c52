// SPDX-License-Identifier: MIT
#include "Process.h"

#include "XDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

// The current process's environment, copied as the base of the child's.
extern char** environ;

// argv[0] is the path itself, and posix_spawn runs that path as given, with no PATH search. The
// child gets this process's environment, with each change applied in turn.
Process::Process(const std::string& path, const std::vector<std::string>& arguments, const EnvironmentChanges& changes,
                 const std::string& standardErrorPath)
{
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        variables.emplace_back(*variable);
    // Not a structured binding: clang 14 cannot capture one in a lambda.
    for (const auto& change : changes) {
        const std::string prefix = change.first + "=";
        // The prefix includes '=', so changing HOME leaves HOMEDIR alone. Removing every match
        // first means a later change to the same name wins, and a value of nullopt unsets the
        // variable.
        std::erase_if(variables, [&](const std::string& variable) { return variable.starts_with(prefix); });
        if (change.second)
            variables.push_back(prefix + *change.second);
    }
    std::vector<char*> envp;
    // The pointers point into `variables`, which is not changed again before posix_spawn reads
    // them.
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard error is truncated to this file; with an empty path, it inherits this
    // process's standard error.
    if (!standardErrorPath.empty())
        posix_spawn_file_actions_addopen(&actions, 2, standardErrorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A pid of -1 marks a failed start, which WaitForEnd reports as "not started".
    if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

Process::~Process() { Kill(); }

// Once reaped, the status is kept in status_, and every later call returns false without calling
// waitpid again.
bool Process::Running()
{
    if (pid_ <= 0 || status_)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_)
        status_ = status;
    return !status_;
}

// Polls Running until the timeout, then describes how the process ended.
std::string Process::WaitForEnd(std::chrono::milliseconds timeout)
{
    if (pid_ <= 0)
        return "not started";
    if (!WaitUntil([this] { return !Running(); }, timeout))
        return "still running";
    if (WIFEXITED(*status_))
        return "exit code " + std::to_string(WEXITSTATUS(*status_));
    if (WIFSIGNALED(*status_))
        return "signal " + std::to_string(WTERMSIG(*status_));
    return "status " + std::to_string(*status_);
}

// The blocking waitpid after SIGKILL reaps the child, so status_ then records the signal.
void Process::Kill()
{
    if (!Running())
        return;
    kill(pid_, SIGKILL);
    int status = 0;
    if (waitpid(pid_, &status, 0) == pid_)
        status_ = status;
}
