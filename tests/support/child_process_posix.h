#pragma once

#include <functional>
#include <string>

namespace velmora::testing {

// Runs body in a forked child process and hands back the text it returns (by convention empty,
// or a description of what happened). The child is ended by an alarm after timeoutSeconds, so a
// call that blocks for ever fails the test instead of hanging it. Exceptions thrown by body are
// reported as "exception: <what>"; a child that dies reports how. Use it where a test must
// change what cannot be changed back in-process: the user, the mount namespace, the limits.
[[nodiscard]] std::string inChildProcess(const std::function<std::string()>& body,
                                         unsigned timeoutSeconds = 30);

// The unprivileged user and group the permission cases run as.
inline constexpr unsigned kNobody = 65534;

// In a child: drops every group and becomes kNobody (group first, then user, so the group can
// still be changed). Root ignores permission bits, so permission cases must run without it.
// Returns an empty text, or why it failed.
[[nodiscard]] std::string becomeNobody();

// In a child: moves into a mount namespace of its own whose mounts do not reach the rest of the
// machine, and mounts a tmpfs of sizeBytes on folder. Returns an empty text, or why it failed
// (not root, no namespaces in this container).
[[nodiscard]] std::string mountPrivateTmpfs(const std::string& folder, unsigned long sizeBytes);

// Whether this process may make private mount namespaces; tests that need one skip without it.
[[nodiscard]] std::string privateMountsUnavailableReason();

} // namespace velmora::testing
