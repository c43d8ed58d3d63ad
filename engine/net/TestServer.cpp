/*
 * Serves scripted replies from a cpp-httplib server that runs on its own thread and a pool of
 * workers. The test's thread sets replies and reads records while the workers handle requests, so
 * one mutex guards what they share. A request is recorded first, then waits out its scripted
 * delay, and is then answered or cut off. On destruction the waiting handlers must be woken before
 * the server is stopped and its thread joined.
 */
#include "engine/net/TestServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "engine/net/WebForm.h"

namespace Engine::Testing {

namespace {
// Bounds the wait of a hanging reply; stopping the server ends it sooner.
constexpr double HANG_LIMIT_SECONDS = 60;
constexpr size_t WORKERS = 32;

// Gives the port of the socket's own end, or of the far end with peer set, in host byte order. The
// result is -1 for a socket that is not IPv4 or, with peer, not connected.
int LocalPort(int fd, bool peer) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    const int rc = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len)
                        : getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    if (rc != 0 || a.sin_family != AF_INET) return -1;
    return ntohs(a.sin_port);
}

// cpp-httplib gives a handler no way to drop its connection, so find the accepted socket by
// its two ports and shut it: the client then sees the connection close with no reply at all.
void DropConnection(int serverPort, int clientPort) {
    // Linux lists the process's own open descriptors here, one entry per number.
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    while (dirent* e = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(e->d_name, &end, 10);
        // Skips names that are not plain numbers, such as "." and "..".
        if (end == e->d_name || *end != '\0') continue;
        struct stat st {};
        if (fstat(static_cast<int>(fd), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
        // The client may live in this process too, but its socket has the two ports the other way
        // round, and the listening socket has no peer. Shutting down instead of closing leaves the
        // descriptor to the library that owns it, so its number cannot be reused too early.
        if (LocalPort(static_cast<int>(fd), false) == serverPort && LocalPort(static_cast<int>(fd), true) == clientPort)
            shutdown(static_cast<int>(fd), SHUT_RDWR);
    }
    closedir(dir);
}

// cpp-httplib listens with a backlog of 5: a burst of connections beyond it waits a second for
// the client's SYN retry. The listening socket is only reachable from a subclass.
template <class Base>
class Loopback : public Base {
public:
    using Base::Base;
    void WidenBacklog() {
        // The socket is invalid until the server is bound, so calling this earlier does nothing.
        // On Linux a second listen call on a listening socket just changes its backlog.
        const socket_t fd = this->svr_sock_;
        if (fd != INVALID_SOCKET) ::listen(fd, SOMAXCONN);
    }
};

// A key and a certificate signed by itself for 127.0.0.1, valid for an hour.
std::unique_ptr<Loopback<httplib::SSLServer>> MakeSelfSignedServer() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    std::unique_ptr<Loopback<httplib::SSLServer>> server;
    // If OpenSSL could not create either object, the function returns null and the constructor
    // gives up.
    if (key && cert) {
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        // The name belongs to the certificate and is edited in place, so it is not freed here.
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject being equal is what makes the certificate self-signed.
        X509_set_issuer_name(cert, name);
        // Signing comes last because the signature covers the fields set above.
        X509_sign(cert, key, EVP_sha256());
        // The server's context takes its own references.
        server = std::make_unique<Loopback<httplib::SSLServer>>(cert, key);
    }
    // Both free functions accept null, so this also cleans up after a partial failure.
    X509_free(cert);
    EVP_PKEY_free(key);
    return server;
}
}  // namespace

TestReply TestReply::Json(std::string body) {
    TestReply r;
    r.body = std::move(body);
    return r;
}

// The status stays 200 although the page speaks of 502, so a client can tell only from the body
// and content type that this is no JSON reply.
TestReply TestReply::Html() {
    TestReply r;
    r.body = "<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head><body>Bad Gateway</body></html>";
    r.contentType = "text/html";
    return r;
}

// Clears the default "{}" but keeps status 200 and the JSON content type.
TestReply TestReply::Empty() {
    TestReply r;
    r.body.clear();
    return r;
}

TestReply TestReply::Status(int status, std::string body) {
    TestReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

TestReply TestReply::Redirect(std::string location, int status) {
    TestReply r;
    r.status = status;
    r.location = std::move(location);
    r.body.clear();
    r.contentType = "text/plain";
    return r;
}

TestReply TestReply::Closed() {
    TestReply r;
    r.closeWithoutReply = true;
    return r;
}

// Once its wait ends, the handler answers with the default status and body.
TestReply TestReply::Hang() {
    TestReply r;
    r.hang = true;
    return r;
}

TestReply TestReply::Bytes(std::string bytes, std::string contentType) {
    TestReply r;
    r.body = std::move(bytes);
    r.contentType = std::move(contentType);
    return r;
}

// Returns a changed copy, so it can be chained, as in Json(body).Delayed(0.5). A hanging reply
// ignores the delay.
TestReply TestReply::Delayed(double seconds) const {
    TestReply r = *this;
    r.delaySeconds = seconds;
    return r;
}

struct TestServer::Impl {
    std::unique_ptr<httplib::Server> server;
    bool tls = false;
    std::thread thread;
    // Set before the server thread starts and not changed afterwards, so handlers read it without
    // the lock.
    int port = -1;

    // Guards the members declared below it.
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::map<std::string, TestReply> replies;
    TestReply fallback;
    std::vector<TestRequestRecord> requests;

    void Handle(const httplib::Request& req, httplib::Response& res) {
        TestReply reply;
        {
            std::unique_lock lock(mutex);
            TestRequestRecord rec;
            rec.method = req.method;
            // "/a?x=1" splits into the path "/a" and the query "x=1"; without a "?" the whole
            // target is the path.
            const size_t q = req.target.find('?');
            rec.path = req.target.substr(0, q);
            rec.query = q == std::string::npos ? std::string() : req.target.substr(q + 1);
            rec.body = req.body;
            rec.contentType = req.get_header_value("Content-Type");
            // Only the start is compared because a charset may follow the type.
            if (rec.contentType.starts_with("application/x-www-form-urlencoded"))
                rec.form = WebForm::Parse(req.body).fields();
            auto it = replies.find(rec.path);
            // Copied under the lock, so a reply set while this handler waits affects later
            // requests only.
            reply = it != replies.end() ? it->second : fallback;
            // Recorded before the wait, so a test can see a request that is still hanging.
            requests.push_back(std::move(rec));

            const double wait = reply.hang ? HANG_LIMIT_SECONDS : reply.delaySeconds;
            // Waiting releases the mutex, so other workers and the test can go on meanwhile.
            if (wait > 0) wake.wait_for(lock, std::chrono::duration<double>(wait), [this] { return stopping; });
        }
        if (reply.closeWithoutReply) {
            DropConnection(port, req.remote_port);
            return;
        }
        res.status = reply.status;
        if (!reply.location.empty()) res.set_header("Location", reply.location);
        res.set_content(reply.body, reply.contentType.c_str());
    }
};

TestServer::TestServer(EScheme scheme) : _impl(std::make_unique<Impl>()) {
    // A client that gave up leaves the server writing to a closed socket.
    std::signal(SIGPIPE, SIG_IGN);
    Impl& s = *_impl;
    s.tls = scheme == EScheme::HttpsSelfSigned;
    std::function<void()> widen;
    if (s.tls) {
        auto tls = MakeSelfSignedServer();
        // Leaves port at -1 with no server or thread, a state the destructor copes with.
        if (!tls || !tls->is_valid()) return;
        // The base class pointer cannot reach WidenBacklog, so the call is stored while the type
        // is known. Moving the unique_ptr does not move the server, so the raw pointer stays good.
        widen = [raw = tls.get()] { raw->WidenBacklog(); };
        s.server = std::move(tls);
    } else {
        auto plain = std::make_unique<Loopback<httplib::Server>>();
        widen = [raw = plain.get()] { raw->WidenBacklog(); };
        s.server = std::move(plain);
    }
    httplib::Server& server = *s.server;
    // Closes idle connections after a second, which frees their workers.
    server.set_keep_alive_timeout(1);
    // Without it a reply written in two parts waits for the client's delayed acknowledgement.
    server.set_tcp_nodelay(true);
    // Each kept-alive connection holds a worker; the default pool is as small as 8.
    server.new_task_queue = [] { return new httplib::ThreadPool(WORKERS); };
    auto handler = [&s](const httplib::Request& req, httplib::Response& res) { s.Handle(req, res); };
    server.Get(".*", handler);
    server.Post(".*", handler);
    // Binding here and not on the thread makes the port known when the constructor returns.
    s.port = server.bind_to_any_port("127.0.0.1");
    if (s.port <= 0) return;
    widen();
    s.thread = std::thread([&server] { server.listen_after_bind(); });
    // The socket already listens; stop() only works once the accept loop runs.
    for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer() {
    Impl& s = *_impl;
    {
        std::lock_guard lock(s.mutex);
        // Set under the lock, so a handler about to wait cannot miss it.
        s.stopping = true;
    }
    // Without this, the join below could last as long as the longest scripted wait.
    s.wake.notify_all();
    if (s.server) s.server->stop();
    if (s.thread.joinable()) s.thread.join();
}

int TestServer::port() const { return _impl->port; }

std::string TestServer::Url(std::string_view path) const {
    return (_impl->tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(_impl->port) + std::string(path);
}

void TestServer::SetReply(std::string path, TestReply reply) {
    std::lock_guard lock(_impl->mutex);
    _impl->replies[std::move(path)] = std::move(reply);
}

void TestServer::SetDefaultReply(TestReply reply) {
    std::lock_guard lock(_impl->mutex);
    _impl->fallback = std::move(reply);
}

// Returns a copy, because workers may append to the list at any moment.
std::vector<TestRequestRecord> TestServer::Requests() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->requests;
}

size_t TestServer::RequestCount() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->requests.size();
}

int TestServer::UnusedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which LocalPort then reads back. The socket never
    // listens and is closed at once, so nothing keeps the number reserved afterwards.
    a.sin_port = 0;
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) port = LocalPort(fd, false);
    close(fd);
    return port;
}

}  // namespace Engine::Testing
