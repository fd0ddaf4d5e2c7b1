#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/base/Log.h"

namespace atrium::core {

/// What both pools share: a stack that grows by a fixed step when it runs dry, and never shrinks.
template <class Item>
class StackPool {
public:
    virtual ~StackPool() = default;

    int CountAll() const { return _countAll; }
    int CountInactive() const { return int(_stack.size()); }
    int CountActive() const { return CountAll() - CountInactive(); }

protected:
    virtual Item _create() = 0;

    void _extend(int count) {
        for (int i = 0; i < count; ++i, ++_countAll) _stack.push_back(_create());
    }

    Item _pop(int extendBy) {
        while (!_stack.empty() && !_stack.back()) _stack.pop_back();  // destroyed while it lay here
        if (_stack.empty()) _extend(extendBy);
        if (_stack.empty()) throw std::logic_error("The pool is empty and does not grow");
        Item item = std::move(_stack.back());
        _stack.pop_back();
        return item;
    }

    bool _push(Item item) {
        if (std::ranges::find(_stack, item) != _stack.end()) {
            Log::Error("Error: Trying to release object that is already released to pool.");
            return false;
        }
        _stack.push_back(std::move(item));
        return true;
    }

private:
    std::vector<Item> _stack;
    int _countAll = 0;
};

/// Plain objects that are made ahead of use. The last one returned is the first handed out, as it is.
template <class T>
class SimpleObjectPool final : public StackPool<std::shared_ptr<T>> {
public:
    SimpleObjectPool(int capacity, int extendBy) : _extendBy(extendBy) { this->_extend(capacity); }

    std::shared_ptr<T> Get() { return this->_pop(_extendBy); }
    void Release(std::shared_ptr<T> element) { this->_push(std::move(element)); }

private:
    std::shared_ptr<T> _create() override { return std::make_shared<T>(); }

    int _extendBy;
};

}  // namespace atrium::core
