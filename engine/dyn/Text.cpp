// FreeType and HarfBuzz: glyphs and text shaping.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include "engine/dyn/Library.h"

// Defines the FreeType and HarfBuzz functions under their own names and passes each call on to the
// library, whose function is looked up at the first call and kept in a static. The hb_ft functions
// are looked up in HarfBuzz although they work on a FreeType face, because the bridge between the
// two belongs to that library. A font made by hb_ft_font_create_referenced holds its own reference
// to the face. After FT_Set_Pixel_Sizes on such a face, hb_ft_font_changed has to run before the
// next hb_shape, or the shaping keeps the old scale. The arrays from the two hb_buffer_get
// functions belong to the buffer and last until its contents change.
ELEVENS_DYN(kFreetype, FT_Error, FT_Done_Face, (FT_Face face), (face))
ELEVENS_DYN(kFreetype, FT_Error, FT_Done_FreeType, (FT_Library library), (library))
ELEVENS_DYN(kFreetype, FT_UInt, FT_Get_Char_Index, (FT_Face face, FT_ULong charcode), (face, charcode))
ELEVENS_DYN(kFreetype, FT_Error, FT_Init_FreeType, (FT_Library *alibrary), (alibrary))
ELEVENS_DYN(kFreetype, FT_Error, FT_Load_Glyph, (FT_Face face, FT_UInt glyph_index, FT_Int32 load_flags), (face, glyph_index, load_flags))
ELEVENS_DYN(kFreetype, FT_Error, FT_New_Face, (FT_Library library, const char *filepathname, FT_Long face_index, FT_Face *aface), (library, filepathname, face_index, aface))
ELEVENS_DYN(kFreetype, FT_Error, FT_Render_Glyph, (FT_GlyphSlot slot, FT_Render_Mode render_mode), (slot, render_mode))
ELEVENS_DYN(kFreetype, FT_Error, FT_Set_Pixel_Sizes, (FT_Face face, FT_UInt pixel_width, FT_UInt pixel_height), (face, pixel_width, pixel_height))

ELEVENS_DYN(kHarfbuzz, void, hb_buffer_add_utf32, (hb_buffer_t *buffer, const uint32_t *text, int text_length, unsigned int item_offset, int item_length), (buffer, text, text_length, item_offset, item_length))
ELEVENS_DYN(kHarfbuzz, void, hb_buffer_clear_contents, (hb_buffer_t *buffer), (buffer))
ELEVENS_DYN(kHarfbuzz, hb_buffer_t *, hb_buffer_create, (void), ())
ELEVENS_DYN(kHarfbuzz, void, hb_buffer_destroy, (hb_buffer_t *buffer), (buffer))
ELEVENS_DYN(kHarfbuzz, hb_glyph_info_t *, hb_buffer_get_glyph_infos, (hb_buffer_t *buffer, unsigned int *length), (buffer, length))
ELEVENS_DYN(kHarfbuzz, hb_glyph_position_t *, hb_buffer_get_glyph_positions, (hb_buffer_t *buffer, unsigned int *length), (buffer, length))
ELEVENS_DYN(kHarfbuzz, void, hb_buffer_guess_segment_properties, (hb_buffer_t *buffer), (buffer))
ELEVENS_DYN(kHarfbuzz, void, hb_font_destroy, (hb_font_t *font), (font))
ELEVENS_DYN(kHarfbuzz, void, hb_ft_font_changed, (hb_font_t *font), (font))
ELEVENS_DYN(kHarfbuzz, hb_font_t *, hb_ft_font_create_referenced, (FT_Face ft_face), (ft_face))
ELEVENS_DYN(kHarfbuzz, void, hb_shape, (hb_font_t *font, hb_buffer_t *buffer, const hb_feature_t *features, unsigned int num_features), (font, buffer, features, num_features))
