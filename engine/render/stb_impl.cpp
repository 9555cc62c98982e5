// The one place the stb single-file libraries are compiled.
// Other folders include the headers without the IMPLEMENTATION macros and
// link engine_render.
// The rect packer first: without it stb_truetype packs with a private stand-in
// whose structs differ, and Dear ImGui (built against the real packer)
// crashes in the font-packing functions this file would then provide.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
