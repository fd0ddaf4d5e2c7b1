#pragma once

namespace atrium::test {

/// Marks the harness's own work on this thread while it lives, such as carrying a packet across the in-memory
/// network, so that a benchmark can leave what it allocates out of the app's count.
class HarnessWork {
public:
    HarnessWork() { ++Depth(); }
    ~HarnessWork() { --Depth(); }
    HarnessWork(const HarnessWork&) = delete;
    HarnessWork& operator=(const HarnessWork&) = delete;

    static bool IsRunning() { return Depth() > 0; }

private:
    static int& Depth() {
        static thread_local int depth = 0;
        return depth;
    }
};

}  // namespace atrium::test
