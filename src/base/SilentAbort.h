#pragma once

#include <exception>

// Ends the current operation without any message: the program-wide error path swallows it.
// Event handlers throw it to veto (a refused post, a cancelled insert).
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "operation aborted"; }
};
