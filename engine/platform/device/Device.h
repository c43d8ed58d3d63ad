#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Languages as the device reports them; the numbers are the ones the game's data uses
// (English is 10).
enum class ESystemLanguage {
    Afrikaans = 0, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
    English = 10, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
    Indonesian = 20, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian,
    Russian = 30, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese,
    ChineseSimplified = 40, ChineseTraditional, Unknown
};

enum class ENetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Facts about the device the game runs on, and the few things it asks of it. On the desktop
// they come from settings; headless runs record what would have been opened.
class Device {
public:
    static ESystemLanguage systemLanguage() { return _language; }
    static void SetSystemLanguage(ESystemLanguage language) { _language = language; }
    // "English", "ChineseSimplified", ...
    static std::string LanguageName(ESystemLanguage language);
    // Accepts an English name ("korean", "Chinese (Traditional)") or a locale ("ko_KR.UTF-8",
    // "zh_TW"); Unknown when nothing matches.
    static ESystemLanguage ParseLanguage(std::string_view text);
    // The language of the environment's locale (LC_ALL, LC_MESSAGES, LANG), English when unset.
    static ESystemLanguage LanguageFromEnvironment();

    static const std::string& identifier() { return _identifier; }
    static void SetIdentifier(std::string id) { _identifier = std::move(id); }
    static const std::string& version() { return _version; }
    static void SetVersion(std::string v) { _version = std::move(v); }
    static bool isDebugBuild() { return _debugBuild; }
    static void SetDebugBuild(bool on) { _debugBuild = on; }
    static const char* platform() { return "android"; }

    static ENetworkReachability internetReachability() { return _reachability; }
    static void SetInternetReachability(ENetworkReachability r) { _reachability = r; }

    // Opens an http or https address with the platform's handler; any other scheme is refused
    // and logged. Every address handed on is logged and recorded. Returns whether it was handed on.
    static bool OpenURL(const std::string& url);
    // Headless runs and tests: addresses are recorded instead of opened. A window run switches
    // this off, and its addresses go to the opener.
    static void SetRecordOnly(bool on) { _recordOnly = on; }
    static const std::vector<std::string>& openedUrls() { return _opened; }
    // What opens an address outside record-only runs: the desktop's browser (xdg-open) unless
    // replaced (tests: a stand-in). Returns whether the address was handed on.
    using Opener = std::function<bool(const std::string& url)>;
    static void SetOpener(Opener opener) { _opener = std::move(opener); }

    static void Reset();

private:
    static bool OpenInSystemBrowser(const std::string& url);

    static inline ESystemLanguage _language = ESystemLanguage::English;
    static inline std::string _identifier = "com.tovix.hospital";
    static inline std::string _version = "1.0.3";
    static inline bool _debugBuild = false;
    static inline ENetworkReachability _reachability = ENetworkReachability::ReachableViaLocalAreaNetwork;
    static inline bool _recordOnly = true;
    static inline std::vector<std::string> _opened;
    static inline Opener _opener;
};

// True for "http://..." and "https://..." addresses (scheme case-insensitive, something after it)
// without control characters.
bool IsWebAddress(std::string_view url);

}  // namespace Engine
