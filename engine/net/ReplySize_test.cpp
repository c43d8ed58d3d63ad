/*
 * Fetches large bodies from a loopback server and checks both sides of the reply limit. Each case
 * sets the server's reply, makes its request and steps frames until the request is done. A kept
 * reply must arrive whole; a refused one ends as a connection error with no text.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/net/CurlTransport.h"
#include "engine/net/Net.h"
#include "engine/net/TestServer.h"
#include "engine/net/WebRequest.h"
#include "engine/testing/EngineTest.h"

// A reply is kept whole up to the stated size and no further: a service or picture host that sends
// more ends the request with an error instead of filling the game's memory.
namespace Engine {
namespace {

using Testing::TestReply;
using Testing::TestServer;

struct SizeCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; it lets
    // service and picture requests share one loop.
    std::shared_ptr<WebRequest> (*make)(const std::string& url);
    size_t bytes;
    bool kept;
    friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
};

class ReplySizeTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallNet();
    }
    TestServer server;
};

TEST_F(ReplySizeTest, AReplyAboveTheCapIsTheRequestsErrorAndOneAtTheCapIsKept) {
    const size_t cap = CurlTransport::MAX_REPLY_BYTES;
    // Pins the limit itself: 32 * 1024 * 1024 is the 33554432 that the error text below spells
    // out.
    EXPECT_EQ(cap, 32u * 1024 * 1024);
    const SizeCase cases[] = {
        {"service reply at the cap", [](const std::string& u) { return WebRequest::Get(u); }, cap, true},
        {"service reply one byte over", [](const std::string& u) { return WebRequest::Get(u); }, cap + 1, false},
        {"picture far over", [](const std::string& u) { return WebRequest::GetTexture(u); }, 3 * cap, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetReply("/big", TestReply::Bytes(std::string(c.bytes, 'x'), "application/octet-stream"));
        auto r = c.make(server.Url("/big"));
        // The frame limit turns a request that never ends into a failed assertion instead of an
        // endless loop.
        for (int frame = 0; frame < 600 && !r->IsDone(); ++frame) StepFrames(1);
        ASSERT_TRUE(r->IsDone());
        if (c.kept) {
            EXPECT_EQ(r->result(), EWebResult::Success) << r->error();
            EXPECT_EQ(r->text().size(), c.bytes);
        } else {
            EXPECT_EQ(r->result(), EWebResult::ConnectionError);
            EXPECT_EQ(r->error(), "reply larger than 33554432 bytes");
            EXPECT_EQ(r->text(), "") << "nothing of it is kept";
        }
    }
}

}  // namespace
}  // namespace Engine
