// The image and font readers the renderer uses: on the desktop they come from libstb, in the
// browser they are built here from the same Debian headers.
#define STB_IMAGE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_truetype.h>
