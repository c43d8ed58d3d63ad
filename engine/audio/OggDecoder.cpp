/*
 * Decodes a complete Ogg Vorbis file held in memory into interleaved float samples. Decode wraps
 * the bytes in a MemoryStream and hands libvorbisfile callbacks that read, seek and tell on it, so
 * the library pulls its input through the shared position. It then checks the format and loops
 * over decoded blocks until the stream ends. A failure on the way returns a message instead of
 * partial audio.
 */
#include "engine/audio/OggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace Engine {

namespace {

struct MemoryStream {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

size_t ReadMemory(void* dst, size_t size, size_t count, void* source) {
    auto* s = static_cast<MemoryStream*>(source);
    // Guards the division below. Only whole items are copied, and returning 0 at the end of the
    // bytes is how the library learns that the input is finished.
    if (size == 0) return 0;
    const size_t left = s->bytes.size() - s->pos;
    const size_t items = std::min(count, left / size);
    std::memcpy(dst, s->bytes.data() + s->pos, items * size);
    s->pos += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(source);
    const auto size = static_cast<ogg_int64_t>(s->bytes.size());
    ogg_int64_t target = offset;
    if (whence == SEEK_CUR) target += static_cast<ogg_int64_t>(s->pos);
    if (whence == SEEK_END) target += size;
    // The end itself is a valid position, since the library seeks there to learn the length. A
    // refused seek leaves the position unchanged.
    if (target < 0 || target > size) return -1;
    s->pos = static_cast<size_t>(target);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->pos); }

const char* OpenError(int code) {
    switch (code) {
        case OV_ENOTVORBIS:
            return "not a Vorbis stream";
        case OV_EBADHEADER:
            return "damaged Vorbis header";
        case OV_EVERSION:
            return "unsupported Vorbis version";
        case OV_EREAD:
            return "read error";
        default:
            return "not an Ogg Vorbis stream";
    }
}

// Closes the decoder on every way out.
struct OpenFile {
    // ov_clear may run only on a successfully opened file, so the flag stays false until Decode
    // has checked the result of the open call.
    OggVorbis_File file{};
    bool open = false;
    ~OpenFile() {
        if (open) ov_clear(&file);
    }
};

}  // namespace

bool OggDecoder::Recognises(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

DecodeResult OggDecoder::Decode(std::span<const uint8_t> bytes) {
    MemoryStream stream{bytes};
    // There is no close callback because the stream only borrows the caller's bytes.
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OpenFile vf;
    const int rc = ov_open_callbacks(&stream, &vf.file, nullptr, 0, callbacks);
    if (rc < 0) return DecodeResult::Fail(OpenError(rc));
    vf.open = true;

    const vorbis_info* info = ov_info(&vf.file, -1);
    if (!info) return DecodeResult::Fail("no stream information");
    const int channels = info->channels;
    const int rate = static_cast<int>(info->rate);
    if (channels != 1 && channels != 2)
        return DecodeResult::Fail("unsupported channel count " + std::to_string(channels));
    if (rate <= 0) return DecodeResult::Fail("unsupported sample rate " + std::to_string(rate));

    DecodedAudio audio;
    audio.channels = channels;
    audio.frequency = rate;
    // The total can be a negative error code, so it serves only as a reservation hint; the loop
    // below decides the real length.
    const ogg_int64_t total = ov_pcm_total(&vf.file, -1);
    if (total > 0) audio.samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(channels));

    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // The library returns one array per channel in its own buffers, valid until the next call,
        // so the samples are copied out at once.
        const long frames = ov_read_float(&vf.file, &pcm, 4096, &section);
        if (frames == 0) break;
        if (frames == OV_HOLE) continue;  // a gap in the data: the decoder resynchronises
        if (frames < 0) return DecodeResult::Fail("damaged audio data");
        // A chained file can change format between links, but the result has a single channel
        // count and rate.
        const vorbis_info* link = ov_info(&vf.file, section);
        if (!link || link->channels != channels || link->rate != info->rate)
            return DecodeResult::Fail("chained streams of different formats");
        for (long i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c) audio.samples.push_back(pcm[c][i]);
    }
    return {std::move(audio), {}};
}

}  // namespace Engine
