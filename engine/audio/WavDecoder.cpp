/*
 * Turns a RIFF/WAVE file in memory into interleaved float samples. Decode first walks the chunks
 * to locate the format and the data, in whatever order they come, then validates the format
 * fields, and only then converts sample by sample through ReadSample. The later steps depend on
 * those checks: the frame count divides by the block size, and ReadSample accepts just the sample
 * sizes let through before it.
 */
#include "engine/audio/WavDecoder.h"

#include <cmath>
#include <cstring>
#include <string>

namespace Engine {

namespace {

constexpr int FORMAT_PCM = 1;
constexpr int FORMAT_FLOAT = 3;
constexpr int FORMAT_EXTENSIBLE = 0xFFFE;
constexpr int MAX_RATE = 384000;

// Builds the value from single bytes, so it works at unaligned addresses and reads little-endian
// on every host.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) { return Read16(p) | (static_cast<uint32_t>(Read16(p + 2)) << 16); }
bool TagIs(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// Float files may carry anything; the mixer must never see NaN or infinity.
float Finite(double v) { return std::isfinite(v) ? static_cast<float>(v) : 0.0f; }

float ReadSample(const uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        if (bits == 32) {
            float f;
            std::memcpy(&f, p, 4);
            return Finite(f);
        }
        const uint64_t u = Read32(p) | (static_cast<uint64_t>(Read32(p + 4)) << 32);
        double d;
        std::memcpy(&d, &u, 8);
        return Finite(d);
    }
    switch (bits) {
        case 8:
            // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
            // gives 127/128.
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<int16_t>(Read16(p)) / 32768.0f;
        case 24: {
            int32_t s = p[0] | (p[1] << 8) | (p[2] << 16);
            // Extends the sign of the 24-bit value: the bytes FF FF FF make 0xFFFFFF, which
            // becomes -1 after the subtraction.
            if (s & 0x800000) s -= 0x1000000;
            return static_cast<float>(s / 8388608.0);
        }
        default:
            // Divides as double, because a float cannot hold every 32-bit integer exactly;
            // rounding happens once, in the final cast.
            return static_cast<float>(static_cast<int32_t>(Read32(p)) / 2147483648.0);
    }
}

}  // namespace

bool WavDecoder::Recognises(std::span<const uint8_t> bytes) {
    return bytes.size() >= 12 && TagIs(bytes.data(), "RIFF") && TagIs(bytes.data() + 8, "WAVE");
}

DecodeResult WavDecoder::Decode(std::span<const uint8_t> bytes) {
    if (!Recognises(bytes)) return DecodeResult::Fail("not a RIFF/WAVE file");
    const uint8_t* base = bytes.data();
    const size_t size = bytes.size();

    const uint8_t* fmt = nullptr;
    size_t fmtSize = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // Chunks are word aligned: an odd-sized chunk is followed by one pad byte.
    for (size_t pos = 12; pos + 8 <= size;) {
        const uint8_t* chunk = base + pos;
        const size_t chunkSize = Read32(chunk + 4);
        // Cannot wrap, since the loop condition guarantees that the eight header bytes fit.
        const size_t available = size - pos - 8;
        if (TagIs(chunk, "fmt ")) {
            fmt = chunk + 8;
            fmtSize = chunkSize < available ? chunkSize : available;
        } else if (TagIs(chunk, "data")) {
            data = chunk + 8;
            // A writer that died before fixing up the size, or a cut file: keep what is there.
            dataSize = chunkSize < available ? chunkSize : available;
        }
        // Nothing can follow a chunk that reaches the end of the file. Past this point the chunk
        // and its pad byte both fit, so the next position never exceeds the size. A 3-byte chunk
        // advances by 8 + 3 + 1 = 12.
        if (chunkSize >= available) break;
        pos += 8 + chunkSize + (chunkSize & 1);
    }
    // The fields read below occupy the first 16 bytes of the chunk.
    if (!fmt || fmtSize < 16) return DecodeResult::Fail("no format chunk");
    if (!data) return DecodeResult::Fail("no data chunk");

    int tag = Read16(fmt);
    const int channels = Read16(fmt + 2);
    const uint32_t rate = Read32(fmt + 4);
    const int blockAlign = Read16(fmt + 12);
    const int bits = Read16(fmt + 14);
    if (tag == FORMAT_EXTENSIBLE) {
        if (fmtSize < 40) return DecodeResult::Fail("extensible format chunk too short");
        tag = Read16(fmt + 24);  // the sub-format GUID starts with the plain format tag
    }
    const bool isFloat = tag == FORMAT_FLOAT;
    if (tag != FORMAT_PCM && !isFloat) return DecodeResult::Fail("unsupported encoding " + std::to_string(tag));
    if (channels != 1 && channels != 2)
        return DecodeResult::Fail("unsupported channel count " + std::to_string(channels));
    if (rate == 0 || rate > MAX_RATE) return DecodeResult::Fail("unsupported sample rate " + std::to_string(rate));
    const bool bitsOk = isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!bitsOk) return DecodeResult::Fail("unsupported sample size " + std::to_string(bits) + " bits");
    // Stereo at 24 bits must give 2 * 24 / 8 = 6. This also rules out a zero divisor below and
    // gaps between samples, which the conversion loop assumes are packed.
    if (blockAlign != channels * bits / 8) return DecodeResult::Fail("inconsistent block size");

    DecodedAudio audio;
    audio.channels = channels;
    audio.frequency = static_cast<int>(rate);
    // Rounds down, so a trailing partial frame is dropped: 99 bytes of 16-bit mono give 49 frames.
    // An empty data chunk succeeds with no samples.
    const size_t frames = dataSize / static_cast<size_t>(blockAlign);
    const size_t bytesPerSample = static_cast<size_t>(bits / 8);
    audio.samples.resize(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < audio.samples.size(); ++i)
        audio.samples[i] = ReadSample(data + i * bytesPerSample, bits, isFloat);
    return {std::move(audio), {}};
}

}  // namespace Engine
