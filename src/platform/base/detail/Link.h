#pragma once

namespace atrium::inline base::detail {

/// A place in a ring of items that link themselves, so that joining and leaving never allocate.
/// A link without an item is the ring's head.
template <class T>
class Link {
public:
    explicit Link(T* item = nullptr) : _item(item) {}
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    ~Link() { Leave(); }

    void Append(Link& link) {
        link.Leave();
        link._previous = _previous;
        link._next = this;
        _previous->_next = &link;
        _previous = &link;
    }

    void Leave() {
        _previous->_next = _next;
        _next->_previous = _previous;
        _previous = _next = this;
    }

    bool IsLinked() const { return _next != this; }
    T* First() const { return _next->_item; }

    /// Visits the items that are in the ring now. The visitor may add and remove any item.
    template <class Visitor>
    void ForEach(Visitor visit) {
        if (!IsLinked()) return;
        Link pending;
        _next->Append(pending);  // takes the head's place in the ring
        Leave();
        while (pending.IsLinked()) {
            Link& link = *pending._next;
            Append(link);
            visit(*link._item);
        }
    }

private:
    T* _item;
    Link* _previous = this;
    Link* _next = this;
};

}  // namespace atrium::inline base::detail
