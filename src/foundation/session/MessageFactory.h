#pragma once

#include <deque>
#include <memory>

#include "foundation/model/notices/StatusMessageObject.h"
#include "platform/base/Event.h"

namespace atrium::session {

/// Keep it to cancel that very message later.
using StatusMessage = std::shared_ptr<model::StatusMessageObject>;

struct MessageFactory {
    /// `type` is one of `StatusMessageObject`'s kinds. A `closeTime` of 0 leaves it to the box.
    static StatusMessage CreateMessage(int type, std::string title, std::string contents, float closeTime = 0,
                                       Action<bool> onCloseResult = {});
    /// An error.
    static StatusMessage CreateMessage(std::string title, std::string errorMessage, float closeTime = 0,
                                       Action<bool> onCloseResult = {});
};

/// What the user has to read. The scene's status box shows these one at a time, in order.
///
///     MessageQueue::Current().QueueMessage(MessageFactory::CreateMessage("Join failed", reason));
class MessageQueue {
public:
    static MessageQueue& Current();

    void QueueMessage(StatusMessage message);
    void QueueMessages(const std::vector<model::StatusMessageObject>& messages);
    /// Closes the message on screen, if there is one.
    void CancelMessage(bool skipCallbacks);
    /// Closes it when it is on screen, and takes it out of the queue otherwise.
    void CancelMessage(StatusMessage message, bool skipCallbacks);
    /// Only the message on screen is called back.
    void CancelAllMessages();
    /// Moves the box now: a place in the world, and Euler angles.
    void SetTransform(Vec3 position, Vec3 rotation) { OnPlaced(position, rotation); }

    /// Null while none is on screen.
    const StatusMessage& Shown() const { return _currentMessage; }
    const std::deque<StatusMessage>& Waiting() const { return _messageQueue; }

    // For the box.
    /// Makes the oldest waiting message the one on screen. Null when none waits.
    StatusMessage ShowNext();
    void Close(bool accepted);
    /// Forgets all messages without a word.
    void Clear();
    Event<> OnClosed;
    Event<Vec3, Vec3> OnPlaced;

private:
    std::deque<StatusMessage> _messageQueue;
    StatusMessage _currentMessage;
};

}  // namespace atrium::session
