// HTTP on libcurl. One thread drives all transfers, so a download's speed doesn't depend on the frame rate.

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/base/Crypto.h"
#include "platform/base/Text.h"
#include "platform/net/RedirectingHttp.h"
#include "platform/net/system/SystemPorts.h"

namespace atrium::net {
namespace {

constexpr size_t kMaxBodyInMemory = 1 << 30;
// The longest sleep of the driving thread, and so roughly how late it may notice a stalled
// transfer.
constexpr int kPollMilliseconds = 100;
constexpr std::string_view kUrlPunctuation = "%/:?&=+,;@!$'()*[]";

Failure FailureOf(CURLcode code) {
    switch (code) {
        case CURLE_OK: return Failure::None;
        case CURLE_URL_MALFORMAT: return Failure::BadAddress;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return Failure::UnknownHost;
        case CURLE_COULDNT_CONNECT: return Failure::Unreachable;
        case CURLE_OPERATION_TIMEDOUT: return Failure::TimedOut;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_PEER_FAILED_VERIFICATION: return Failure::Certificate;
        // libcurl reports this when _onBody takes less than it was given: the file couldn't be
        // written, or a body in memory grew too large.
        case CURLE_WRITE_ERROR: return Failure::Storage;
        default: return Failure::Interrupted;
    }
}

/// One exchange. Until it is done, the main thread touches only its atomics.
class Transfer {
public:
    // libcurl copies the strings set here, so temporaries will do. It also keeps `this` for the
    // callbacks, so a transfer must stay at its address; it is held by shared pointers.
    Transfer(const Url& url, Request request, const Path& trustedCertificates) : _request(std::move(request)) {
        _set(CURLOPT_URL, (url.Origin() + PercentEncode(url.Target(), kUrlPunctuation)).c_str());
        // Keeps libcurl from using signals for its time-outs, which would disturb a program with
        // several threads.
        _set(CURLOPT_NOSIGNAL, 1L);
        _set(CURLOPT_ACCEPT_ENCODING, "");
        // Otherwise a proxy's answer to CONNECT would put its header lines among the server's.
        _set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        _set(CURLOPT_WRITEFUNCTION, &Transfer::_onBody);
        _set(CURLOPT_WRITEDATA, this);
        _set(CURLOPT_HEADERFUNCTION, &Transfer::_onHeader);
        _set(CURLOPT_HEADERDATA, this);
        if (url.host == "localhost" || url.host == "127.0.0.1") _set(CURLOPT_PROXY, "");
        if (!trustedCertificates.empty()) _set(CURLOPT_CAINFO, trustedCertificates.c_str());
        _setMethod();
        _setHeaders();
    }
    ~Transfer() {
        // The handle refers to the header list and the request's body, so it goes before them.
        curl_easy_cleanup(handle);
        curl_slist_free_all(_headerLines);
        _discardFile();
    }

    /// Takes note of the progress, and says why the transfer should end early, if it should.
    Failure Check() {
        curl_off_t down = _info<curl_off_t>(CURLINFO_SIZE_DOWNLOAD_T), up = _info<curl_off_t>(CURLINFO_SIZE_UPLOAD_T);
        received = down;
        // libcurl gives -1 for an unknown length, which becomes 0 as Progress has it.
        total = std::max<curl_off_t>(0, _info<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T));
        auto now = std::chrono::steady_clock::now();
        // Any byte in either direction restarts the clock. With a time-out of 100 seconds, a
        // transfer may take hours as long as no pause exceeds 100 seconds.
        if (std::exchange(_moved, down + up) != down + up) _lastMove = now;
        if (isAborted) return Failure::Aborted;
        bool stalled = std::chrono::duration<double>(now - _lastMove).count() > _request.timeoutSeconds;
        return stalled ? Failure::TimedOut : Failure::None;
    }

    // Runs on the driving thread. A failure replaces the whole response, status and partial body
    // included. isDone is set last, since the main thread takes the response as soon as it sees
    // it.
    void Finish(Failure failure) {
        if (failure == Failure::None && _goesToFile() && !_keepFile()) failure = Failure::Storage;
        if (failure != Failure::None) response = {.failure = failure};
        _discardFile();
        isDone = true;
    }

    CURL* const handle = curl_easy_init();
    Response response;
    std::atomic<int64_t> received = 0, total = 0;
    std::atomic<bool> isAborted = false, isDone = false;

private:
    // The call is variadic and converts nothing, so a value must have the very type its option
    // expects: hence 1L and curl_off_t.
    void _set(CURLoption option, auto value) { curl_easy_setopt(handle, option, value); }

    template <class T>
    T _info(CURLINFO what) const {
        T value{};
        curl_easy_getinfo(handle, what, &value);
        return value;
    }

    void _setMethod() {
        // Without this, libcurl would wait for a body that an answer to HEAD never brings.
        if (_request.method == "HEAD") return _set(CURLOPT_NOBODY, 1L);
        if (_request.method == "GET") return;
        // Changes only the method's name; the POST fields below are what makes libcurl send a
        // body.
        _set(CURLOPT_CUSTOMREQUEST, _request.method.c_str());
        // The explicit size lets the body hold null characters. libcurl doesn't copy the data,
        // which stays valid as part of _request.
        _set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(_request.body.size()));
        _set(CURLOPT_POSTFIELDS, _request.body.data());
    }

    void _setHeaders() {
        // A name without a value turns off a line that libcurl would add.
        _headerLines = curl_slist_append(nullptr, "Expect:");
        // With POST fields set, libcurl would otherwise declare the body a URL-encoded form.
        if (!_request.headers.Has("Content-Type")) _headerLines = curl_slist_append(_headerLines, "Content-Type:");
        for (const auto& [name, value] : _request.headers) {
            // The semicolon is libcurl's way to send a line with no value, where a colon would
            // remove the line.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            // A line break inside would split into further header lines, so such a line is left
            // out whole.
            if (line.find_first_of("\r\n") == line.npos) _headerLines = curl_slist_append(_headerLines, line.c_str());
        }
        _set(CURLOPT_HTTPHEADER, _headerLines);
    }

    // Called once for each line, the status line included, so the status is known before the first
    // piece of the body. libcurl passes 1 as the unnamed size, so the other one counts bytes.
    static size_t _onHeader(char* data, size_t, size_t size, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        std::string_view line(data, size);
        transfer.response.status = int(transfer._info<long>(CURLINFO_RESPONSE_CODE));
        if (size_t colon = line.find(':'); colon != line.npos) {
            transfer.response.headers.Set(std::string(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        return size;
    }

    static size_t _onBody(char* data, size_t, size_t size, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        // Returning anything but the given size makes libcurl end the transfer with a write error.
        if (transfer._goesToFile()) return transfer._openFile().write(data, std::streamsize(size)) ? size : 0;
        return transfer.response.body.append(data, size).size() <= kMaxBodyInMemory ? size : 0;
    }

    // The body of an error answer stays in memory, where the caller can read it, and an existing
    // file is left alone.
    bool _goesToFile() const { return !_request.downloadTo.empty() && response.IsSuccess(); }

    std::ofstream& _openFile() {
        if (_partialPath.empty()) {
            std::error_code ignored;
            // An error here needs no handling of its own: the file then fails to open, and the
            // first write tells.
            std::filesystem::create_directories(_request.downloadTo.parent_path(), ignored);
            // Lying beside its target, the partial file can be renamed without a copy. The random
            // part keeps two downloads to one target from sharing it.
            _partialPath = fmt::format("{}.{}.part", _request.downloadTo.string(), ToHex(SecureRandomBytes(4)));
            _file.open(_partialPath, std::ios::binary);
        }
        return _file;
    }

    bool _keepFile() {
        // Opens the file if no data came, so an empty body still makes an empty file. Closing
        // before the check brings out errors from the last flush.
        _openFile().close();
        std::error_code error;
        if (_file) std::filesystem::rename(_partialPath, _request.downloadTo, error);
        return _file && !error;
    }

    void _discardFile() {
        std::error_code ignored;
        // Emptying the path makes a second call, as from the destructor, do nothing. After a
        // successful rename there is nothing left to remove.
        if (!_partialPath.empty()) std::filesystem::remove(std::exchange(_partialPath, {}), ignored);
    }

    Request _request;
    curl_slist* _headerLines = nullptr;
    Path _partialPath;
    std::ofstream _file;
    curl_off_t _moved = 0;
    std::chrono::steady_clock::time_point _lastMove = std::chrono::steady_clock::now();
};

class SystemHttp final : public RedirectingHttp {
public:
    explicit SystemHttp(Path trustedCertificates) : _trustedCertificates(std::move(trustedCertificates)) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // Must exist before the thread starts, which uses it at once.
        _multi = curl_multi_init();
        _thread = std::jthread([this](std::stop_token stop) { _drive(stop); });
    }
    ~SystemHttp() override {
        Expire();
        // Stop is requested before the wake-up; the other way round, the thread could go back to
        // sleep without having seen it. The multi handle may go only after the join.
        _thread.request_stop();
        curl_multi_wakeup(_multi);
        _thread.join();
        _waiting.clear();
        curl_multi_cleanup(_multi);
        curl_global_cleanup();
    }

private:
    Task<Response> Exchange(Url url, Request request) override {
        // Progress and token are copied out before the request moves into the transfer, where it
        // belongs to the driving thread.
        std::shared_ptr<Progress> progress = request.progress;
        CancelToken token = request.token;
        auto transfer = std::make_shared<Transfer>(url, std::move(request), _trustedCertificates);
        transfer->isAborted = token.IsCancelled();
        _start(transfer);
        for (bool done = false; !done;) {
            co_await NextPhase(Phase::Network);
            // Read before the numbers: the last Check comes before isDone, so the final round
            // reports the final progress.
            done = transfer->isDone;
            if (progress) *progress = {transfer->received, transfer->total};
            // Only the first sight of the cancellation wakes the thread. The loop still waits for
            // isDone, since until then the response isn't the main thread's to take.
            if (token.IsCancelled() && !transfer->isAborted.exchange(true)) curl_multi_wakeup(_multi);
        }
        co_return std::move(transfer->response);
    }

    // A multi handle may be used by one thread at a time, except for its wake-up. So the main
    // thread only queues the transfer, and the driving thread adds it.
    void _start(std::shared_ptr<Transfer> transfer) {
        std::scoped_lock lock(_mutex);
        _waiting.push_back(std::move(transfer));
        curl_multi_wakeup(_multi);
    }

    void _drive(std::stop_token stop) {
        while (!stop.stop_requested()) {
            _takeWaiting();
            // Goes through a copy, because _finish erases from _running.
            for (const auto& transfer : std::vector(_running)) {
                if (Failure failure = transfer->Check(); failure != Failure::None) _finish(transfer->handle, failure);
            }
            int count = 0;
            curl_multi_perform(_multi, &count);
            while (CURLMsg* message = curl_multi_info_read(_multi, &count)) {
                // The result is read before the call, for removing the handle makes the message
                // invalid.
                _finish(message->easy_handle, FailureOf(message->data.result));
            }
            // Returns early on network activity or a wake-up, as for a new or a cancelled
            // transfer.
            curl_multi_poll(_multi, nullptr, 0, kPollMilliseconds, nullptr);
        }
        while (!_running.empty()) _finish(_running.back()->handle, Failure::Aborted);
    }

    void _takeWaiting() {
        std::scoped_lock lock(_mutex);
        for (auto& transfer : std::exchange(_waiting, {})) {
            curl_multi_add_handle(_multi, transfer->handle);
            _running.push_back(std::move(transfer));
        }
    }

    // Expects a handle that is in _running.
    void _finish(CURL* handle, Failure failure) {
        auto transfer = std::ranges::find(_running, handle, &Transfer::handle);
        (*transfer)->Check();
        // The handle leaves the multi before Finish sets isDone. After that either thread may drop
        // the last share, and the transfer's destructor cleans the handle up.
        curl_multi_remove_handle(_multi, handle);
        (*transfer)->Finish(failure);
        _running.erase(transfer);
    }

    Path _trustedCertificates;
    CURLM* _multi = nullptr;
    // Guards _waiting alone.
    std::mutex _mutex;
    std::vector<std::shared_ptr<Transfer>> _waiting;
    std::vector<std::shared_ptr<Transfer>> _running;  // the thread's own
    std::jthread _thread;
};

}  // namespace

std::shared_ptr<IHttp> MakeSystemHttp(const Path& trustedCertificates) {
    return std::make_shared<SystemHttp>(trustedCertificates);
}

}  // namespace atrium::net
