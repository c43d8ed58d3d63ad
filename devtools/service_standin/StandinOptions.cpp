/*
 * Turns the command line into an OptionsResult and holds the matching help text. Parser::Run
 * splits each word into _name and _inlineValue, One picks the option, and a helper such as Text,
 * Integer or Flag reads and checks the value. They share _index, which Text moves on when it takes
 * the following word as a value. The first error is kept in the result and ends the loop, so later
 * options are not looked at, while earlier ones are already stored.
 */
#include "devtools/service_standin/StandinOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace ServiceStandin {
namespace {

// The whole text has to be the number: "12x" stops before the end and fails, as do " 12" and
// "+12", which from_chars does not accept, and a value too large for T.
template <typename T>
bool ParseInteger(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // end shows whether strtod used the whole text, so "5s" fails. An overflow such as "1e999"
    // gives infinity, and "inf" and "nan" parse as well, so isfinite is needed to turn them away.
    return end == text.c_str() + text.size() && std::isfinite(out);
}

std::vector<std::string> SplitCommas(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty parts are dropped: "a,,b," gives a and b. When no comma is left, the end of the text
    // stands in for one, which puts start past the size and ends the loop.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        if (comma > start) parts.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

// Walks the command line once; each option either takes the next word (or its "=value") or none.
class Parser {
public:
    Parser(const std::vector<std::string>& args, OptionsResult& result) : _args(args), _result(result) {}

    void Run() {
        // A value taken by Text is not read again as an option, because _index already stands on
        // it when the loop adds one.
        for (_index = 0; _index < _args.size() && _result.error.empty() && !_result.showHelp; ++_index) {
            const std::string& word = _args[_index];
            if (word == "-h" || word == "--help") {
                _result.showHelp = true;
                return;
            }
            if (word.rfind("--", 0) != 0) {
                Fail("unexpected argument \"" + word + "\"");
                return;
            }
            std::size_t equals = word.find('=');
            // In "--delay-ms=50" the '=' is at 10, so 8 characters from position 2 give
            // "delay-ms", and the value is "50".
            _name = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            // Cleared for each option, or one without '=' would see the value of an earlier one.
            _inlineValue.reset();
            if (equals != std::string::npos) _inlineValue = word.substr(equals + 1);
            One();
        }
        // Port 0 is a valid request for a free port, so a negative number marks the option as not
        // given; Integer lets no negative port through.
        if (_result.error.empty() && !_result.showHelp && _result.options.port < 0) Fail("--port is required");
    }

private:
    void One() {
        StandinOptions& o = _result.options;
        if (_name == "port") {
            Integer(o.port, 0, 65535);
        } else if (_name == "data") {
            Text(o.dataDir);
        } else if (_name == "record") {
            Text(o.recordPath);
        } else if (_name == "package") {
            Text(o.package);
        } else if (_name == "exit-after-seconds") {
            std::string text;
            double seconds = 0;
            if (!Text(text)) return;
            // ParseSeconds accepts zero and negative numbers, so the sign is checked here;
            // fractions such as 0.5 pass.
            if (!ParseSeconds(text, seconds) || seconds <= 0) {
                Fail("--exit-after-seconds needs a positive number of seconds");
                return;
            }
            o.exitAfterSeconds = seconds;
        } else if (_name == "close-connections") {
            Flag(o.closeConnections);
        } else if (_name == "hang") {
            Flag(o.hang);
        } else if (_name == "not-json") {
            Flag(o.notJson);
        } else if (_name == "success-false") {
            Flag(o.successFalse);
        } else if (_name == "own-package") {
            Flag(o.ownPackage);
        } else if (_name == "status") {
            int code = 0;
            if (Integer(code, 200, 599)) o.status = code;
        } else if (_name == "delay-ms") {
            Integer(o.delayMs, 0, 600000);
        } else if (_name == "fault-on") {
            FaultOn();
        } else if (_name == "omit") {
            std::string text;
            if (!Text(text)) return;
            // Appends, so repeated --omit options add up, while a repeated single-value option
            // keeps its last value.
            for (std::string& path : SplitCommas(text)) o.omit.push_back(std::move(path));
        } else if (_name == "maintenance") {
            Maintenance();
        } else if (_name == "force-update") {
            ForceUpdate();
        } else if (_name == "notice-interval") {
            Optional(o.noticeInterval, 0);
        } else if (_name == "event-interval") {
            Optional(o.eventInterval, 0);
        } else if (_name == "reset-popup") {
            // INT64_MIN as the low end lets negative numbers through, unlike the two intervals
            // above.
            Optional(o.resetPopup, INT64_MIN);
        } else if (_name == "fix-date") {
            Optional(o.fixDate, INT64_MIN);
        } else if (_name == "time") {
            Optional(o.time, 0);
        } else if (_name == "banners") {
            int count = 0;
            if (Integer(count, 0, 3)) o.banners = count;
        } else if (_name == "pages") {
            int count = 0;
            if (Integer(count, 1, 1000)) o.pages = count;
        } else {
            Fail("unknown option --" + _name);
        }
    }

    // Does not stop the caller by itself: Run sees the error before it takes the next word. A
    // later message does not replace the first.
    void Fail(std::string message) {
        if (_result.error.empty()) _result.error = std::move(message);
    }

    // The value after '=' wins and may be empty, as in "--package=". Otherwise the next word is
    // taken whatever it looks like: "--fix-date -5" passes a negative number, and "--record
    // --hang" names a file "--hang".
    bool Text(std::string& out) {
        if (_inlineValue) {
            out = *_inlineValue;
        } else if (_index + 1 < _args.size()) {
            out = _args[++_index];
        } else {
            Fail("--" + _name + " needs a value");
            return false;
        }
        return true;
    }

    // Both bounds are inclusive: with 0 and 3, 3 passes and 4 fails. out is written only after the
    // checks, so a refused value leaves what was there before.
    template <typename T>
    bool Integer(T& out, T low, T high) {
        std::string text;
        if (!Text(text)) return false;
        T value{};
        if (!ParseInteger(text, value) || value < low || value > high) {
            Fail("--" + _name + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                 ", not \"" + text + "\"");
            return false;
        }
        out = value;
        return true;
    }

    // The optional is filled only by a valid number, so empty still means that the option was not
    // given.
    void Optional(std::optional<std::int64_t>& out, std::int64_t low) {
        std::int64_t value = 0;
        if (Integer<std::int64_t>(value, low, INT64_MAX)) out = value;
    }

    // A flag can only be switched on; "--hang=false" is an error rather than a way to switch it
    // off.
    void Flag(bool& out) {
        if (_inlineValue) {
            Fail("--" + _name + " takes no value");
            return;
        }
        out = true;
    }

    void FaultOn() {
        std::string text;
        if (!Text(text)) return;
        // Starts from nothing rather than from the FaultScope defaults, so "--fault-on get" takes
        // POST out of the faults' reach, and "post,get" is needed to hit both.
        FaultScope scope{false, false, false};
        for (const std::string& kind : SplitCommas(text)) {
            if (kind == "post") {
                scope.post = true;
            } else if (kind == "head") {
                scope.head = true;
            } else if (kind == "get") {
                scope.get = true;
            } else {
                Fail("--fault-on takes post, head and get, not \"" + kind + "\"");
                return;
            }
        }
        // Stored only once the whole list was accepted, so an unknown kind leaves the previous
        // scope.
        _result.options.faultOn = scope;
    }

    void Maintenance() {
        std::string text;
        if (!Text(text)) return;
        // Refers to the option itself: an unknown word leaves it as it was, and a repeated option
        // overwrites it.
        EMaintenance& m = _result.options.maintenance;
        if (text == "now") {
            m = EMaintenance::Now;
        } else if (text == "past") {
            m = EMaintenance::Past;
        } else if (text == "future") {
            m = EMaintenance::Future;
        } else if (text == "start-now") {
            m = EMaintenance::StartNow;
        } else if (text == "end-now") {
            m = EMaintenance::EndNow;
        } else {
            Fail("--maintenance takes now, past, future, start-now or end-now, not \"" + text + "\"");
        }
    }

    // Only the "=KIND" form carries a value, so a bare --force-update never swallows the next option.
    void ForceUpdate() {
        EForceUpdate& f = _result.options.forceUpdate;
        // With "--force-update code" the bare option means both, and Run then rejects "code" as an
        // unexpected argument.
        if (!_inlineValue || *_inlineValue == "both") {
            f = EForceUpdate::Both;
        } else if (*_inlineValue == "code") {
            f = EForceUpdate::Code;
        } else if (*_inlineValue == "version") {
            f = EForceUpdate::Version;
        } else {
            Fail("--force-update takes =both, =code or =version, not \"" + *_inlineValue + "\"");
        }
    }

    const std::vector<std::string>& _args;
    OptionsResult& _result;
    std::size_t _index = 0;
    std::string _name;
    // No value means the word had no '='; an empty string means nothing followed the '='.
    std::optional<std::string> _inlineValue;
};

}  // namespace

OptionsResult ParseStandinOptions(const std::vector<std::string>& args, const std::string& defaultDataDir) {
    OptionsResult result;
    // Set before parsing so that --data can replace it.
    result.options.dataDir = defaultDataDir;
    Parser(args, result).Run();
    return result;
}

// The ranges, defaults and words in this text repeat what One and its helpers check and what
// StandinOptions sets. Nothing ties them together, so a change to one has to be made in the other
// as well.
std::string StandinHelpText() {
    return R"(usage: service_standin --port N [options]

Loopback stand-in of the maker's web service. Listens on 127.0.0.1 only and
prints one line "port N" when it is ready. Runs until SIGTERM or SIGINT.

  --port N                 port to listen on; 0 takes a free one (required)
  --data DIR               reply files and images/ (default: the game's assets/service)
  --record FILE            append one JSON line per request: method, path,
                           fields in arrival order, content type
  --package NAME           the game's own package name (default "test.tovix.app")
  --exit-after-seconds S   end by itself after S seconds

Transport faults (hit POST only, unless --fault-on says otherwise; applied in
this order: delay, close, hang, status):
  --fault-on KINDS         comma list of post, head, get the faults below hit
  --delay-ms N             wait N ms before answering
  --close-connections      read the request, then close without a reply
  --hang                   read the request, never answer (closed at exit)
  --status CODE            answer with that HTTP status and a short JSON body

Reply bodies of POST:
  --not-json               the body is an HTML page, not JSON
  --success-false          "success" is "false"
  --omit PATH[,PATH...]    leave out members by dotted path; array entries by
                           index. Paths are in the init reply unless prefixed
                           with more_app:, review: or log:
                           (e.g. data.init.notice_info, data.apps,
                           more_app:data.banners)

Init reply:
  --time MS                the reply's "time" (default: the clock, Unix ms)
  --maintenance WHEN       declare a maintenance window relative to "time":
                           now (-1 h .. +1 h), past (-2 h .. -1 h),
                           future (+1 h .. +2 h), start-now (0 .. +1 h),
                           end-now (-1 h .. 0); start inclusive, end exclusive
  --force-update[=KIND]    raise force_code to 14 (code), force_version to
                           "1.0.10" (version) or both (default), above the
                           game's 1.0.3 / 13
  --notice-interval MS     notice_info.interval
  --event-interval MS      interval of every event_info entry
  --reset-popup N          init.reset_popup
  --fix-date N             fix_date of every event_info and popup entry
  --own-package            the first entry of apps, popup, the apps list and
                           the banners names the game's own package

Apps list (more_app):
  --pages N                the list is exactly N full pages of the requested
                           count (entries repeat the data's apps under new keys);
                           without it the data's apps are paged by count
  --banners N              keep the first N banners (0..3); 0 also turns
                           use_banner off
  The cursor is the tbl_key of a page's last app; "0" asks for the first page.
  A missing count or last_key, a count outside 1..1000 or an unknown last_key
  is answered 400.

HEAD on any path answers 200. GET /images/NAME serves the picture files;
GET /pages/NAME answers a small placeholder page. "{BASE}" in the data is
replaced by http://127.0.0.1:PORT.
)";
}

}  // namespace ServiceStandin
