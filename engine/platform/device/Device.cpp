/*
 * Holds the device facts the game asks for: the language, and the opening of web addresses.
 * Language text, from a name or a locale variable, is reduced to a plain key and matched against
 * one table, with special rules for Chinese and for older codes. OpenURL lets http and https
 * addresses through, records them, and then stops there, calls a replacement opener or starts the
 * desktop's own. Reset puts the shared static state back to its starting values, in which
 * addresses are recorded but not opened.
 */
#include "engine/platform/device/Device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Debug.h"

// Declared outside the namespace on purpose: inside, it would name a different variable,
// Engine::environ, and not the C library's.
extern char** environ;

namespace Engine {

namespace {
// One language with the name that LanguageName returns and ParseLanguage accepts, and the locale
// code that ParseLanguage matches.
struct LanguageEntry {
    ESystemLanguage language;
    const char* name;
    const char* locale;  // ISO 639-1 code of the locale, empty when none
};

const LanguageEntry LANGUAGES[] = {
    {ESystemLanguage::Afrikaans, "Afrikaans", "af"}, {ESystemLanguage::Arabic, "Arabic", "ar"},
    {ESystemLanguage::Basque, "Basque", "eu"}, {ESystemLanguage::Belarusian, "Belarusian", "be"},
    {ESystemLanguage::Bulgarian, "Bulgarian", "bg"}, {ESystemLanguage::Catalan, "Catalan", "ca"},
    {ESystemLanguage::Chinese, "Chinese", "zh"}, {ESystemLanguage::Czech, "Czech", "cs"},
    {ESystemLanguage::Danish, "Danish", "da"}, {ESystemLanguage::Dutch, "Dutch", "nl"},
    {ESystemLanguage::English, "English", "en"}, {ESystemLanguage::Estonian, "Estonian", "et"},
    {ESystemLanguage::Faroese, "Faroese", "fo"}, {ESystemLanguage::Finnish, "Finnish", "fi"},
    {ESystemLanguage::French, "French", "fr"}, {ESystemLanguage::German, "German", "de"},
    {ESystemLanguage::Greek, "Greek", "el"}, {ESystemLanguage::Hebrew, "Hebrew", "he"},
    {ESystemLanguage::Hungarian, "Hungarian", "hu"}, {ESystemLanguage::Icelandic, "Icelandic", "is"},
    {ESystemLanguage::Indonesian, "Indonesian", "id"}, {ESystemLanguage::Italian, "Italian", "it"},
    {ESystemLanguage::Japanese, "Japanese", "ja"}, {ESystemLanguage::Korean, "Korean", "ko"},
    {ESystemLanguage::Latvian, "Latvian", "lv"}, {ESystemLanguage::Lithuanian, "Lithuanian", "lt"},
    {ESystemLanguage::Norwegian, "Norwegian", "nb"}, {ESystemLanguage::Polish, "Polish", "pl"},
    {ESystemLanguage::Portuguese, "Portuguese", "pt"}, {ESystemLanguage::Romanian, "Romanian", "ro"},
    {ESystemLanguage::Russian, "Russian", "ru"}, {ESystemLanguage::SerboCroatian, "SerboCroatian", "sh"},
    {ESystemLanguage::Slovak, "Slovak", "sk"}, {ESystemLanguage::Slovenian, "Slovenian", "sl"},
    {ESystemLanguage::Spanish, "Spanish", "es"}, {ESystemLanguage::Swedish, "Swedish", "sv"},
    {ESystemLanguage::Thai, "Thai", "th"}, {ESystemLanguage::Turkish, "Turkish", "tr"},
    {ESystemLanguage::Ukrainian, "Ukrainian", "uk"}, {ESystemLanguage::Vietnamese, "Vietnamese", "vi"},
    {ESystemLanguage::ChineseSimplified, "ChineseSimplified", ""},
    {ESystemLanguage::ChineseTraditional, "ChineseTraditional", ""},
    {ESystemLanguage::Unknown, "Unknown", ""},
};

// Drops everything but letters and digits as well as lowering the case, so "zh-CN" and "zh_cn"
// both become "zhcn". The casts matter because the ctype functions don't take negative values.
std::string Lower(std::string_view s) {
    std::string out;
    for (char c : s)
        if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

std::string Device::LanguageName(ESystemLanguage language) {
    for (const auto& e : LANGUAGES)
        if (e.language == language) return e.name;
    return "Unknown";
}

// Tries the whole text as a name first, then as a locale. So "Chinese" gives the general Chinese,
// while the bare code "zh" gives ChineseSimplified.
ESystemLanguage Device::ParseLanguage(std::string_view text) {
    const std::string key = Lower(text);
    // Also catches text made of punctuation alone, such as "--".
    if (key.empty()) return ESystemLanguage::Unknown;
    for (const auto& e : LANGUAGES)
        if (Lower(e.name) == key) return e.language;
    // "Chinese (Simplified)" and friends.
    if (key == "chinesesimplified" || key == "zhcn" || key == "zhsg" || key == "zhhans") return ESystemLanguage::ChineseSimplified;
    if (key == "chinesetraditional" || key == "zhtw" || key == "zhhk" || key == "zhhant") return ESystemLanguage::ChineseTraditional;
    // A locale: language code, then an optional region and encoding ("ko_KR.UTF-8").
    std::string_view locale = text;
    // Cuts the encoding or modifier off before the region is read: "de_DE@euro" becomes "de_DE",
    // with code "de" and region "de".
    if (auto dot = locale.find_first_of(".@"); dot != std::string_view::npos) locale = locale.substr(0, dot);
    std::string code = Lower(locale.substr(0, locale.find_first_of("_-")));
    std::string region = locale.find_first_of("_-") == std::string_view::npos
                             ? std::string()
                             : Lower(locale.substr(locale.find_first_of("_-") + 1));
    // "zh_TW.UTF-8" misses the short keys above, because its key is "zhtwutf8", and is settled
    // here by its region "tw". Other regions, or none, mean Simplified.
    if (code == "zh") {
        if (region == "tw" || region == "hk" || region == "mo" || region == "hant") return ESystemLanguage::ChineseTraditional;
        return ESystemLanguage::ChineseSimplified;
    }
    // The names of the standard C locale; "C.UTF-8" arrives here as "c".
    if (code == "c" || code == "posix") return ESystemLanguage::English;
    // Entries without a code are skipped. Otherwise text such as "_KR", whose code part is empty,
    // would match the empty code of ChineseSimplified.
    for (const auto& e : LANGUAGES)
        if (e.locale[0] && code == e.locale) return e.language;
    // The table has "nb" for Norwegian; these are the general code and the one for Nynorsk.
    if (code == "no" || code == "nn") return ESystemLanguage::Norwegian;
    // "iw" and, below, "in" are the former codes for Hebrew and Indonesian, which some systems
    // still report.
    if (code == "iw") return ESystemLanguage::Hebrew;
    if (code == "in") return ESystemLanguage::Indonesian;
    return ESystemLanguage::Unknown;
}

// The first variable that isn't empty decides, in the order POSIX gives them. If its language is
// unknown the answer is English, without a look at the next one: LC_ALL "xx" with LANG
// "ko_KR.UTF-8" gives English.
ESystemLanguage Device::LanguageFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            ESystemLanguage l = ParseLanguage(v);
            return l == ESystemLanguage::Unknown ? ESystemLanguage::English : l;
        }
    }
    return ESystemLanguage::English;
}

namespace {
bool IsControl(char c) {
    // Where char is signed, the bytes of UTF-8 letters are negative and would pass as below 0x20
    // without the cast.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

// The address as a log line can show it: control characters as \xNN.
std::string Printable(std::string_view url) {
    std::string out;
    for (char c : url) {
        if (IsControl(c)) {
            // Room for the backslash, the x, two digits and the closing null; a line feed comes
            // out as \x0A.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

bool IsWebAddress(std::string_view url) {
    // A line break, tab or escape has no place in an address, and the opener might read it as
    // something else.
    if (std::any_of(url.begin(), url.end(), IsControl)) return false;
    auto starts = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

// A refused address isn't recorded. An accepted one is recorded before anything is started, so it
// stays listed even if the opener then fails.
bool Device::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        // The refused text may hold line breaks, which would split the log line, so it is printed
        // in escaped form.
        Debug::LogError("Refused to open '" + Printable(url) + "': only http and https addresses are opened.");
        return false;
    }
    _opened.push_back(url);
    if (_recordOnly) {
        Debug::Log("Opening " + url + " (recorded: this run opens no browser)");
        return true;
    }
    Debug::Log("Opening " + url + " in the system browser");
    return _opener ? _opener(url) : OpenInSystemBrowser(url);
}

bool Device::OpenInSystemBrowser(const std::string& url) {
    // WNOHANG keeps this from blocking: the call returns 0 while children still run and -1 when
    // there are none, and both end the loop.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }  // reap openers started earlier
    // Handed to the desktop's opener as one argument, never through a shell.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    // The child gets this process's environment, which it needs to find the desktop session. True
    // means that the opener was started, not that a page was shown; its exit isn't waited for.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        Debug::LogWarning("Could not start the system browser for " + url);
        return false;
    }
    return true;
}

void Device::Reset() {
    _language = ESystemLanguage::English;
    _identifier = "com.tovix.hospital";
    _version = "1.0.3";
    _debugBuild = false;
    _reachability = ENetworkReachability::ReachableViaLocalAreaNetwork;
    // From here on OpenURL records and logs without starting a browser, until this is switched
    // off.
    _recordOnly = true;
    _opened.clear();
    _opener = nullptr;
}

}  // namespace Engine
