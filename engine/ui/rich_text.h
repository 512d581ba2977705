// Rich-text markup -> styled runs. Understood tags (names case-insensitive, values may
// be quoted with " or '):
//   <b> </b>                          bold
//   <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA> <color=name> </color>
//   <size=N> <size=Npx> <size=N%> <size=Nem> <size=+N> <size=-N> </size>
//                                     N canvas units; % and em of the base size; +/- added to it
//   <sprite index=N> <sprite=N>       inline picture N of the text's sprite list
// Tags nest; an unclosed tag lasts to the end, a closing tag with nothing open does
// nothing. Anything else between < and > (unknown names, bad values) is kept as literal
// text, as is a < without a matching >.
#pragma once
#include <glm/vec4.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextSize {
    enum class Unit { Inherit, Absolute, Percent, Em, Offset };
    Unit unit = Unit::Inherit;
    float value = 0.f;
    // The size in canvas units for a text whose own font size is `base`; never negative.
    float Resolve(float base) const;
    bool operator==(const TextSize&) const = default;
};

struct TextRun {
    std::string text;                 // UTF-8; empty for a sprite
    std::optional<glm::vec4> colour;  // none: the text's own colour
    TextSize size;
    bool bold = false;
    int spriteIndex = -1;  // >= 0: one inline sprite, no text
    bool operator==(const TextRun&) const = default;
};

// Splits text into runs like ParseRichText, keeping its runs (their strings included) and
// tag stacks from one text to the next: parsing again allocates nothing once they have
// grown. The runs returned stay valid until the next Parse.
class RichTextParser {
  public:
    std::span<const TextRun> Parse(std::string_view text,
                                   std::vector<std::string>* problems = nullptr);

  private:
    bool Apply(std::string_view tag);
    TextRun& NewRun();  // styled from the open tags, its text empty
    void Append(std::string_view s);

    std::vector<std::string>* problems_ = nullptr;
    std::vector<TextRun> runs_;  // the first used_ are this text's
    size_t used_ = 0;
    std::vector<glm::vec4> colours_;
    std::vector<TextSize> sizes_;
    int bold_ = 0;
};

// Splits `text` into runs of one style each (adjacent runs of equal style are merged).
// `problems`, when given, receives each tag that was kept literally because it was not
// understood (e.g. "<colour=red>").
std::vector<TextRun> ParseRichText(std::string_view text,
                                   std::vector<std::string>* problems = nullptr);

// A colour name known to <color=...> (lower case), or none.
std::optional<glm::vec4> NamedTextColour(std::string_view name);

}  // namespace engine
