#pragma once

namespace atrium::media {

/// The browser panel with its streaming, the live view of a page, the substitute avatar, and their templates.
void RegisterBrowserPanel();

}  // namespace atrium::media
