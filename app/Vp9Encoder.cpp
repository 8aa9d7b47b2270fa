// SPDX-License-Identifier: MIT
#include "app/Vp9Encoder.h"

#include "app/RenderErrors.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

namespace {

// Quality of a lossy film: VP9's constant quality level, 0 (best) to 63; at this level a
// one-pixel line keeps its brightness.
constexpr unsigned QualityLevel = 16;
// Speed against size: 0 slowest to 9 fastest; 5 encodes an 800 by 600 frame in a few
// milliseconds.
constexpr int Speed = 5;
// Sets the longest stretch between key frames, where a player can start decoding after a jump. It
// becomes a count of encoded frames, 5 * 30 = 150 at 30 frames a second, so frames held for longer
// durations stretch it in time.
constexpr unsigned KeyFrameSeconds = 5;

// Takes a null codec where there is no context to ask for a reason. The codec's own texts are
// copied into the message, which thus outlives the context; the detail may be null even after an
// error.
[[noreturn]] void Refuse(vpx_codec_ctx_t* codec, const char* what) {
    std::string reason = what;
    if (codec != nullptr) {
        reason += std::string(": ") + vpx_codec_error(codec);
        if (const char* detail = vpx_codec_error_detail(codec)) {
            reason += std::string(" (") + detail + ")";
        }
    }
    throw TOutputError("cannot encode the film: " + reason);
}

// Calls the function beneath libvpx's type-checked macro, because the setting's id is a variable
// here. The compiler therefore does not check that a setting takes an int.
void Control(vpx_codec_ctx_t* codec, int id, int value) {
    if (vpx_codec_control_(codec, id, value) != VPX_CODEC_OK) {
        Refuse(codec, "the encoder refused a setting");
    }
}

} // namespace

// Keeps libvpx's types out of the header.
struct TVp9Encoder::TCodec {
    vpx_codec_ctx_t Context{};
};

// The order matters: libvpx's defaults are fetched first and then changed, the codec is
// initialised from them, and the controls follow, since they need an initialised codec.
TVp9Encoder::TVp9Encoder(int width, int height, int framesPerSecond, TFilmPlanes planes)
    : codec_(std::make_unique<TCodec>()), width_(width), height_(height), planes_(planes) {
    const bool lossless = planes == TFilmPlanes::Gbr444;
    vpx_codec_enc_cfg_t config{};
    if (vpx_codec_enc_config_default(vpx_codec_vp9_cx(), &config, 0) != VPX_CODEC_OK) {
        Refuse(nullptr, "libvpx has no VP9 encoder");
    }
    config.g_w = static_cast<unsigned>(width);
    config.g_h = static_cast<unsigned>(height);
    // One unit of time is one frame, so a pts of 45 at 30 frames a second means 1.5 seconds.
    config.g_timebase = {1, framesPerSecond};
    // Profile 0 takes 4:2:0 alone; 4:4:4 planes need profile 1.
    config.g_profile = lossless ? 1 : 0;
    config.g_lag_in_frames = 0;
    // hardware_concurrency may give 0 when the count is unknown; the clamp turns that into one
    // thread.
    config.g_threads = std::clamp(std::thread::hardware_concurrency(), 1U, 8U);
    config.g_pass = VPX_RC_ONE_PASS;
    // In this mode the level set by VP8E_SET_CQ_LEVEL below rules the quality, and the quantizer
    // bounds must leave room for it: 16 lies within 0 to 63. A lossless film pins both bounds to
    // 0.
    config.rc_end_usage = VPX_Q;
    config.rc_min_quantizer = 0;
    config.rc_max_quantizer = lossless ? 0 : 63;
    config.kf_mode = VPX_KF_AUTO;
    config.kf_max_dist = KeyFrameSeconds * static_cast<unsigned>(framesPerSecond);
    vpx_codec_ctx_t* codec = &codec_->Context;
    if (vpx_codec_enc_init(codec, vpx_codec_vp9_cx(), &config, 0) != VPX_CODEC_OK) {
        Refuse(codec, "the encoder refused the film's size or rate");
    }
    Control(codec, VP8E_SET_CPUUSED, Speed);
    Control(codec, VP8E_SET_CQ_LEVEL, static_cast<int>(QualityLevel));
    Control(codec, VP9E_SET_LOSSLESS, lossless ? 1 : 0);
    Control(codec, VP9E_SET_ROW_MT, 1);
    // The value is a power of two: 2 asks for up to 4 columns, fewer when the picture is too
    // narrow for them.
    Control(codec, VP9E_SET_TILE_COLUMNS, 2);
    // The colour settings convert nothing. They label the stream, so the planes handed to Encode
    // must already be in these colours.
    Control(codec, VP9E_SET_COLOR_SPACE, lossless ? VPX_CS_SRGB : VPX_CS_BT_709);
    Control(codec, VP9E_SET_COLOR_RANGE, lossless ? VPX_CR_FULL_RANGE : VPX_CR_STUDIO_RANGE);
}

// The context is released here, before codec_ frees the memory it lies in.
TVp9Encoder::~TVp9Encoder() {
    vpx_codec_destroy(&codec_->Context);
}

// The frame is not const because libvpx wraps a mutable pointer. Its size is not checked here: an
// 800 by 600 frame needs 720000 bytes in 4:2:0 and 1440000 in 4:4:4.
std::vector<TVp9Packet> TVp9Encoder::Encode(std::vector<std::uint8_t>& frame, std::int64_t pts,
                                            std::uint64_t duration) {
    const bool lossless = planes_ == TFilmPlanes::Gbr444;
    vpx_image_t image{};
    // The image borrows the frame's bytes without a copy and needs no freeing. Alignment 1 means
    // rows follow one another without padding.
    if (vpx_img_wrap(&image, lossless ? VPX_IMG_FMT_I444 : VPX_IMG_FMT_I420,
                     static_cast<unsigned>(width_), static_cast<unsigned>(height_), 1,
                     frame.data()) == nullptr) {
        Refuse(nullptr, "libvpx cannot take the frame");
    }
    // The labels match those given to the encoder in the constructor.
    image.cs = lossless ? VPX_CS_SRGB : VPX_CS_BT_709;
    image.range = lossless ? VPX_CR_FULL_RANGE : VPX_CR_STUDIO_RANGE;
    // Flags of 0 leave the choice of key frames to the encoder.
    if (vpx_codec_encode(&codec_->Context, &image, pts, duration, 0, VPX_DL_GOOD_QUALITY) !=
        VPX_CODEC_OK) {
        Refuse(&codec_->Context, "the encoder failed");
    }
    return Packets();
}

std::vector<TVp9Packet> TVp9Encoder::Flush() {
    // A null image tells libvpx that no more frames come; the pts and duration describe no frame.
    if (vpx_codec_encode(&codec_->Context, nullptr, -1, 1, 0, VPX_DL_GOOD_QUALITY) !=
        VPX_CODEC_OK) {
        Refuse(&codec_->Context, "the encoder failed at the end");
    }
    return Packets();
}

// Must run after each call of vpx_codec_encode, because the packets' memory belongs to the codec
// and is good only until the next call. Hence each one is copied out.
std::vector<TVp9Packet> TVp9Encoder::Packets() {
    std::vector<TVp9Packet> packets;
    vpx_codec_iter_t iterator = nullptr;
    while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&codec_->Context, &iterator)) {
        // The encoder may also hand out packets that hold no frame, such as statistics.
        if (packet->kind != VPX_CODEC_CX_FRAME_PKT) {
            continue;
        }
        const auto* bytes = static_cast<const std::uint8_t*>(packet->data.frame.buf);
        packets.push_back({std::vector<std::uint8_t>(bytes, bytes + packet->data.frame.sz),
                           (packet->data.frame.flags & VPX_FRAME_IS_KEY) != 0,
                           packet->data.frame.pts});
    }
    return packets;
}
