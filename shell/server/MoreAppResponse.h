#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/server/App.h"
#include "shell/server/ResponseBase.h"

namespace Tovix::Module::Server {

// An entry of the apps page's banner carousel.
struct Banner {
    std::string tbl_key;
    int32_t view_order = 0;
    std::string package_name;
    std::string apple_id;
    std::string img_text;
    std::string img_url;

    template <class V>
    void Describe(V& v) {
        v.Field("tbl_key", tbl_key);
        v.Field("view_order", view_order);
        v.Field("package_name", package_name);
        v.Field("apple_id", apple_id);
        v.Field("img_text", img_text);
        v.Field("img_url", img_url);
    }
};

// One page of the maker's apps list.
struct MoreAppData {
    int64_t time = 0;
    // The cursor of the next page; empty after the last one.
    std::string last_key;
    std::vector<App> apps;
    int32_t use_banner = 0;
    std::vector<Banner> banners;
    std::string web_site;

    template <class V>
    void Describe(V& v) {
        v.Field("time", time);
        v.Field("last_key", last_key);
        v.Field("apps", apps);
        v.Field("use_banner", use_banner);
        v.Field("banners", banners);
        v.Field("web_site", web_site);
    }
};

struct MoreAppResponse : ResponseBase {
    std::optional<MoreAppData> data;

    template <class V>
    void Describe(V& v) {
        ResponseBase::Describe(v);
        v.Field("data", data);
    }
};

}  // namespace Tovix::Module::Server
