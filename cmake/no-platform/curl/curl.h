#error "a platform header (curl/curl.h) was included where the layers forbid it: only engine/backends/ may see it"
