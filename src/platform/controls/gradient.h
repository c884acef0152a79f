#pragma once

#include "platform/controls/control.h"

namespace velmora {

// A vertical colour gradient of horizontal bands one pixel high that run across the full width:
// the start colour along the top edge, shading evenly to the end colour along the bottom edge.
// The view paints it into an off-screen picture whenever its size changes and copies that at
// each repaint. Both colours are plain RGB values.
class Gradient : public Control {
public:
    Gradient() : Control("Gradient") {}

    [[nodiscard]] const Colour& startColour() const { return startColour_; }
    void setStartColour(Colour colour) { startColour_ = colour; }
    [[nodiscard]] const Colour& endColour() const { return endColour_; }
    void setEndColour(Colour colour) { endColour_ = colour; }

    // The colour of row 0..height-1 of a gradient that is height rows high.
    [[nodiscard]] Colour rowColour(int row, int height) const;

private:
    Colour startColour_ = Colour::rgb(0, 0, 0);
    Colour endColour_ = Colour::rgb(0, 0, 0);
};

} // namespace velmora
