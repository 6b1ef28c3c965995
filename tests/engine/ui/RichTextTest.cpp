/*
 * Checks how markup is split into styled runs, how the same markup reads as plain text, and how a
 * label uses both. Describe flattens a run list into one string, so a table row can state text,
 * style and order together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"

using namespace engine;

namespace {

// A compact picture of a run list: text as is, sprites as [sN], bold as *..*, colours as
// {rgb:...}.
std::string Describe(const std::vector<TextRun>& runs) {
    // Marks are wrapped in a fixed order, bold innermost, then italic, then colour, so equal runs
    // give equal strings.
    std::string out;
    for (const TextRun& r : runs) {
        if (!out.empty()) out += "|";
        std::string body =
            r.kind == TextRun::Kind::Sprite ? "[s" + std::to_string(r.spriteIndex) + "]" : r.text;
        if (r.bold) body = "*" + body + "*";
        if (r.italic) body = "/" + body + "/";
        if (r.color) {
            // Adding a half rounds to the nearest byte; cutting off could turn a 128 that came
            // back as 127.99 into 127.
            body = "{" + std::to_string(int(r.color->r * 255.f + 0.5f)) + "," +
                   std::to_string(int(r.color->g * 255.f + 0.5f)) + "," +
                   std::to_string(int(r.color->b * 255.f + 0.5f)) + "," +
                   std::to_string(int(r.color->a * 255.f + 0.5f)) + ":" + body + "}";
        }
        out += body;
    }
    return out;
}

}  // namespace

TEST(RichText, SplitsTextIntoStyledRunsAndSprites) {
    const struct {
        const char* in;
        // Bold nests: in "<b><b>a</b>b</b>c" the first closing tag leaves bold on, and the two
        // bold letters join into one run.
        const char* runs;
        // Sprites leave nothing behind here, not even a space.
        const char* plain;
    } cases[] = {
        {"120 <sprite=0>", "120 |[s0]", "120 "},
        {"<sprite=0>45", "[s0]|45", "45"},
        {"<sprite=0><sprite=12>", "[s0]|[s12]", ""},
        {"<sprite index=3>x", "[s3]|x", "x"},
        {"<color=#FF0000>red</color> plain", "{255,0,0,255:red}| plain", "red plain"},
        {"<color=#00FF0080>half</color>", "{0,255,0,128:half}", "half"},
        {"<color=\"yellow\">y</color>", "{255,235,4,255:y}", "y"},
        {"<b>bold <color=red>x</color></b> n", "*bold *|{255,0,0,255:*x*}| n", "bold x n"},
        {"<b><b>a</b>b</b>c", "*ab*|c", "abc"},
        {"<i>lean</i>", "/lean/", "lean"},
        {"<b></b>same", "same", "same"},
        // Not markup: shown as written.
        {"3 < 5 and 7 > 2", "3 < 5 and 7 > 2", "3 < 5 and 7 > 2"},
        {"<wave>go", "<wave>go", "<wave>go"},
        {"<sprite=-1>", "<sprite=-1>", "<sprite=-1>"},
        {"<sprite=abc>", "<sprite=abc>", "<sprite=abc>"},
        {"<color=#12345>x", "<color=#12345>x", "<color=#12345>x"},
        {"a <<b>c", "a <|*c*", "a <c"},
        {"open <", "open <", "open <"},
        // Stray closing tags are dropped, never crash.
        {"</b></color>ok", "ok", "ok"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Describe(ParseRichText(c.in)), c.runs) << c.in;
        EXPECT_EQ(StripRichTextTags(c.in), c.plain) << c.in;
    }
}

TEST(RichText, LabelKeepsItsTextAndCanShowMarkupAsWritten) {
    World world;
    auto* label = world.CreateGameObject("price")->AddComponent<Label>();
    EXPECT_FALSE(label->raycastTarget()) << "read-outs do not swallow taps by default";
    label->SetText("墙 1 <sprite=0>");
    EXPECT_EQ(label->text(), "墙 1 <sprite=0>");
    EXPECT_EQ(label->plainText(), "墙 1 ");
    EXPECT_EQ(Describe(label->runs()), "墙 1 |[s0]");
    // Only the reading changes: the stored text is the same, now shown as one run with its tag.
    label->SetRichText(false);
    EXPECT_EQ(Describe(label->runs()), "墙 1 <sprite=0>");
    EXPECT_EQ(label->plainText(), "墙 1 <sprite=0>");
    // A size of zero is refused and the label keeps 36.
    label->SetFontSize(0.f);
    EXPECT_EQ(label->fontSize(), 36.f);
}
