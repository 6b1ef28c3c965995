// The browser build has no zlib (Emscripten's port would download it at build time). The
// screenshots' PNG writer needs only one zlib stream; this one is made of stored (uncompressed)
// deflate blocks with its Adler-32 checksum: larger files, the same pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

using uLong = unsigned long;
using uLongf = unsigned long;
using Bytef = unsigned char;

constexpr int Z_OK = 0;
constexpr int Z_BUF_ERROR = -5;

inline uLong compressBound(uLong n) {
    return n + (n / 65535 + 1) * 5 + 6;
}

inline int compress2(Bytef* out, uLongf* outSize, const Bytef* in, uLong n, int /*level*/) {
    if (*outSize < compressBound(n)) return Z_BUF_ERROR;
    std::size_t o = 0;
    out[o++] = 0x78;
    out[o++] = 0x01;
    uint32_t a = 1, b = 0;
    uLong done = 0;
    do {
        const uLong len = n - done < 65535 ? n - done : 65535;
        out[o++] = done + len == n ? 1 : 0;
        out[o++] = static_cast<Bytef>(len & 0xFF);
        out[o++] = static_cast<Bytef>(len >> 8);
        out[o++] = static_cast<Bytef>(~len & 0xFF);
        out[o++] = static_cast<Bytef>((~len >> 8) & 0xFF);
        if (len) std::memcpy(out + o, in + done, len);
        for (uLong i = 0; i < len; ++i) {
            a = (a + in[done + i]) % 65521;
            b = (b + a) % 65521;
        }
        o += len;
        done += len;
    } while (done < n);
    const uint32_t adler = (b << 16) | a;
    for (int s = 24; s >= 0; s -= 8) out[o++] = static_cast<Bytef>(adler >> s);
    *outSize = o;
    return Z_OK;
}
