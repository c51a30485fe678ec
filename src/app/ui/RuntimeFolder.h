#pragma once

namespace rmnra::ui {

// Outside a desktop session XDG_RUNTIME_DIR is not set; Qt then picks a folder of its own
// and says so on stderr, where it ends up in the output of scripts. Called before a Qt
// application is created, this names the private folder Qt would take
// (<temporary folder>/runtime-<user>, owned by the user, mode 0700), creating it or setting
// its mode when needed, so Qt has nothing to report. When that folder cannot be used (another
// user's, or not a folder) a new private folder is made for the run and removed at the end.
// Does nothing when XDG_RUNTIME_DIR is set: Qt's own checks of it stand.
void provideRuntimeFolder();

} // namespace rmnra::ui
