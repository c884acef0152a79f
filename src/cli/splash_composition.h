#pragma once

#include "cli/compose_options.h"
#include "platform/graphics/bitmap.h"

#include <string>

namespace velmora::cli {

// Makes the splash screen the wizard makes when the user loads the picture, presses "Next >"
// three times with the options' positions, opacity and stamp, and saves: the same forms, run
// without windows, in the wizard's order. A picture larger than the canvas is first scaled by
// the options' fit (the wizard's stretch asks its question and gets Yes). Returns the canvas as
// the save would write it, before the reduction to the options' format. Throws
// std::runtime_error with the program's message when a step fails.
//
// Safe to call from several threads at once: each call creates its own application and forms,
// and the form globals are per thread.
[[nodiscard]] Bitmap composeSplashScreen(const std::string& picture, const ComposeOptions& options);

} // namespace velmora::cli
