#include "engine/backends/sdl/QuietSoundDrivers.h"

#ifdef CRADLEKIN_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/base/Log.h"

namespace engine {
namespace {

#ifdef CRADLEKIN_HAVE_ALSA
// ALSA's error handler: what it would have printed, as one debug line.
void alsaToDebugLog(const char* file, int line, const char* function, int err, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string where =
        std::string(file ? file : "?") + ":" + std::to_string(line) + " (" + (function ? function : "?") + ")";
    if (err != 0) where += " error " + std::to_string(err);
    log(LogLevel::Debug, "audio", "ALSA " + where + ": " + text);
}
#endif

}  // namespace

void quietSoundDrivers() {
#ifdef CRADLEKIN_HAVE_ALSA
    // SDL loads the same libasound, so the handler set here is the one its
    // ALSA driver reports through.
    snd_lib_error_set_handler(alsaToDebugLog);
#endif
}

}  // namespace engine
