#error "a platform header (ft2build.h) was included where the layers forbid it: only engine/backends/ may see it"
