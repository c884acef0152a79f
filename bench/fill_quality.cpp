// How close the fill of a large JPEG comes to a Lanczos reduction of the whole picture, decoded
// whole and decoded at the fraction of its size a fill allows (DCT scaling), as PSNR in decibels
// over the three channels. scripts/bench-shrink.sh makes the references with ImageMagick.
//   fill_quality PICTURE.jpg LANCZOS.bmp...   (pairs)

#include "platform/graphics/box_scaling.h"
#include "platform/graphics/picture.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

double psnr(const velmora::Bitmap& a, const velmora::Bitmap& b) {
    double squares = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const velmora::Rgb p = a.colourAt(x, y);
            const velmora::Rgb q = b.colourAt(x, y);
            for (const int d : {p.red - q.red, p.green - q.green, p.blue - q.blue}) squares += double(d) * d;
        }
    const double mean = squares / (3.0 * a.width() * a.height());
    return 10 * std::log10(255.0 * 255.0 / mean);
}

velmora::Bitmap filled(const std::string& file, bool shrunk) {
    velmora::Picture picture;
    if (shrunk)
        picture.loadFromFile(file, velmora::ShrinkTarget{velmora::BoxFit::Fill, 800, 600});
    else
        picture.loadFromFile(file);
    return velmora::scaleToFill(picture.bitmap(), 800, 600);
}

} // namespace

int main(int argc, char** argv) {
    std::printf("%-40s %12s %12s %10s\n", "picture", "whole (dB)", "scaled (dB)", "loss (dB)");
    for (int i = 1; i + 1 < argc; i += 2) {
        velmora::Picture reference;
        reference.loadFromFile(argv[i + 1]);
        reference.setBitmapPixelFormat(velmora::PixelFormat::pf24bit);
        const double whole = psnr(filled(argv[i], false), reference.bitmap());
        const double scaled = psnr(filled(argv[i], true), reference.bitmap());
        std::printf("%-40s %12.2f %12.2f %10.2f\n", argv[i], whole, scaled, whole - scaled);
    }
    return 0;
}
