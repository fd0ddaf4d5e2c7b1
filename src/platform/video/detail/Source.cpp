/*
 * Supplies a decoder with a file's bytes, either from disk or through HTTP in pieces of 1 MiB.
 * Over HTTP the reader only notes the pieces it lacks and sleeps on `_arrived`; `Service` starts
 * their fetches, stores what has come and wakes it, so a waiting read depends on `Service` being
 * called again and again. `_mutex` guards what both sides share, while `_fetches` and `_toStart`
 * belong to the main thread and are used without it. A failure that is not retried, like a stop,
 * is lasting: reads fail from then on.
 */
#include "platform/video/detail/Source.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace atrium::video::detail {

namespace {

// Owns the open file and closes it. The length is measured once, at opening.
class FileSource final : public Source {
public:
    explicit FileSource(std::FILE* file) : _file(file) {
        std::fseek(_file, 0, SEEK_END);
        _length = std::ftell(_file);
        std::fseek(_file, 0, SEEK_SET);
    }
    ~FileSource() override { std::fclose(_file); }

    int Read(uint8_t* into, int size) override {
        size_t read = std::fread(into, 1, size_t(size), _file);
        // A short read is handed over as it is; only a read of nothing is told apart as the end or
        // a failure.
        return read > 0 ? int(read) : (std::ferror(_file) ? kFailed : kEnd);
    }
    int64_t Seek(int64_t offset, bool fromEnd) override {
        return std::fseek(_file, long(offset), fromEnd ? SEEK_END : SEEK_SET) == 0 ? std::ftell(_file) : -1;
    }
    int64_t Length() const override { return _length; }

private:
    std::FILE* _file;
    int64_t _length = 0;
};

/// The total of a "bytes 0-1023/4096" range; -1 when there is none.
int64_t TotalOfRange(const std::string& contentRange) {
    size_t slash = contentRange.rfind('/');
    if (slash == std::string::npos || slash + 1 >= contentRange.size()) return -1;
    int64_t total = 0;
    for (char c : contentRange.substr(slash + 1)) {
        // An unknown total, written as "*", ends here as -1. The bound is tested before the
        // multiplication, so ten times the total still fits 64 bits.
        if (c < '0' || c > '9' || total > (int64_t(1) << 50)) return -1;
        total = total * 10 + (c - '0');
    }
    return total;
}

}  // namespace

bool IsWebAddress(std::string_view address) {
    auto starts = [&](std::string_view prefix) {
        return address.size() > prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), address.begin(),
                          [](char a, char b) { return a == std::tolower(uint8_t(b)); });
    };
    return starts("http://") || starts("https://");
}

std::unique_ptr<Source> OpenFileSource(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    return std::make_unique<FileSource>(file);
}

HttpSource::HttpSource(std::string url, bool wholeFirst) : _url(std::move(url)), _wholeFirst(wholeFirst) {
    // Kept from frame to frame, so that reading allocates nothing but the pieces.
    _wanted.reserve(kKeptPieces * 2);
    _toStart.reserve(kKeptPieces * 2);
    // The first piece is asked for before any read, so that the first `Service` already sets out
    // to learn the length.
    _wanted.push_back(0);
}

int HttpSource::Read(uint8_t* into, int size) {
    std::unique_lock lock(_mutex);
    // Every wake starts over from the checks, as it may come from a stop, a failure or another
    // piece, and asks again for a piece that `Service` has dropped from its list.
    while (true) {
        if (_stopped || !_failure.empty()) return kFailed;
        if (_length >= 0 && _place >= _length) return kEnd;
        int64_t piece = _place / kPiece;
        if (_want(piece)) {
            const std::string& bytes = _pieces[piece];
            int64_t within = _place - piece * kPiece;
            // The piece is shorter than the place needs, such as the empty one stored for an
            // answer of 416.
            if (within >= int64_t(bytes.size())) return kEnd;
            // A read stops at its piece's end: from place 1048000, a read of 32768 gives 576
            // bytes, and the next one goes on in piece 1.
            int count = int(std::min<int64_t>(size, int64_t(bytes.size()) - within));
            std::memcpy(into, bytes.data() + within, size_t(count));
            _place += count;
            // The next piece is asked for as soon as one is read, so that a steady read never waits, even for a
            // video that takes a piece a second.
            if (_length < 0 || (piece + 1) * kPiece < _length) _want(piece + 1);
            return count;
        }
        _arrived.wait(lock);
    }
}

int64_t HttpSource::Seek(int64_t offset, bool fromEnd) {
    std::unique_lock lock(_mutex);
    if (fromEnd) {
        // The length comes with the first answer.
        while (_length < 0 && !_stopped && _failure.empty()) {
            _want(_place / kPiece);
            _arrived.wait(lock);
        }
        if (_length < 0) return -1;
        // The offset is negative for a place before the end: -100 in a file of 4096 bytes gives
        // 3996.
        offset += _length;
    }
    if (offset < 0) return -1;
    _place = offset;
    return _place;
}

int64_t HttpSource::Length() const {
    std::lock_guard lock(_mutex);
    return _length;
}

bool HttpSource::Has(int64_t offset, int64_t size) {
    std::lock_guard lock(_mutex);
    if (!_failure.empty()) return true;  // the read fails at once
    if (_length >= 0) size = std::min(size, _length - offset);
    bool has = true;
    // From offset 1000000, 100000 bytes touch pieces 0 and 1. At or past a known end the size is
    // no longer positive, so nothing is asked for and the answer is true.
    for (int64_t piece = offset / kPiece; size > 0 && piece <= (offset + size - 1) / kPiece; ++piece) {
        // `_want` comes first, so that every missing piece is asked for and not just the first.
        has = _want(piece) && has;
    }
    return has;
}

// Only notes the piece, once; the fetch itself starts in `Service`. The caller holds `_mutex`.
bool HttpSource::_want(int64_t piece) {
    if (_pieces.contains(piece)) return true;
    if (std::ranges::find(_wanted, piece) == _wanted.end()) _wanted.push_back(piece);
    return false;
}

void HttpSource::Service() {
    std::vector<int64_t>& toStart = _toStart;
    toStart.clear();
    {
        std::lock_guard lock(_mutex);
        if (_stopped || !_failure.empty()) return;
        // Asks for all pieces on each call. Those held or under way drop out below, so the few
        // started per call move on through the file.
        if (_wholeFirst && _length >= 0) {
            for (int64_t piece = 0; piece * kPiece < _length; ++piece) _want(piece);
        }
        std::ranges::sort(_wanted);
        for (int64_t piece : _wanted) {
            if (!_fetches.contains(piece) && !_pieces.contains(piece)) toStart.push_back(piece);
        }
        _wanted.clear();
        // Until the length is known, only the first piece is asked for.
        if (_length < 0 && !toStart.empty()) toStart.resize(1);
        // An app that decodes on its main thread fetches a few at a time.
        if (_wholeFirst && toStart.size() > 4) toStart.resize(4);
    }
    for (int64_t piece : toStart) _start(piece, 1);

    for (auto it = _fetches.begin(); it != _fetches.end();) {
        if (it->second.task.IsDone()) {
            // The fetch leaves the map before `_finish`, which may start the same piece again:
            // erasing afterwards would remove the new attempt.
            Fetch fetch = std::move(it->second);
            int64_t piece = it->first;
            it = _fetches.erase(it);
            _finish(piece, fetch);
        } else {
            ++it;
        }
    }

    if (!_wholeFirst) {
        std::lock_guard lock(_mutex);
        int64_t here = _place / kPiece;
        // With the reader in piece 9 and pieces 2 to 10 held, piece 2 goes. With `_wholeFirst`
        // none goes, as `IsComplete` needs them all.
        while (_pieces.size() > kKeptPieces) {
            auto farthest = std::max_element(_pieces.begin(), _pieces.end(), [here](auto& a, auto& b) {
                return std::abs(a.first - here) < std::abs(b.first - here);
            });
            _pieces.erase(farthest);
        }
    }
}

void HttpSource::_start(int64_t piece, int attempt) {
    net::Request request{.url = _url, .timeoutSeconds = 15};
    // Both ends of a range are inclusive, so piece 1 is "bytes=1048576-2097151".
    request.headers.Set("Range", fmt::format("bytes={}-{}", piece * kPiece, (piece + 1) * kPiece - 1));
    _fetches.insert_or_assign(piece, Fetch{.task = net::Send(std::move(request)), .attempt = attempt});
}

void HttpSource::_finish(int64_t piece, Fetch& fetch) {
    net::Response response;
    try {
        response = fetch.task.Result();
    } catch (const std::exception& error) {
        response.failure = net::Failure::Interrupted;
    }
    std::unique_lock lock(_mutex);
    if (response.status == 206) {
        int64_t total = TotalOfRange(response.headers.Get("Content-Range"));
        if (total >= 0) _length = total;
        _pieces[piece] = std::move(response.body);
    } else if (response.status == 200) {
        // The whole file, from a server that does not serve ranges.
        _length = int64_t(response.body.size());
        // Cut into the same pieces as ranges would give, so that reads find them by the same
        // numbers.
        for (int64_t start = 0; start < _length; start += kPiece) {
            _pieces[start / kPiece] = response.body.substr(size_t(start), size_t(kPiece));
        }
        if (_length == 0) _pieces[0] = {};
    } else if (response.status == 416) {
        // A piece past the end of a file whose length was not known.
        _pieces[piece] = {};
    } else {
        bool isTransient = !response.WasAnswered() || response.status >= 500;
        // Attempts 1 and 2 may be followed by another, and the third failure is final; an answer
        // such as 404 is final at once. The reader is not woken for a retry, as nothing has
        // changed for it.
        if (isTransient && fetch.attempt < kAttempts && !_stopped) {
            lock.unlock();
            _start(piece, fetch.attempt + 1);
            return;
        }
        _failure = response.WasAnswered() ? response.Error() : net::Response{.failure = response.failure}.Error();
        // The text doubles as the mark of failure, so it must not stay empty.
        if (_failure.empty()) _failure = fmt::format("HTTP status {}", response.status);
    }
    _arrived.notify_all();
}

// Uses `_fetches` without the lock, so it belongs on the main thread like `Service`. The flag is
// set under the lock, so a reader between its check and its wait cannot miss the wake.
void HttpSource::Stop() {
    {
        std::lock_guard lock(_mutex);
        _stopped = true;
    }
    _arrived.notify_all();
    for (auto& [piece, fetch] : _fetches) fetch.task.Cancel();
    _fetches.clear();
}

bool HttpSource::IsComplete() const {
    std::lock_guard lock(_mutex);
    // A failure counts as complete, or a caller waiting for the whole file would wait for good;
    // the reads then report it.
    if (!_failure.empty()) return true;
    if (_length < 0) return false;
    for (int64_t piece = 0; piece * kPiece < _length; ++piece) {
        if (!_pieces.contains(piece)) return false;
    }
    return true;
}

// A stop alone does not count as a failure here, although reads fail after it too.
bool HttpSource::HasFailed() const {
    std::lock_guard lock(_mutex);
    return !_failure.empty();
}

std::string HttpSource::Failure() const {
    std::lock_guard lock(_mutex);
    return _failure;
}

}  // namespace atrium::video::detail
