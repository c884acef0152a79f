#include "platform/application/application_title.h"

namespace velmora {

std::string applicationTitle(std::string_view programPath) {
    const std::size_t lastSeparator = programPath.find_last_of("/\\");
    std::string_view name =
        lastSeparator == std::string_view::npos ? programPath : programPath.substr(lastSeparator + 1);
    name = name.substr(0, name.find('.'));

    std::string title(name);
    // Only ASCII letters change, so the bytes of a UTF-8 name stay valid.
    for (std::size_t i = 1; i < title.size(); ++i) {
        if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
    }
    return title;
}

} // namespace velmora
