#pragma once

namespace atrium::voice {

/// The components, the parts that every avatar gets, and the ports through which the room steers the voice.
void Register();

}  // namespace atrium::voice
