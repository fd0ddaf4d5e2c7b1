/*
 * Builds status messages, and keeps those that wait apart from the one on screen. `QueueMessage`
 * appends at the back, `ShowNext` moves the front one to the screen slot, and `Close` empties that
 * slot, reports the answer and raises `OnClosed`. Messages are told apart by pointer, not by
 * content.
 */
#include "foundation/session/MessageFactory.h"

#include "platform/base/Log.h"
#include "platform/base/Slot.h"

namespace atrium::session {

using model::StatusMessageObject;

StatusMessage MessageFactory::CreateMessage(int type, std::string title, std::string contents, float closeTime,
                                            Action<bool> onCloseResult) {
    auto message = std::make_shared<StatusMessageObject>();
    message->type = type;
    message->title = std::move(title);
    message->message = std::move(contents);
    message->closeTime = closeTime;
    message->onCloseResult = std::move(onCloseResult);
    return message;
}

StatusMessage MessageFactory::CreateMessage(std::string title, std::string errorMessage, float closeTime,
                                            Action<bool> onCloseResult) {
    return CreateMessage(StatusMessageObject::kError, std::move(title), std::move(errorMessage), closeTime,
                         std::move(onCloseResult));
}

MessageQueue& MessageQueue::Current() {
    return Slot<MessageQueue>();
}

void MessageQueue::QueueMessage(StatusMessage message) {
    if (message) _messageQueue.push_back(std::move(message));
}

void MessageQueue::QueueMessages(const std::vector<StatusMessageObject>& messages) {
    // Each message is copied into an object of its own, so the caller holds no pointer with which
    // to cancel it later.
    for (const StatusMessageObject& message : messages) QueueMessage(std::make_shared<StatusMessageObject>(message));
}

void MessageQueue::CancelMessage(bool skipCallbacks) {
    CancelMessage(_currentMessage, skipCallbacks);
}

void MessageQueue::CancelMessage(StatusMessage message, bool skipCallbacks) {
    if (!message) return;
    if (message != _currentMessage) {
        // A message that still waits goes without its callback and without `OnClosed`.
        std::erase(_messageQueue, message);
        return;
    }
    // The callback is removed from the shared message itself, before `Close` reads it. `OnClosed`
    // is still raised.
    if (skipCallbacks) message->onCloseResult = {};
    Close(false);
}

void MessageQueue::CancelAllMessages() {
    Close(false);
    _messageQueue.clear();
}

StatusMessage MessageQueue::ShowNext() {
    // Call it with the screen slot empty: a message still there would be replaced without its
    // callback.
    if (_messageQueue.empty()) return {};
    _currentMessage = std::move(_messageQueue.front());
    _messageQueue.pop_front();
    return _currentMessage;
}

void MessageQueue::Close(bool accepted) {
    // Taken off first, so that a callback which cancels messages itself is not called a second time.
    const StatusMessage closed = std::exchange(_currentMessage, {});
    if (!closed) return;
    const Action<bool> onCloseResult = closed->onCloseResult;
    Guarded([&] { onCloseResult(accepted); });
    OnClosed();
}

// Unlike `CancelAllMessages`, this neither calls back nor raises `OnClosed`.
void MessageQueue::Clear() {
    _messageQueue.clear();
    _currentMessage = {};
}

}  // namespace atrium::session
