#error "a platform header (SDL_mixer.h) was included where the layers forbid it: only engine/backends/ may see it"
