#include "platform/system/program_arguments.h"

#include <algorithm>

namespace velmora {

std::vector<std::string> programArguments(int argc, char** argv) {
    return {argv + std::min(argc, 1), argv + argc};
}

} // namespace velmora
