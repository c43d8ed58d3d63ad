#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/net/WebTransport.h"

namespace Engine {

class Texture2D;
class WebRequest;

// Hooks the network poll into the frame loop's routine phase and its reset into ResetEngine.
// Safe to call any number of times; making a request calls it too.
void InstallNet();

// Turns downloaded picture bytes into a texture, or gives none and says why in `error`.
using PictureDecoder = std::function<std::shared_ptr<Texture2D>(std::span<const uint8_t> bytes, std::string& error)>;

// How replies meet frames.
enum class EReplyPacing {
    // Headless: a reply is delivered in the frame its request was sent in, replies of one frame
    // in the order their requests were sent. That frame waits for it in wall time, up to a bound;
    // a reply later than that is late: virtual time moves on (never ahead of the wall time since
    // the request went out), the reply is delivered in the first frame after it came, and the
    // time-out on the virtual clock ends the request unless it comes first. So the same input and
    // the same replies give the same frames however busy the machine is.
    SentFrame,
    // A display paces the frames: a reply is delivered in the first frame after it came, and no
    // frame waits for one.
    Arrival,
};

// The engine side of web requests: the transfers in flight, their time-outs on the real frame
// clock, and the transport that moves their bytes (libcurl unless a test puts a fake in).
class Net {
public:
    // Replaces the transport; requests in flight are aborted. Null goes back to libcurl. The
    // engine owns the transport until the next replacement or engine reset.
    static IWebTransport* SetTransport(std::unique_ptr<IWebTransport> transport);
    template <class T>
    static T* UseTransport(std::unique_ptr<T> transport) {
        T* raw = transport.get();
        SetTransport(std::move(transport));
        return raw;
    }

    // The window backend sets Arrival; it survives engine resets.
    static void SetReplyPacing(EReplyPacing pacing);
    static EReplyPacing replyPacing();

    // Headless: the longest a frame waits in wall time for one reply (never longer than the
    // request's time-out), far longer than any loopback reply takes on a loaded machine.
    static constexpr double DEFAULT_REPLY_WAIT = 5.0;
    // A test that plays a slow service sets less than the service's delay, so the reply comes
    // frames after its request, as from a slow network. Back to the default at engine reset.
    static void SetReplyWait(double seconds);
    // Set by the render module; it survives engine resets.
    static void SetPictureDecoder(PictureDecoder decoder);

    // Requests sent and not finished.
    static int InFlightCount();

    // Once per frame, before routines resume: sends what was made since the last poll, moves the
    // transfers on, completes those that ended (as the pacing says), then expires time-outs.
    static void Poll();
    // Aborts and frees everything without calling anyone back; the transport goes back to libcurl.
    static void Reset();

private:
    friend class WebRequest;
    static void Enqueue(const std::shared_ptr<WebRequest>& request);
    // Keeps a request that has someone to call back alive until it finishes.
    static void Retain(const std::shared_ptr<WebRequest>& request);
    static void Begin(WebRequest& request);
    static void Abort(WebRequest& request);
    static void Forget(uint64_t transferId);
};

}  // namespace Engine
