#pragma once
// A text or image driven by the id table of Lang ("Json/cf_lang"): a Text shows the id's text, an
// Image takes the language's image of the same name (from "_LangImages/<language>/") when there is
// one. Tags register with Lang when they start and are applied again whenever Lang's language changes.

#include <string>

#include "platform/Component.h"

namespace quillo {

class LangTag final : public platform::Component {
public:
    enum class TagType { Text = 0, Image = 1, RawImage = 2 };

    LangTag(int tagId = 0, TagType type = TagType::Text) : id(tagId), tp(type) {}

    int id = 0;
    TagType tp = TagType::Text;

    // Shows the current language's text or image.
    void Apply();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::string _builtinSprite;  // the image's own sprite, kept for English
};

}  // namespace quillo
