#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Bytes.h"
#include "platform/base/Task.h"
#include "platform/net/Http.h"

// Where the decoder reads a file's bytes from.
namespace atrium::video::detail {

/// A file read by offset. `Read` and `Seek` are for the decoder's side, which may be a worker; `Service` for the
/// main thread.
class Source {
public:
    /// What `Read` returns at the end, and when the source was stopped or failed.
    static constexpr int kEnd = 0;
    static constexpr int kFailed = -1;

    virtual ~Source() = default;
    /// Up to `size` bytes from the current place; blocks until they are there.
    virtual int Read(uint8_t* into, int size) = 0;
    /// Moves the place and returns it, or -1 where the length is needed and not known yet.
    virtual int64_t Seek(int64_t offset, bool fromEnd) = 0;
    /// -1 while it is not known.
    virtual int64_t Length() const = 0;
    /// Whether the bytes from `offset` on, up to `size` of them, can be read without waiting; asks for them when not.
    virtual bool Has(int64_t offset, int64_t size) { return true; }
    /// On the main thread, once a frame.
    virtual void Service() {}
    /// Wakes the reader, whose reads fail from now on.
    virtual void Stop() {}
    /// For a source of an app with inline jobs: everything is in memory, so no read waits.
    virtual bool IsComplete() const { return true; }
    /// The file could not be had.
    virtual bool HasFailed() const { return false; }
    virtual std::string Failure() const { return {}; }
};

/// An http or https address, which `HttpSource` reads; anything else is a file of the cache.
bool IsWebAddress(std::string_view address);

/// A file of the app's cache folder.
std::unique_ptr<Source> OpenFileSource(const std::string& path);

/// A file read through the app's HTTP port in pieces, by range requests, a piece ahead of the reader. A server that
/// ignores ranges sends it whole, which serves as well. With `wholeFirst` every piece is fetched before the first
/// read, for an app that decodes on its main thread.
class HttpSource final : public Source {
public:
    static constexpr int64_t kPiece = 1 << 20;
    /// Pieces kept around the reader.
    static constexpr size_t kKeptPieces = 8;
    static constexpr int kAttempts = 3;

    HttpSource(std::string url, bool wholeFirst);

    int Read(uint8_t* into, int size) override;
    int64_t Seek(int64_t offset, bool fromEnd) override;
    int64_t Length() const override;
    bool Has(int64_t offset, int64_t size) override;
    void Service() override;
    void Stop() override;
    bool IsComplete() const override;
    bool HasFailed() const override;
    std::string Failure() const override;

private:
    struct Fetch {
        Task<net::Response> task;
        int attempt = 1;
    };

    /// Under the lock: whether the piece is there, asking for it and the next when not.
    bool _want(int64_t piece);
    void _start(int64_t piece, int attempt);
    void _finish(int64_t piece, Fetch& fetch);

    const std::string _url;
    const bool _wholeFirst;

    mutable std::mutex _mutex;
    std::condition_variable _arrived;
    /// As the answers' bodies came, without a copy.
    std::map<int64_t, std::string> _pieces;
    /// Asked for since the last `Service`.
    std::vector<int64_t> _wanted;
    int64_t _length = -1;
    int64_t _place = 0;
    bool _stopped = false;
    std::string _failure;

    // The main thread's own.
    std::map<int64_t, Fetch> _fetches;
    std::vector<int64_t> _toStart;
};

}  // namespace atrium::video::detail
