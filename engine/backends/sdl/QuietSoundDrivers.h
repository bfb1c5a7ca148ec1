#pragma once
// The sound drivers SDL opens print their own complaints on stderr: on a
// machine without a sound card, ALSA writes eight raw lines ("ALSA lib
// confmisc.c:855:(parse_card) cannot find card '0'", ...) before SDL reports
// the failure. A player should see one plain line, so those complaints go to
// the engine's debug log instead (shown with --verbose).
namespace engine {

// Installs the quiet handlers; safe to call more than once, from the main
// thread, before SDL's audio starts.
void quietSoundDrivers();

}  // namespace engine
