#pragma once

// Made-up environments for the settings location, on either system's side of the seam.

#include "platform/system/settings_location.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace velmora::testing {

// A lookup that knows only the given variables; every other name reads as unset.
inline EnvironmentLookup environmentOf(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
}

// One environment and the settings file it must lead to.
struct LocationCase {
    const char* description;
    std::map<std::string, std::string> variables;
    const char* expected;
};

} // namespace velmora::testing
