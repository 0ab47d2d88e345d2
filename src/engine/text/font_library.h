#pragma once

#include <memory>

namespace Engine {

class Font;

/// The fonts that text uses when it names none: Quicksand Bold falling back on Droid Sans for what it lacks, and the
/// Material icon font, whose glyphs are named by ligature. Reach it as `App().Service<FontLibrary>()`.
class FontLibrary {
public:
    FontLibrary();

    const std::shared_ptr<Font>& DefaultFont() const { return defaultFont; }
    const std::shared_ptr<Font>& IconFont() const { return iconFont; }
    void SetDefaultFont(std::shared_ptr<Font> font) { defaultFont = std::move(font); }

private:
    std::shared_ptr<Font> defaultFont;
    std::shared_ptr<Font> iconFont;
};

}  // namespace Engine
