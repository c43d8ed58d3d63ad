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

// The engine side of web requests: the transfers in flight, their time-outs on the real frame
// clock, and the transport that moves their bytes (libcurl unless a test puts a fake in).
class Net {
public:
    // One headless step: the longest a frame waits for network activity while requests are in
    // flight, so the virtual clock never runs ahead of a loopback peer.
    static constexpr double DEFAULT_ACTIVITY_WAIT = 1.0 / 60.0;

    // Replaces the transport; requests in flight are aborted. Null goes back to libcurl. The
    // engine owns the transport until the next replacement or engine reset.
    static IWebTransport* SetTransport(std::unique_ptr<IWebTransport> transport);
    template <class T>
    static T* UseTransport(std::unique_ptr<T> transport) {
        T* raw = transport.get();
        SetTransport(std::move(transport));
        return raw;
    }

    // A backend whose frames are paced by the display sets 0; it survives engine resets.
    static void SetActivityWait(double seconds);
    static double activityWait();
    // Set by the render module; it survives engine resets.
    static void SetPictureDecoder(PictureDecoder decoder);

    // Requests sent and not finished.
    static int InFlightCount();

    // Once per frame, before routines resume: sends what was made since the last poll, moves the
    // transfers on, completes those that ended (in the order they ended), then expires time-outs.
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
