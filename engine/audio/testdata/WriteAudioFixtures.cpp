// Writes the small sound files the audio tests read. Run by hand when a fixture has to change:
//   cmake --build build-audio --target audio_fixture_writer && build-audio/engine/audio/audio_fixture_writer
//   engine/audio/testdata
// The PCM files carry a pattern whose every value (k/8) is exact in each sample format, so a test
// can check decoded samples, not only lengths.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double PI = 3.14159265358979323846;

// Left rises through -1 .. 7/8, right falls through 7/8 .. -1, period 16 frames.
double PatternLeft(int frame) { return ((frame % 16) - 8) / 8.0; }
double PatternRight(int frame) { return (7 - (frame % 16)) / 8.0; }

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

void PutSample(std::vector<uint8_t>& b, double v, int bits, bool isFloat) {
    if (isFloat && bits == 32) {
        float f = static_cast<float>(v);
        uint32_t u;
        std::memcpy(&u, &f, 4);
        Put32(b, u);
    } else if (isFloat && bits == 64) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        Put32(b, static_cast<uint32_t>(u));
        Put32(b, static_cast<uint32_t>(u >> 32));
    } else if (bits == 8) {
        b.push_back(static_cast<uint8_t>(std::lround(v * 128.0) + 128));
    } else if (bits == 16) {
        Put16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32768.0))));
    } else if (bits == 24) {
        const auto s = static_cast<int32_t>(std::lround(v * 8388608.0));
        b.push_back(static_cast<uint8_t>(s));
        b.push_back(static_cast<uint8_t>(s >> 8));
        b.push_back(static_cast<uint8_t>(s >> 16));
    } else {
        Put32(b, static_cast<uint32_t>(static_cast<int32_t>(std::llround(v * 2147483648.0))));
    }
}

struct WavLayout {
    int tag = 1;  // 1 PCM, 3 float, 0xFFFE extensible
    int subTag = 1;
    int channels = 1;
    int rate = 8000;
    int bits = 16;
    int frames = 0;
    bool junkBeforeFmt = false;  // an odd-sized chunk the reader must skip, padding included
};

std::vector<uint8_t> MakeWav(const WavLayout& s) {
    const bool isFloat = s.tag == 3 || (s.tag == 0xFFFE && s.subTag == 3);
    std::vector<uint8_t> body;
    PutTag(body, "WAVE");
    if (s.junkBeforeFmt) {
        PutTag(body, "LIST");
        Put32(body, 3);
        body.push_back('a');
        body.push_back('b');
        body.push_back('c');
        body.push_back(0);  // pad byte
    }
    const int blockAlign = s.channels * s.bits / 8;
    PutTag(body, "fmt ");
    Put32(body, s.tag == 0xFFFE ? 40 : 16);
    Put16(body, static_cast<uint32_t>(s.tag));
    Put16(body, static_cast<uint32_t>(s.channels));
    Put32(body, static_cast<uint32_t>(s.rate));
    Put32(body, static_cast<uint32_t>(s.rate * blockAlign));
    Put16(body, static_cast<uint32_t>(blockAlign));
    Put16(body, static_cast<uint32_t>(s.bits));
    if (s.tag == 0xFFFE) {
        Put16(body, 22);
        Put16(body, static_cast<uint32_t>(s.bits));
        Put32(body, s.channels == 2 ? 3 : 4);
        // The sub-format GUID: the format tag, then the fixed tail of the standard GUIDs.
        const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        Put16(body, static_cast<uint32_t>(s.subTag));
        body.insert(body.end(), tail, tail + 14);
    }
    PutTag(body, "data");
    Put32(body, static_cast<uint32_t>(s.frames * blockAlign));
    for (int i = 0; i < s.frames; ++i) {
        PutSample(body, PatternLeft(i), s.bits, isFloat);
        if (s.channels == 2) PutSample(body, PatternRight(i), s.bits, isFloat);
    }
    std::vector<uint8_t> file;
    PutTag(file, "RIFF");
    Put32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// A sine of `hz` at amplitude 0.5, encoded at the lowest quality that the rate allows.
std::vector<uint8_t> MakeOgg(int channels, int rate, int frames, double hz) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.0f) != 0) {
        std::fprintf(stderr, "encoder refused %d channels at %d Hz\n", channels, rate);
        std::exit(1);
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    auto putPage = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    while (ogg_stream_flush(&os, &page) != 0) putPage();

    int written = 0;
    bool eos = false;
    while (!eos) {
        const int chunk = written < frames ? std::min(1024, frames - written) : 0;
        if (chunk > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, chunk);
            for (int i = 0; i < chunk; ++i) {
                const double t = static_cast<double>(written + i) / rate;
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = static_cast<float>(0.5 * std::sin(2 * PI * hz * (c + 1) * t));
            }
            vorbis_analysis_wrote(&vd, chunk);
            written += chunk;
        } else {
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    putPage();
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

void Write(const std::string& dir, const char* name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::fclose(f);
    std::printf("%s: %zu bytes\n", name, bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // 400 frames at 8000 Hz: 0.05 s.
    Write(dir, "pattern_u8_mono_8k.wav", MakeWav({.tag = 1, .channels = 1, .rate = 8000, .bits = 8, .frames = 400}));
    Write(dir, "pattern_s16_stereo_22k.wav",
          MakeWav({.tag = 1, .channels = 2, .rate = 22050, .bits = 16, .frames = 2205, .junkBeforeFmt = true}));
    Write(dir, "pattern_s24_stereo_48k.wav",
          MakeWav({.tag = 1, .channels = 2, .rate = 48000, .bits = 24, .frames = 480}));
    Write(dir, "pattern_s32_mono_44k.wav",
          MakeWav({.tag = 1, .channels = 1, .rate = 44100, .bits = 32, .frames = 441}));
    Write(dir, "pattern_f32_stereo_8k.wav",
          MakeWav({.tag = 3, .channels = 2, .rate = 8000, .bits = 32, .frames = 800}));
    Write(dir, "pattern_ext_s16_mono_16k.wav",
          MakeWav({.tag = 0xFFFE, .subTag = 1, .channels = 1, .rate = 16000, .bits = 16, .frames = 1600}));

    // Faults: a header cut short, an unsupported codec (IMA ADPCM), three channels, a data chunk
    // promising more bytes than the file holds (its whole frames are kept).
    std::vector<uint8_t> cut = MakeWav({.frames = 100});
    cut.resize(30);
    Write(dir, "broken_cut_header.wav", cut);
    Write(dir, "broken_adpcm.wav", MakeWav({.tag = 0x11, .channels = 1, .rate = 8000, .bits = 16, .frames = 16}));
    Write(dir, "broken_three_channels.wav", MakeWav({.tag = 1, .channels = 3, .rate = 8000, .bits = 16, .frames = 16}));
    std::vector<uint8_t> shortData = MakeWav({.tag = 1, .channels = 1, .rate = 8000, .bits = 16, .frames = 100});
    shortData.resize(shortData.size() - 101);  // 99 of 200 data bytes left: 49 whole frames
    Write(dir, "short_data_s16_mono_8k.wav", shortData);

    // Ogg Vorbis: three seconds mono at 8000 Hz; a quarter second of stereo at 44100 Hz.
    Write(dir, "sine_3s_mono_8k.ogg", MakeOgg(1, 8000, 24000, 440.0));
    Write(dir, "sine_quarter_stereo_44k.ogg", MakeOgg(2, 44100, 11025, 440.0));
    // An Ogg page header followed by nonsense: the container is recognised, the stream is not.
    std::vector<uint8_t> junk = MakeOgg(1, 8000, 800, 440.0);
    for (size_t i = 60; i < junk.size(); ++i) junk[i] = static_cast<uint8_t>(i * 31u + 7u);
    Write(dir, "broken_garbled.ogg", junk);
    return 0;
}
