#pragma once

#include <cstdint>
#include <string>

namespace Tovix::Module::Server {

// One of the maker's other apps, as the home side panel and the apps page list them.
struct App {
    std::string tbl_key;
    int32_t view_order = 0;
    std::string package_name;
    // The other platform's store id; carried along, never used on this one.
    std::string apple_id;
    std::string img_url;
    std::string ad_name;

    template <class V>
    void Describe(V& v) {
        v.Field("tbl_key", tbl_key);
        v.Field("view_order", view_order);
        v.Field("package_name", package_name);
        v.Field("apple_id", apple_id);
        v.Field("img_url", img_url);
        v.Field("ad_name", ad_name);
    }
};

}  // namespace Tovix::Module::Server
