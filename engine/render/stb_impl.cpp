// The one place the stb single-file libraries are compiled.
// Other folders include the headers without the IMPLEMENTATION macros and
// link engine_render.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
