#pragma once

#include <memory>
#include <stdexcept>

namespace atrium::inline base {

/// Thrown into a task whose wait was cancelled. Left uncaught, it ends the task without a word.
class Cancelled : public std::runtime_error {
public:
    Cancelled() : std::runtime_error("The operation was canceled.") {}
};

/// Tells an operation that it is no longer wanted. The default token is never cancelled.
class CancelToken {
public:
    bool IsCancelled() const { return _flag && *_flag; }
    /// False for the default token.
    bool CanBeCancelled() const { return _flag != nullptr; }
    void ThrowIfCancelled() const {
        if (IsCancelled()) throw Cancelled();
    }

private:
    friend class CancelSource;
    std::shared_ptr<const bool> _flag;
};

/// Hands out tokens and cancels them. Waits notice it in their next pass. Assign a new source to start afresh.
class CancelSource {
public:
    void Cancel() { *_flag = true; }
    bool IsCancelled() const { return *_flag; }
    CancelToken Token() const {
        CancelToken token;
        token._flag = _flag;
        return token;
    }

private:
    std::shared_ptr<bool> _flag = std::make_shared<bool>(false);
};

}  // namespace atrium::inline base
