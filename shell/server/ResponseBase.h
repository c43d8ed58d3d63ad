#pragma once

#include <string>

namespace Tovix::Module::Server {

// What every reply of the maker's service carries. The client never judges `success`; each
// caller decides what a reply other than "true" means for it.
struct ResponseBase {
    std::string success;

    template <class V>
    void Describe(V& v) {
        v.Field("success", success);
    }
};

// Reply of the review request.
struct ReviewResponse : ResponseBase {
    std::string data;

    template <class V>
    void Describe(V& v) {
        ResponseBase::Describe(v);
        v.Field("data", data);
    }
};

// Reply of the show, click and event logs; nobody reads it.
struct LogResponse : ResponseBase {
    std::string data;

    template <class V>
    void Describe(V& v) {
        ResponseBase::Describe(v);
        v.Field("data", data);
    }
};

}  // namespace Tovix::Module::Server
