#error "a platform header (SDL2/SDL.h) was included where the layers forbid it: only engine/backends/ may see it"
