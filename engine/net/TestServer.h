#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::Testing {

// What the test server answers on one path.
struct TestReply {
    int status = 200;
    std::string body = "{}";
    std::string contentType = "application/json";
    double delaySeconds = 0;  // wall time before the answer
    std::string location;     // sent as "Location" (redirects)
    bool closeWithoutReply = false;
    bool hang = false;  // answers only when the server stops

    static TestReply Json(std::string body);
    static TestReply Html();
    static TestReply Empty();
    static TestReply Status(int status, std::string body = "{\"success\":\"false\"}");
    static TestReply Redirect(std::string location, int status = 302);
    static TestReply Closed();
    static TestReply Hang();
    static TestReply Bytes(std::string bytes, std::string contentType);
    TestReply Delayed(double seconds) const;
};

struct TestRequestRecord {
    std::string method;
    std::string path;
    std::string query;
    std::string body;
    std::string contentType;
    // A URL-encoded body read back into its fields, in the order they were sent.
    std::vector<std::pair<std::string, std::string>> form;
};

// A small HTTP server on 127.0.0.1 and a free port, run on a thread of the test's own (it is
// not the engine). Replies are switched per path; every request is recorded.
class TestServer {
public:
    // HTTPS with a freshly made self-signed certificate, which a verifying client must refuse.
    enum class EScheme { Http, HttpsSelfSigned };

    explicit TestServer(EScheme scheme = EScheme::Http);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const;
    std::string Url(std::string_view path = "/") const;

    // Exact path (without the query); other paths get the default reply.
    void SetReply(std::string path, TestReply reply);
    void SetDefaultReply(TestReply reply);

    std::vector<TestRequestRecord> Requests() const;
    size_t RequestCount() const;

    // A loopback port that nobody listens on, for refused connections.
    static int UnusedPort();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine::Testing
