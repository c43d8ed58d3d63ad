/*
 * Models the start-up reply as a tree of plain records, with InitResponse at the root and
 * InitData, Init and the lists beneath it. Each record's Describe hands a visitor the wire name
 * and the member for one field after another, so the mapping lives beside the data and the records
 * hold no parsing code. ServerManager keeps the last InitResponse and bases its clock on the time
 * inside it.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/server/App.h"
#include "shell/server/ResponseBase.h"

namespace Tovix::Module::Server {

// The start-up reply. Nested records read as absent and arrays as empty when the service leaves
// them out; every caller tests for presence before it reads on.

struct UseMores {
    int32_t youtube = 0;
    int32_t home_apps = 0;
    int32_t more_apps = 0;

    // A template, so one description serves whatever visitor type offers a fitting Field. It is
    // not const, which lets a visitor taking references write into the members as well as read
    // them.
    template <class V>
    void Describe(V& v) {
        v.Field("youtube", youtube);
        v.Field("home_apps", home_apps);
        v.Field("more_apps", more_apps);
    }
};

struct UseAdmob {
    int32_t banner = 0;
    int32_t interstitial = 0;

    template <class V>
    void Describe(V& v) {
        v.Field("banner", banner);
        v.Field("interstitial", interstitial);
    }
};

// Unix milliseconds; the window includes its start and excludes its end.
struct MaintenanceInfo {
    // Sixty-four bits are needed here: a value such as 1,700,000,000,000 is far beyond the
    // 2,147,483,647 that an int32_t can hold.
    int64_t start_date = 0;
    int64_t end_date = 0;

    template <class V>
    void Describe(V& v) {
        v.Field("start_date", start_date);
        v.Field("end_date", end_date);
    }
};

struct NoticeInfo {
    // Empty: no notice.
    std::string tbl_key;
    std::string text;
    int64_t interval = 0;

    template <class V>
    void Describe(V& v) {
        v.Field("tbl_key", tbl_key);
        v.Field("text", text);
        v.Field("interval", interval);
    }
};

struct AffiliateEvent {
    std::string tbl_key;
    std::string event_name;
    int64_t interval = 0;
    std::string event_link;
    std::string img_url;
    std::string btn_text;
    int64_t fix_date = 0;

    template <class V>
    void Describe(V& v) {
        v.Field("tbl_key", tbl_key);
        v.Field("event_name", event_name);
        v.Field("interval", interval);
        v.Field("event_link", event_link);
        v.Field("img_url", img_url);
        v.Field("btn_text", btn_text);
        v.Field("fix_date", fix_date);
    }
};

struct Init {
    // The latest release; shown to nobody, kept for completeness of the record.
    std::string version;
    int32_t code = 0;
    std::string force_version;
    int32_t force_code = 0;
    int32_t use_popup = 0;
    int64_t reset_popup = 0;
    int64_t admob_interval = 0;
    std::string store_link;
    // Optional rather than plain, so a switch block that was left out stays distinct from one that
    // arrived with its numbers at 0.
    std::optional<UseMores> use_mores;
    std::optional<UseAdmob> use_admob;
    // Separate from maintenance_info: this number can be non-zero while the window is absent, so
    // test the optional before reading its dates.
    int32_t maintenance = 0;
    std::optional<MaintenanceInfo> maintenance_info;
    std::optional<NoticeInfo> notice_info;
    // A vector has no absent state, so a missing list and an empty one look the same to the
    // reader.
    std::vector<AffiliateEvent> event_info;

    // A new member must be added here too. One that is declared but not named in this list is
    // invisible to the visitor and simply keeps its default.
    template <class V>
    void Describe(V& v) {
        v.Field("version", version);
        v.Field("code", code);
        v.Field("force_version", force_version);
        v.Field("force_code", force_code);
        v.Field("use_popup", use_popup);
        v.Field("reset_popup", reset_popup);
        v.Field("admob_interval", admob_interval);
        v.Field("store_link", store_link);
        // The optional itself is passed, not its content, so the visitor can see or decide whether
        // the record is there.
        v.Field("use_mores", use_mores);
        v.Field("use_admob", use_admob);
        v.Field("maintenance", maintenance);
        v.Field("maintenance_info", maintenance_info);
        v.Field("notice_info", notice_info);
        v.Field("event_info", event_info);
    }
};

// A promotion of the home popup chain.
struct Popup {
    int32_t view_order = 0;
    std::string package_name;
    std::string apple_id;
    std::string img_url;
    std::string img_text;
    int64_t fix_date = 0;

    template <class V>
    void Describe(V& v) {
        v.Field("view_order", view_order);
        v.Field("package_name", package_name);
        v.Field("apple_id", apple_id);
        v.Field("img_url", img_url);
        v.Field("img_text", img_text);
        v.Field("fix_date", fix_date);
    }
};

// Holds just the link and picture; the youtube number in UseMores is a separate field, and nothing
// here ties the two together.
struct Youtube {
    std::string link;
    std::string img;

    template <class V>
    void Describe(V& v) {
        v.Field("link", link);
        v.Field("img", img);
    }
};

// A local notification; the splash hands `duration` and `renew_time` to the platform unchanged.
struct LocalPush {
    // Empty or "0": skip this entry.
    std::string tbl_key;
    int64_t duration = 0;
    int64_t renew_time = 0;
    std::string title;
    std::string text;

    template <class V>
    void Describe(V& v) {
        v.Field("tbl_key", tbl_key);
        v.Field("duration", duration);
        v.Field("renew_time", renew_time);
        v.Field("title", title);
        v.Field("text", text);
    }
};

// Presence is nested: reaching the end of a maintenance window means testing InitResponse::data,
// then init, then maintenance_info. The time field stands outside init, so ServerManager can run
// its clock even when init is absent.
struct InitData {
    std::string service_url;
    std::string privacy_url;
    // The service's clock when it answered, Unix milliseconds.
    int64_t time = 0;
    std::optional<Init> init;
    std::vector<App> apps;
    std::vector<Popup> popup;
    std::optional<Youtube> youtube;
    std::vector<LocalPush> localpush;

    template <class V>
    void Describe(V& v) {
        v.Field("service_url", service_url);
        v.Field("privacy_url", privacy_url);
        v.Field("time", time);
        v.Field("init", init);
        v.Field("apps", apps);
        v.Field("popup", popup);
        v.Field("youtube", youtube);
        v.Field("localpush", localpush);
    }
};

// A reply can be stored with data absent, for instance when it carries little more than its
// success text. Holding an InitResponse therefore doesn't prove that there is anything to read in
// it.
struct InitResponse : ResponseBase {
    std::optional<InitData> data;

    template <class V>
    void Describe(V& v) {
        // This Describe hides the inherited one, so the base has to be called by name; without the
        // call the success field would never reach the visitor.
        ResponseBase::Describe(v);
        v.Field("data", data);
    }
};

}  // namespace Tovix::Module::Server
