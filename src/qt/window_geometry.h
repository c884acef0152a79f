#pragma once

// Where the windows put things, as plain arithmetic: the main window's canvas and the first
// place of a box centred over the main window. Halving truncates toward zero, as C++ integer
// division does.

namespace velmora {

struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// A window's outer rectangle: frame and title bar included.
struct OuterRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The top-left corner of a picture shown at its natural size in the middle of a client area.
// When the difference is odd the right or bottom side gets the extra column or row; a picture
// larger than the area gets a negative offset and loses its outer strips.
constexpr PixelPoint canvasOrigin(int clientWidth, int clientHeight, int pictureWidth, int pictureHeight) {
    return {(clientWidth - pictureWidth) / 2, (clientHeight - pictureHeight) / 2};
}

// The first place of a window of the given outer size centred over the main window's outer
// rectangle; a negative coordinate becomes 0 so the title bar stays reachable.
constexpr PixelPoint centredOver(const OuterRect& mainWindow, int width, int height) {
    const int left = (mainWindow.width - width) / 2 + mainWindow.left;
    const int top = (mainWindow.height - height) / 2 + mainWindow.top;
    return {left < 0 ? 0 : left, top < 0 ? 0 : top};
}

} // namespace velmora
