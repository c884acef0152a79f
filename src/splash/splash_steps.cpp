#include "splash/splash_steps.h"

#include "platform/graphics/drawing.h"
#include "splash/canvas_fitting.h"
#include "splash/opacity_mix.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace velmora::splash {
namespace {

// Rows first to end - 1 of the canvas.
struct RowBand {
    int first = 0;
    int end = 0;
    [[nodiscard]] bool empty() const { return end <= first; }
};

// The canvas rows a logo whose bottom edge lies above row bottom covers.
RowBand rowsUnder(const Bitmap& logo, int bottom, int canvasHeight) {
    if (logo.empty()) return {};
    const std::int64_t top = static_cast<std::int64_t>(bottom) - logo.height();
    return {static_cast<int>(std::clamp<std::int64_t>(top, 0, canvasHeight)),
            static_cast<int>(std::clamp<std::int64_t>(bottom, 0, canvasHeight))};
}

// Mixes the rows of one band: a snapshot of just those rows gets the logos, and the canvas rows
// are mixed with it in place. Logo rows outside the band are clipped off the snapshot; the
// caller makes sure none of them lies on another band's rows unmixed.
void mixLogosIntoBand(Bitmap& canvas, const StockPictures& stock, const Finish& finish, RowBand band) {
    Bitmap snapshot(canvas.width(), band.end - band.first, PixelFormat::pf24bit);
    std::memcpy(snapshot.rowBytes({0, snapshot.height()}).data(),
                canvas.pixelBytes().data() + canvas.rowSize() * static_cast<std::size_t>(band.first),
                canvas.rowSize() * static_cast<std::size_t>(snapshot.height()));
    const LogoPositions& at = finish.positions;
    drawLogos(snapshot, stock.simulatorLogo, stock.publisherLogo,
              {at.x, at.y - band.first, at.publisherY - band.first});
    for (int y = band.first; y < band.end; ++y) {
        const std::span<std::uint8_t> row = canvas.scanLine(y);
        mixRow(row, snapshot.scanLine(y - band.first), row, finish.opacity);
    }
}

} // namespace

void drawSimulatorLogo(Bitmap& canvas, const Bitmap& logo, const LogoPositions& at) {
    drawBitmap(canvas, at.x, at.y - logo.height(), logo);
}

void drawPublisherLogo(Bitmap& canvas, const Bitmap& logo, const LogoPositions& at) {
    drawBitmap(canvas, 0, at.publisherY - logo.height(), logo);
}

void drawLogos(Bitmap& canvas, const Bitmap& simulatorLogo, const Bitmap& publisherLogo,
               const LogoPositions& at) {
    drawSimulatorLogo(canvas, simulatorLogo, at);
    drawPublisherLogo(canvas, publisherLogo, at);
}

void stampCopyrightNote(Bitmap& canvas, const Bitmap& strip) {
    drawBitmap(canvas, 0, kCanvasHeight - strip.height(), strip);
}

bool reduceTo15Bits(Bitmap& canvas) { return canvas.setPixelFormat(PixelFormat::pf15bit); }

void finishSplashScreen(Bitmap& canvas, const StockPictures& stock, const Finish& finish) {
    requireOpacity(finish.opacity);
    if (canvas.pixelFormat() != PixelFormat::pf24bit)
        throw std::invalid_argument("A splash screen is made on a canvas of 24 bits per pixel");
    RowBand simulator = rowsUnder(stock.simulatorLogo, finish.positions.y, canvas.height());
    RowBand publisher = rowsUnder(stock.publisherLogo, finish.positions.publisherY, canvas.height());
    if (simulator.empty() || publisher.empty() || simulator.end < publisher.first ||
        publisher.end < simulator.first) {
        // Apart: each band gets its own snapshot.
        for (const RowBand& band : {simulator, publisher})
            if (!band.empty()) mixLogosIntoBand(canvas, stock, finish, band);
    } else {
        mixLogosIntoBand(
            canvas, stock, finish,
            {std::min(simulator.first, publisher.first), std::max(simulator.end, publisher.end)});
    }
    if (finish.stamp) stampCopyrightNote(canvas, stock.copyrightNote);
}

} // namespace velmora::splash
