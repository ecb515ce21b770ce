// Brotli streams for test tables, made the way the asset embedder makes them.
#pragma once

#include <brotli/encode.h>

#include <string>

inline std::string brotli_stream(const std::string& bytes) {
    std::string out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16, '\0');
    size_t size = out.size();
    bool ok = BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, 22, BROTLI_MODE_GENERIC, bytes.size(),
                                    reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                                    reinterpret_cast<uint8_t*>(out.data()));
    out.resize(ok ? size : 0);
    return out;
}
