// SPDX-License-Identifier: MIT
#include "Process.h"

#include "XDisplay.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

Process::Process(const std::string& path, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        pid_ = -1;
}

Process::~Process() { Kill(); }

bool Process::Running()
{
    if (pid_ <= 0 || status_)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_)
        status_ = status;
    return !status_;
}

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

void Process::Kill()
{
    if (!Running())
        return;
    kill(pid_, SIGKILL);
    int status = 0;
    if (waitpid(pid_, &status, 0) == pid_)
        status_ = status;
}
