/*
 * Sets up both shared fonts, the icon font doubling as the default's last fallback after the wider
 * text one.
 */
#include "engine/text/font_library.h"

#include "engine/text/font.h"

namespace Engine {

FontLibrary::FontLibrary() {
    defaultFont = Font::FromFile("Quicksand-Bold.ttf");
    iconFont = Font::FromFile("MaterialIcons-Regular.ttf");
    defaultFont->AddFallback(Font::FromFile("DroidSansFallbackFull.ttf"));
    defaultFont->AddFallback(iconFont);
}

}  // namespace Engine
