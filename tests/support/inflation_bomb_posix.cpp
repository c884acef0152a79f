#include "support/inflation_bomb_posix.h"

#include <zlib.h>

namespace velmora::testing {

std::vector<std::uint8_t> inflationBomb(const std::vector<std::uint8_t>& prefix, int mebibytes) {
    using Bytes = std::vector<std::uint8_t>;
    constexpr std::size_t kMebibyte = 1 << 20;
    const Bytes zeros(kMebibyte, 0);
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    Bytes out(2 * kMebibyte);
    const auto deflateOnce = [&](const Bytes& input, int flush) {
        stream.next_in = const_cast<Bytef*>(input.data());
        stream.avail_in = static_cast<uInt>(input.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, flush);
        return Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(out.size() - stream.avail_out));
    };
    Bytes data = deflateOnce(prefix, Z_FULL_FLUSH); // the zlib header, then the prefix
    const Bytes block = deflateOnce(zeros, Z_FULL_FLUSH);
    for (int i = 0; i < mebibytes; ++i) data.insert(data.end(), block.begin(), block.end());
    Bytes end = deflateOnce({}, Z_FINISH);
    deflateEnd(&stream);
    end.resize(end.size() - 4); // the checksum deflate made covers only what it saw
    data.insert(data.end(), end.begin(), end.end());
    const uLong oneMebibyte = adler32(1, zeros.data(), kMebibyte);
    uLong checksum = adler32(1, prefix.data(), static_cast<uInt>(prefix.size()));
    for (int i = 0; i < mebibytes; ++i) checksum = adler32_combine(checksum, oneMebibyte, kMebibyte);
    for (int shift = 24; shift >= 0; shift -= 8) data.push_back(static_cast<std::uint8_t>(checksum >> shift));
    return data;
}

} // namespace velmora::testing
