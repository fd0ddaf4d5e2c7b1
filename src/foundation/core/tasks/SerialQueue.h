#pragma once

#include "platform/base/Jobs.h"
#include "platform/base/Tasks.h"

namespace atrium::core {

/// Runs pieces of work one after the other, in the order they came. One that fails does not stop the next.
class SerialQueue {
public:
    /// A plain function runs on a worker thread. One that gives a `Task` runs on the frame loop, and is awaited.
    template <class F>
    auto Enqueue(F work) {
        if constexpr (std::is_base_of_v<AnyTask, std::invoke_result_t<F>>) {
            return _inTurn(_turn.Enter(), std::move(work));
        } else {
            return _inTurn(_turn.Enter(), [work = std::move(work)] { return OnWorker(work); });
        }
    }

private:
    template <class F>
    static std::invoke_result_t<F> _inTurn(Task<Semaphore::Permit> turn, F start) {
        Semaphore::Permit permit = co_await turn;
        turn = {};
        co_return co_await start();
    }

    Semaphore _turn{1};
};

}  // namespace atrium::core
