#pragma once

#include <string>

#include "platform/base/Action.h"
#include "platform/base/Bytes.h"
#include "platform/base/Task.h"

namespace atrium::media {

/// Sends the frames of a streamed page to the back end, every one under the same file name, from where viewers
/// download the latest.
class StreamWriter : public Object {
public:
    /// The back end's route decides the folder; `directory` names it for the reader's side.
    StreamWriter(std::string directory, std::string fileName)
        : _directory(std::move(directory)), _fileName(std::move(fileName)) {}

    /// Exactly one of the two follows. A refusal of the server is an error, with its status.
    Task<> UploadData(Bytes jpeg, Action<> onUploaded, Action<const std::string&> onError);

    const std::string& Directory() const { return _directory; }
    const std::string& FileName() const { return _fileName; }

private:
    std::string _directory;
    std::string _fileName;
};

}  // namespace atrium::media
