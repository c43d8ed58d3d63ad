#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "devtools/service_standin/CannedReplies.h"
#include "devtools/service_standin/RequestRecorder.h"
#include "devtools/service_standin/StandinOptions.h"

namespace ServiceStandin {

// The HTTP side: routes, recording and the transport faults. Replies come from CannedReplies.
class StandinServer {
public:
    StandinServer(const StandinOptions& options, const CannedReplies& replies, RequestRecorder* recorder);

    // Binds 127.0.0.1 at the options' port; the port taken, or -1.
    int Bind();
    // Serves until Stop(); false when it could not serve at all.
    bool Listen();
    // Releases hung and delayed requests (their connections close without a reply) and ends Listen().
    void Stop();

private:
    enum class EKind { Post, Head, Get };

    void Handle(EKind kind, const httplib::Request& request, httplib::Response& response);
    // True when a transport fault has dealt with the request and nothing more may be written.
    bool ApplyTransportFaults(EKind kind, const httplib::Request& request, httplib::Response& response);
    void AnswerPost(const httplib::Request& request, httplib::Response& response);
    void AnswerGet(const httplib::Request& request, httplib::Response& response);
    // Waits for the delay (forever without one); false when Stop() came first.
    bool WaitUnlessStopped(std::optional<std::chrono::milliseconds> delay);
    std::int64_t NowMs() const;

    const StandinOptions& _options;
    const CannedReplies& _replies;
    RequestRecorder* _recorder;
    httplib::Server _http;
    std::string _base;
    int _port = -1;

    std::mutex _mutex;
    std::condition_variable _changed;
    bool _stopping = false;
    bool _listening = false;
    bool _listenEnded = false;
};

}  // namespace ServiceStandin
